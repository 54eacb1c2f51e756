/*
 * Tests how command-line words become a StartRequest and how AnswerAtOnce acts on one. A table of
 * word lists is passed to ReadStartRequest with /work/dir as the working folder. Each case checks
 * the kind, the project option flag and the resolved project path. A second test captures stdout
 * and stderr to check the text and exit status for version, help, a usage error and a plain start.
 */
#include "workbench/command_line.h"

#include <gtest/gtest.h>

#include <ostream>

namespace qelm {
namespace {

using Kind = StartRequest::Kind;

// One table row; name is both the gtest parameter name and what PrintTo prints for a failing case.
struct WordsCase {
  const char* name;
  std::vector<std::string> words;
  Kind kind;
  bool projectOption;
  std::string project;
};

// Makes gtest print a failing case by its name rather than as a byte dump of the struct.
void PrintTo(const WordsCase& c, std::ostream* os) { *os << c.name; }

class ReadStartRequestTest : public ::testing::TestWithParam<WordsCase> {};

TEST_P(ReadStartRequestTest, Classifies) {
  const WordsCase& c = GetParam();
  // /work/dir is the folder that relative project paths are joined to.
  const StartRequest request = ReadStartRequest(c.words, "/work/dir");
  EXPECT_EQ(request.kind, c.kind);
  EXPECT_EQ(request.projectOption, c.projectOption);
  EXPECT_EQ(request.project, c.project);
}

// --help after a schema path is read as a path, not as help. A relative project is joined to
// /work/dir and normalised, so sub/../demo.prj becomes /work/dir/demo.prj. --project with no file,
// or with an empty one, still sets the flag with an empty path. Two files give a usage error with
// the flag false.
INSTANTIATE_TEST_SUITE_P(
    Words, ReadStartRequestTest,
    ::testing::Values(
        WordsCase{"None", {}, Kind::Window, false, ""},
        // schema and source paths keep their meaning
        WordsCase{"Schema", {"schema.txt"}, Kind::Window, false, ""},
        WordsCase{"SchemaAndSource", {"schema.txt", "source.txt"}, Kind::Window, false, ""},
        WordsCase{"SchemaNamedLikeAnOption", {"schema.txt", "--help"}, Kind::Window, false, ""},
        WordsCase{"Help", {"--help"}, Kind::Help, false, ""},
        WordsCase{"ShortHelp", {"-h"}, Kind::Help, false, ""},
        WordsCase{"Version", {"--version"}, Kind::Version, false, ""},
        WordsCase{"AbsoluteProject", {"--project", "/p/demo.prj"}, Kind::Window, true, "/p/demo.prj"},
        WordsCase{"RelativeProject", {"--project", "sub/../demo.prj"}, Kind::Window, true, "/work/dir/demo.prj"},
        // a launcher without a file to pass
        WordsCase{"ProjectWithoutFile", {"--project"}, Kind::Window, true, ""},
        WordsCase{"ProjectEmptyFile", {"--project", ""}, Kind::Window, true, ""},
        WordsCase{"TwoProjects", {"--project", "a.prj", "b.prj"}, Kind::UsageError, false, ""}),
    [](const ::testing::TestParamInfo<WordsCase>& info) { return std::string(info.param.name); });

TEST(AnswerAtOnceTest, PrintsAndGivesTheStatus) {
  testing::internal::CaptureStdout();
  // Version prints "qelm" and the three version macros joined by dots, with status 0.
  EXPECT_EQ(AnswerAtOnce(ReadStartRequest({"--version"}, "/")), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "qelm " + std::to_string(QELM_VERSION_MAJOR) + "." +
                                                        std::to_string(QELM_VERSION_MINOR) + "." +
                                                        std::to_string(QELM_VERSION_PATCH) + "\n");
  testing::internal::CaptureStdout();
  EXPECT_EQ(AnswerAtOnce(ReadStartRequest({"--help"}, "/")), 0);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("--project FILE"), std::string::npos);
  testing::internal::CaptureStderr();
  // A usage error goes to stderr with a hint to run --help, and returns status 2.
  EXPECT_EQ(AnswerAtOnce(ReadStartRequest({"--project", "a", "b"}, "/")), 2);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "qelm: --project takes one project file\nTry 'qelm --help' for more information.\n");
  // A plain start returns -1, which differs from the 0 and 2 statuses of requests answered at
  // once.
  EXPECT_EQ(AnswerAtOnce(ReadStartRequest({}, "/")), -1);
}

}  // namespace
}  // namespace qelm
