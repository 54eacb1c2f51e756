/*
 * Checks the diagnostic texts built from the shared engine state. ContextReport describes the
 * nest, event, position with a text fragment, queue and file, and QueueDump lists the queued
 * action records. CatchReport and DirectReport add an exception heading and a catching-procedure
 * line. They then either turn a soft failure into an exc record on the queue, or write the report,
 * end the text, possibly stop, and show a box. Boxes reach the host only when permitted, cut to
 * 1000 characters, and fall back to the console when no host is set.
 */
#include "engine/diagnostics/reports.h"

#include <gtest/gtest.h>

#include "engine/base/engine_state.h"
#include "engine/base/errors.h"
#include "engine/base/output.h"
#include "engine/core/recording_host.h"
#include "engine/diagnostics/trace.h"
#include "engine/runtime/catch_report.h"
#include "engine/runtime/global_queue.h"

namespace tralvex {
namespace {

using testing::RecordingSink;
using testing::ScriptedHost;

// The store set up by hand: nest "-r", "-s", token Dim of type k, the
// current text of the worked example, an empty queue, file a.txt.
class ReportsTest : public ::testing::Test {
 protected:
  // The nest levels are indexes into states (3 is -r, 5 is -s), which gives the nest line "-r -s".
  // The sink is cleared last, so the binding greeting appears in no test.
  void SetUp() override {
    EngineState& s = State();
    s.schema = CompiledSchema{};
    s.schema.states = {"", "-", "*", "-r", "-schema", "-s", "-n"};
    s.nest.levels.assign(kInitialNestLevels + 1, 0);
    s.nest.levels[1] = 3;
    s.nest.levels[2] = 5;
    s.nest.depth = 2;
    ++s.nest.generation;
    s.cursor.tokenText = "Dim";
    s.cursor.tokenType = "k";
    s.cursor.text = "Dim x As Integer";
    s.cursor.position = 4;
    s.queue.entries.clear();
    s.unit.fileInProgress = "a.txt";
    s.flags = RunFlags{};
    s.diag = Diagnostics{};
    s.diag.statusLine = "status";
    s.output = OutputBinding{};
    BindOutput(&sink, "D");
    s.output.host = &host;
    sink.Clear();
  }
  // Drops the pointers to this fixture's sink and host before they are destroyed.
  void TearDown() override { State().output = OutputBinding{}; }

