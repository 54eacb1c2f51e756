/*
 * Checks how engine failures are numbered, described and passed up. It covers the report text
 * built from a failure and a context, and how a catching routine turns whatever it caught into an
 * EngineError with its context added. It also covers the standard descriptions of the host numbers
 * and re-raising a failure saved in the engine state. The parameterised suites take each case's
 * name field as the test name.
 */
#include "engine/base/errors.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/engine_state.h"
#include "support/raised.h"

namespace tralvex {
namespace {

using testing_support::Raised;

// One case: the failure, the context passed with it, and the exact report text expected.
struct ReportCase {
  const char* name;
  EngineError error;
  std::string context;
  std::string expected;
};

class ExceptionReportTest : public ::testing::TestWithParam<ReportCase> {};

TEST_P(ExceptionReportTest, FormatsNumberDescriptionAndContext) {
  const ReportCase& c = GetParam();
  EXPECT_EQ(ExceptionReport(c.error, c.context), c.expected);
}

// A report is "Exception", the number, a blank and the description, then CR LF and the context
// when the context is not empty. The blank stays when the description is empty. Line ends inside
// the description or the context are kept as they are, and negative numbers print with their sign.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExceptionReportTest,
    ::testing::Values(
        ReportCase{"NoContextNoLineEnd", EngineError(kErrOverflow), "", "Exception 6 Overflow"},
        ReportCase{"EmptyDescriptionKeepsTheBlank", EngineError(kErrNone, ""), "", "Exception 0 "},
        ReportCase{"ContextAfterCrLf", EngineError(kErrPathAccess), "when saving console c.txt",
                   "Exception 75 Path/File access error\r\nwhen saving console c.txt"},
        ReportCase{"LinesOfTheDescriptionStay", EngineError(kErrEndText, "a\r\nb"), "in: status\r\nctx",
                   "Exception 2048 a\r\nb\r\nin: status\r\nctx"},
        ReportCase{"NegativeNumber", EngineError(-1, "odd"), "x", "Exception -1 odd\r\nx"}),
    [](const ::testing::TestParamInfo<ReportCase>& info) { return std::string(info.param.name); });

struct RethrowCase {
  const char* name;
  std::function<void()> raise;  // throws what a routine below the catcher throws
  std::int32_t number;
  std::string description;
};

class RethrowWithContextTest : public ::testing::TestWithParam<RethrowCase> {};

// What a catching routine passes up: the caught failure, its description
// extended by CR LF + the routine's context.
TEST_P(RethrowWithContextTest, KeepsTheNumberAndAppendsTheContext) {
  const RethrowCase& c = GetParam();
  // Raised returns the EngineError its lambda throws. The handler here catches everything, so the
  // cases also cover thrown values that are not EngineError.
  const EngineError raised = Raised([&] {
    try {
      c.raise();
    } catch (...) {
      throw CaughtError().WithContext("in ProcessFolder");
    }
  });
  EXPECT_EQ(raised.number(), c.number);
  EXPECT_EQ(raised.description(), c.description);
}

// An EngineError keeps its number and text. std::bad_alloc becomes kErrOutOfMemory. Another
// std::exception becomes kErrInternal with its what() after "Internal error: ", and a thrown int
// gives just "Internal error". Each then gets CR LF and the context, after any context it already
// had.
INSTANTIATE_TEST_SUITE_P(
    Cases, RethrowWithContextTest,
    ::testing::Values(
        RethrowCase{"EngineErrorAsItIs", [] { throw EngineError(kErrFileNotFound); }, kErrFileNotFound,
                    "File not found\r\nin ProcessFolder"},
        RethrowCase{"ContextOnContext", [] { throw EngineError(kErrStopAll, "x\r\nwhen parsing Cluster."); },
                    kErrStopAll, "x\r\nwhen parsing Cluster.\r\nin ProcessFolder"},
        RethrowCase{"OutOfMemory", [] { throw std::bad_alloc(); }, kErrOutOfMemory, "Out of memory\r\nin ProcessFolder"},
        RethrowCase{"OtherException", [] { throw std::runtime_error("boom"); }, kErrInternal,
                    "Internal error: boom\r\nin ProcessFolder"},
        RethrowCase{"NotAnException", [] { throw 42; }, kErrInternal, "Internal error\r\nin ProcessFolder"}),
    [](const ::testing::TestParamInfo<RethrowCase>& info) { return std::string(info.param.name); });

TEST(EngineErrorTest, AnEmptyContextStillAddsALineEnd) {
  // WithContext adds CR LF even for an empty context, and what() returns the same text as
  // description().
  const EngineError e = EngineError(kErrDiskFull).WithContext("");
  EXPECT_EQ(e.number(), kErrDiskFull);
  EXPECT_EQ(e.description(), "Disk full\r\n");
  EXPECT_STREQ(e.what(), "Disk full\r\n");
}

TEST(EngineErrorTest, EveryHostNumberHasItsOwnDescriptionAndTheCatchingClassesNone) {
  const std::vector<std::int32_t> host = {kErrInvalidCall,  kErrOverflow,   kErrOutOfMemory,  kErrSubscriptOutOfRange,
                                          kErrDivisionByZero, kErrTypeMismatch, kErrInternal,  kErrBadFileName,
                                          kErrFileNotFound, kErrBadFileMode, kErrDeviceIO,     kErrFileExists,
                                          kErrDiskFull,     kErrBadRecord,  kErrTooManyFiles, kErrPermissionDenied,
                                          kErrPathAccess,   kErrPathNotFound, kErrObjectNotSet};
  // The sets catch duplicates: if two of the 19 host numbers shared a value or a description, a
  // set would end up smaller than the list.
  std::set<std::int32_t> numbers;
  std::set<std::string> descriptions;
  for (const std::int32_t n : host) {
    numbers.insert(n);
    descriptions.insert(StandardDescription(n));
    EXPECT_EQ(EngineError(n).description(), StandardDescription(n)) << n;
  }
  EXPECT_EQ(numbers.size(), host.size());
  EXPECT_EQ(descriptions.size(), host.size());
  EXPECT_EQ(descriptions.count(""), 0u);
  // kErrNone, the engine's own numbers and an unknown number such as 1000 all have an empty
  // standard description.
  for (const std::int32_t n : {kErrNone, kErrEndText, kErrToEvent, kErrStopAll, 1000}) {
    EXPECT_STREQ(StandardDescription(n), "") << n;
  }
}

TEST(ErrorsTest, ReRaiseSavedRaisesTheSavedErrorWithTheContext) {
  // SaveError keeps the number and description in State().diag. ReRaiseSaved throws them with CR
  // LF and the context appended, and only the thrown copy grows.
  SaveError(kErrPathNotFound, "Path not found\r\nwhen listing folder: /x");
  const EngineError e = Raised([] { ReRaiseSaved("in ProcessFolder"); });
  EXPECT_EQ(e.number(), kErrPathNotFound);
  EXPECT_EQ(e.description(), "Path not found\r\nwhen listing folder: /x\r\nin ProcessFolder");
  // The saved error itself is left as it was.
  EXPECT_EQ(State().diag.savedDescription, "Path not found\r\nwhen listing folder: /x");
}

}  // namespace
}  // namespace tralvex