  RecordingSink sink;
  ScriptedHost host;
};

// The mark follows the first `position` characters: at 4 it comes after "Dim ". The event line
// shows token text and type joined by a dot, and the location and queue lines are empty here.
constexpr const char* kWorkedContext =
    "N e s t :             -r -s \r\n"
    "E v e n t :           Dim.k\r\n"
    "P o s i t i o n :     in text: 4\r\n"
    "L o c a t i o n : \r\n"
    "\r\n"
    "======== text fragment is =============\r\n"
    "Dim <<< LOCATION <<<<x As Integer\r\n"
    "======== end of text fragment =========\r\n"
    "\r\n"
    "G l o b a l  Q u e u e : \r\n"
    "P r o c e s s i n g  file: a.txt\r\n";

TEST_F(ReportsTest, ContextReportOfTheWorkedExample) { EXPECT_EQ(ContextReport(), kWorkedContext); }

std::string PositionPart(const std::string& report) {
  const std::size_t from = report.find("P o s i t i o n");
  return report.substr(from, report.find("G l o b a l") - from);
}

// Position 0 is reported as undefined, and a position past the text end (100 in a 3-character
// text) as far beyond it; neither prints a fragment line.
TEST_F(ReportsTest, PositionLineEdgeCases) {
  State().cursor.position = 0;
  EXPECT_EQ(PositionPart(ContextReport()), "P o s i t i o n :     in text: 0 is undefined. \r\n");
  State().cursor.text = "abc";
  State().cursor.position = 100;
  EXPECT_EQ(PositionPart(ContextReport()), "P o s i t i o n :     in text: 100 is far beyond text end.\r\n");
}

// Since position 10 is under 150, the fragment starts at the text start and runs 150 characters
// past the mark. The NUL at index 2 is shown as \z.
TEST_F(ReportsTest, FragmentReachesAHundredAndFiftyCharactersAfterThePosition) {
  std::string text;
  for (int i = 0; i < 300; ++i) text += static_cast<char>('a' + i % 26);
  text[2] = '\0';
  State().cursor.text = text;
  State().cursor.position = 10;
  const std::string expected = "======== text fragment is =============\r\n" + text.substr(0, 2) + "\\z" +
                               text.substr(3, 7) + "<<< LOCATION <<<<" + text.substr(10, 150) + "\r\n";
  EXPECT_NE(ContextReport().find(expected), std::string::npos);
}

// The fragment starts at character position − 150, counting from 1, which here is character 51. So
// 150 a's and the X, 151 characters, come before the mark.
TEST_F(ReportsTest, FragmentStartsAHundredAndFiftyCharactersBeforeThePosition) {
  State().cursor.text = std::string(200, 'a') + "X" + std::string(10, 'b');
  State().cursor.position = 201;
  const std::string expected = "\r\n" + std::string(150, 'a') + "X<<< LOCATION <<<<" + std::string(10, 'b') + "\r\n";
  EXPECT_NE(ContextReport().find(expected), std::string::npos);
}

// Token text over 200 characters is cut to 200 plus a marker, and the type still follows the dot.
TEST_F(ReportsTest, LongTokenIsTruncated) {
  State().cursor.tokenText = std::string(250, 't');
  EXPECT_NE(ContextReport().find("E v e n t :           " + std::string(200, 't') + "...(token truncated).k\r\n"),
            std::string::npos);
}

// Records are listed from the bottom in push order. Detailed debug numbers them from 1.
TEST_F(ReportsTest, QueueDumpListsRecordsFromTheBottom) {
  ActionRecord a;
  a.kind = ":";
  a.operand1 = "y";
  a.actionType = "&";
  ActionRecord b = a;
  b.operand1 = "z";
  ClearQueue(State().queue);
  PushOwnRecord(State().queue, a);
  PushOwnRecord(State().queue, b);
  EXPECT_EQ(QueueDump(), FormatActionRecord(a) + "\r\n" + FormatActionRecord(b) + "\r\n");
  State().flags.detailedDebug = true;
  EXPECT_EQ(QueueDump(), "1/ " + FormatActionRecord(a) + "\r\n2/ " + FormatActionRecord(b) + "\r\n");
}

// The queue line keeps the first 200 characters of the dump and then adds a marker.
TEST_F(ReportsTest, LongQueueIsTruncatedInTheReport) {
  ActionRecord a;
  a.kind = ":";
  a.operand1 = std::string(300, 'q');
  ClearQueue(State().queue);
  PushOwnRecord(State().queue, a);
  const std::string dump = QueueDump();
  EXPECT_NE(ContextReport().find("G l o b a l  Q u e u e : " + dump.substr(0, 200) + "...(queue truncated)\r\n"),
            std::string::npos);
}

// kErrToEvent is the soft path. The report, with no number in its heading and an empty detail
// line, is built from both queued records. The queue is then replaced by one exc record holding
// that report, and pendingBreak is emptied. Nothing is written or boxed, the text does not end,
// and no failure is counted.
TEST_F(ReportsTest, SoftFailureBecomesAnExcEvent) {
  ActionRecord pending;
  ClearQueue(State().queue);
  PushOwnRecord(State().queue, pending);
  PushOwnRecord(State().queue, pending);
  State().interp.pendingBreak = "\r\n";
  // The report shows the queue as it was before the reset.
  std::string context = kWorkedContext;
  const std::string queueLine = "G l o b a l  Q u e u e : ";
  context.insert(context.find(queueLine) + queueLine.size(), QueueDump());
  CatchReport(kErrToEvent, "UNRECOGNIZED EVENT", "", "proc_Instruction");
  ASSERT_EQ(State().queue.entries.size(), 1u);
  const ActionRecord exc = QueuedRecords()[0];
  EXPECT_EQ(exc.actionType, "exc");
  EXPECT_EQ(exc.operand1, "E x c e p t i o n :   UNRECOGNIZED EVENT\r\n" + context +
                              "L o c a t i o n   in catching procedure: \"proc_Instruction is: \r\n\r\n");
  EXPECT_EQ(State().interp.pendingBreak, "");
  EXPECT_EQ(sink.desktop, "");
  EXPECT_TRUE(host.boxes.empty());
  EXPECT_FALSE(State().flags.endOfText || State().flags.stop);
  EXPECT_EQ(State().diag.failureReports, 0);
}

// direct selects DirectReport over CatchReport. stops and boxed are the expected stop flag and
// box.
struct HardReportCase {
  const char* name;
  bool direct;
  std::int32_t number;
  bool stops;
  bool boxed;
};

class HardReportTest : public ReportsTest, public ::testing::WithParamInterface<HardReportCase> {};

// The report is written between two CR LFs, the box holds its first 1000 characters, and each hard
// report counts one failure.
TEST_P(HardReportTest, EndsTheTextAndReports) {
  const HardReportCase& c = GetParam();
  std::string expected = "E x c e p t i o n :   " + std::to_string(c.number) + " boom\r\n" + kWorkedContext;
  if (c.direct) {
    DirectReport(c.number, "boom", "detail line", "Find Token");
    expected += "L o c a t i o n :      in catching procedure \"Find Token is: \r\ndetail line\r\n";
  } else {
    CatchReport(c.number, "boom", "detail line", "proc_Queue");
    expected += "L o c a t i o n   in catching procedure: \"proc_Queue is: \r\ndetail line\r\n";
  }
  EXPECT_EQ(sink.desktop, "\r\n" + expected + "\r\n");
  EXPECT_TRUE(State().flags.endOfText);
  EXPECT_EQ(State().flags.stop, c.stops);
  EXPECT_EQ(host.boxes, c.boxed ? std::vector<std::string>{expected.substr(0, 1000)} : std::vector<std::string>{});
  EXPECT_EQ(State().diag.failureReports, 1);
}

// 2048 never sets stop, while 2064 and 13 do. Every catch report shows a box, but a direct 2048
// report does not.
INSTANTIATE_TEST_SUITE_P(Reports, HardReportTest,
                         ::testing::Values(HardReportCase{"Catch2048", false, 2048, false, true},
                                           HardReportCase{"Catch2064", false, 2064, true, true},
                                           HardReportCase{"Catch13", false, 13, true, true},
                                           HardReportCase{"Direct2048", true, 2048, false, false},
                                           HardReportCase{"Direct2064", true, 2064, true, true}),
                         [](const ::testing::TestParamInfo<HardReportCase>& info) { return info.param.name; });

// A 1500-character box is cut to 1000. Once boxes are not permitted, ShowMessage shows nothing and
// ReportError writes its line to the console.
TEST_F(ReportsTest, MessageBoxesOnlyWhenPermittedAndCut) {
  ShowMessage(std::string(1500, 'm'));
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0], std::string(1000, 'm'));
  State().output.messageBoxesPermitted = false;
  ShowMessage("hidden");
  ReportError("console only");
  EXPECT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(sink.desktop, "console only\r\n");
}

// A saved error box reads "Exception", the number and the description, then "in:" with the status
// line, then the given place, one per line. The console stays empty.
TEST_F(ReportsTest, SavedErrorBox) {
  SaveError(2048, "bad thing");
  MessageBoxSavedError("in here");
  EXPECT_EQ(host.boxes, std::vector<std::string>{"Exception 2048 bad thing\r\nin: status\r\nin here"});
  EXPECT_EQ(sink.desktop, "");
  EXPECT_TRUE(sink.unshown.empty());
}

// Without a host to show them, box texts are never lost: each reaches the
// console once, whole, and the console object gets the box text as well.
TEST_F(ReportsTest, BoxTextsNoHostShowsReachTheConsole) {
  // With no host, the console gets the whole box text plus CR LF, while the unshown record keeps
  // only its first 2000 characters.
  State().output.host = nullptr;
  const std::string description(2500, 'd');
  SaveError(2064, description);
  MessageBoxSavedError("in here");
  const std::string box = "Exception 2064 " + description + "\r\nin: status\r\nin here";
  EXPECT_EQ(sink.desktop, box + "\r\n");
  EXPECT_EQ(sink.unshown, std::vector<std::string>{box.substr(0, 2000)});

  sink.Clear();
  ReportError("written by the report itself");
  EXPECT_EQ(sink.desktop, "written by the report itself\r\n");
  EXPECT_EQ(sink.unshown, std::vector<std::string>{"written by the report itself"});

  // A set host with boxes not permitted behaves like no host: the text goes to the console and the
  // unshown list, and the host gets no box.
  sink.Clear();
  State().output.host = &host;
  State().output.messageBoxesPermitted = false;
  MessageBoxSavedError("not permitted");
  EXPECT_NE(sink.desktop.find("in: status\r\nnot permitted\r\n"), std::string::npos);
  EXPECT_EQ(sink.unshown.size(), 1u);
  EXPECT_TRUE(host.boxes.empty());
}

// DebugIndented writes CR LF, three tabs, a dot and five blanks before its text, with no line end.
TEST_F(ReportsTest, DebugPrintsOnlyWithDebugOn) {
  DebugLine("a");
  DebugWriteLine("b");
  DebugIndented("c");
  EXPECT_EQ(sink.desktop, "");
  State().flags.debug = true;
  DebugLine("a");
  DebugWriteLine("b");
  EXPECT_EQ(sink.desktop, "\r\na\r\nb\r\n");
  sink.Clear();
  DebugIndented("c");
  EXPECT_EQ(sink.desktop, "\r\n\t\t\t.     c");
}

// Each NUL becomes a backslash followed by z, so a 4-byte input with two NULs gives six
// characters.
TEST(NulDisplayTest, ShowsCodeZeroAsBackslashZ) {
  EXPECT_EQ(NulDisplay(std::string("a\0b\0", 4)), "a\\zb\\z");
  EXPECT_EQ(NulDisplay("plain"), "plain");
  EXPECT_EQ(NulDisplay(""), "");
}

}  // namespace
}  // namespace tralvex
