/*
 * Checks how output is bound to a console object and written through it. BindOutput picks desktop
 * or web mode from a one-letter mode, and the write helpers send text to the sink's desktop or web
 * method. Web text passes through HtmlEncode unless encoding is blocked. AppendResult keeps result
 * text in the shared engine state and can echo it to the console in gathered pieces.
 * CollectResultText returns that text, with a banner in web mode.
 */
#include "engine/base/output.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/engine_state.h"
#include "engine/core/recording_host.h"

namespace tralvex {
namespace {

using testing::RecordingSink;

class OutputTest : public ::testing::Test {
 protected:
  // State() is shared by every test, so each test resets the binding, settings and flags it reads;
  // a mode or flag left by an earlier test would otherwise change later results.
  void SetUp() override {
    EngineState& s = State();
    s.output = OutputBinding{};
    s.settings = Settings{};
    s.flags = RunFlags{};
  }
  // Clearing the binding drops the pointer to this fixture's sink, which dies with the fixture.
  void TearDown() override { State().output = OutputBinding{}; }

  RecordingSink sink;
};

// Mode letters match in either case: lowercase d still binds desktop mode, greets exactly once and
// enables message boxes.
TEST_F(OutputTest, DesktopBindingInAnyCaseGreetsOnceAndPermitsMessageBoxes) {
  BindOutput(&sink, "d");
  ASSERT_EQ(sink.desktopCalls.size(), 1u);
  EXPECT_EQ(sink.desktopCalls[0], "\r\nVantor is ready for console output.\r\n");
  EXPECT_TRUE(State().output.desktopMode);
  EXPECT_TRUE(State().output.messageBoxesPermitted);
}

// A web binding after a desktop one switches the mode but keeps the first sink as the console,
// while the banner goes to the newly given object; the banner's own HTML is not encoded.
TEST_F(OutputTest, WebBindingSendsTheUnencodedBannerAndKeepsTheConsoleObject) {
  RecordingSink web;
  BindOutput(&sink, "D");
  BindOutput(&web, "w");
  ASSERT_EQ(web.webCalls.size(), 1u);
  const std::string& banner = web.webCalls[0];
  EXPECT_EQ(banner.rfind("<br><br><font size=\"1\"><a href=", 0), 0u);
  EXPECT_NE(banner.find(">Vantor</a> is ready for console output.<br><br></font>"), std::string::npos);
  EXPECT_FALSE(State().output.desktopMode);
  EXPECT_FALSE(State().output.messageBoxesPermitted);
  EXPECT_EQ(State().output.console, &sink);
}

// An unrecognised letter leaves the binding as it was: no greeting, no console, desktop mode still
// off.
TEST_F(OutputTest, UnknownBindingModeChangesNothing) {
  BindOutput(&sink, "X");
  EXPECT_TRUE(sink.desktopCalls.empty());
  EXPECT_EQ(State().output.console, nullptr);
  EXPECT_FALSE(State().output.desktopMode);
}

// Text written before any binding is dropped, not buffered. An empty raw write makes no call;
// WriteLine appends CR LF, and BlankLineThenLine adds one before as well.
TEST_F(OutputTest, WritePrimitivesAndDroppedOutput) {
  WriteLine("lost before any binding");
  BindOutput(&sink, "D");
  sink.Clear();
  WriteRaw("");
  EXPECT_TRUE(sink.desktopCalls.empty());
  WriteRaw("a");
  WriteLine("b");
  BlankLineThenLine("c");
  EXPECT_EQ(sink.desktopCalls, (std::vector<std::string>{"a", "b\r\n", "\r\nc\r\n"}));
}

// The second of two blanks becomes &nbsp;, and <, & and > become &#60;, &#38; and &#62;;
// WriteLine's CR LF is added unencoded.
TEST_F(OutputTest, WebModeEncodesTheWorkedExampleLine) {
  BindOutput(&sink, "W");
  sink.Clear();
  WriteLine("if a  <b & c>");
  EXPECT_EQ(sink.web, "if a &nbsp;&#60;b &#38; c&#62;\r\n");
}

// Blocking encoding affects written text only: CollectResultText still prefixes the web banner and
// ends with CR LF and the raw result.
TEST_F(OutputTest, BlockedEncodingPassesWebTextUnchangedButKeepsTheResultBanner) {
  BindOutput(&sink, "W");
  sink.Clear();
  State().settings.block_html_encoding = true;
  State().output.resultText = "<a>";
  WriteRaw("x  <y>");
  EXPECT_EQ(sink.web, "x  <y>");
  const std::string result = CollectResultText();
  EXPECT_EQ(result.rfind("<br><br>Converted by Tralvex, <a href=", 0), 0u);
  EXPECT_EQ(result.substr(result.size() - 5), "\r\n<a>");
}

// The web banner ends in <br><br> plus CR LF, 10 characters, so the encoded copy starts right
// after it; the stored result stays unencoded.
TEST_F(OutputTest, CollectedResultIsPlainOnTheDesktopAndEncodedOnTheWeb) {
  State().output.resultText = "1 < 2";
  BindOutput(&sink, "D");
  EXPECT_EQ(CollectResultText(), "1 < 2");
  BindOutput(&sink, "W");
  const std::string web = CollectResultText();
  EXPECT_NE(web.find("<br><br>Converted by Tralvex, "), std::string::npos);
  EXPECT_EQ(web.substr(web.find("<br><br>\r\n") + 10), "1 &#60; 2");
  EXPECT_EQ(State().output.resultText, "1 < 2");
}

TEST_F(OutputTest, CollectingTheResultRefreshesMessageBoxPermission) {
  BindOutput(&sink, "D");
  State().output.messageBoxesPermitted = false;
  CollectResultText();
  EXPECT_TRUE(State().output.messageBoxesPermitted);
}

// AppendResult always adds to resultText but echoes only when output_text_to_console is set; the
// expected calls show each echoed piece followed by a separate CR LF write.
TEST_F(OutputTest, AppendResultEchoesToTheConsoleOnlyWhenAsked) {
  BindOutput(&sink, "D");
  sink.Clear();
  State().settings.output_text_to_console = false;
  AppendResult("quiet");
  EXPECT_TRUE(sink.desktopCalls.empty());
  State().settings.output_text_to_console = true;
  AppendResult("loud");
  State().flags.debug = true;
  AppendResult("dbg");
  EXPECT_EQ(sink.desktopCalls, (std::vector<std::string>{"loud", "\r\n", "dbg", "\r\n"}));
  EXPECT_EQ(State().output.resultText, "quietlouddbg");
}

// The result echo reaches the console in pieces: what was appended since the
// last console text, written before the next one, before a new binding, or
// when asked; in web mode each appended piece is encoded as a text of its own.
struct EchoCase {
  const char* name;
  const char* mode;
  std::vector<std::string> expected;
};

class EchoPiecesTest : public OutputTest, public ::testing::WithParamInterface<EchoCase> {};

// Trace: "a " and " <b>" gather into one piece that EchoResult("") writes; WriteLine follows; "c"
// and the caller's "d" stay gathered (two calls so far) until rebinding with a null sink writes
// "cd". "d" never enters resultText.
TEST_P(EchoPiecesTest, GathersTheEchoBetweenOtherConsoleTexts) {
  const EchoCase& c = GetParam();
  BindOutput(&sink, c.mode);
  sink.Clear();
  AppendResult("a ");
  AppendResult(" <b>");
  EchoResult("");
  WriteLine("line");
  AppendResult("c");
  EchoResult("d");  // a piece the caller appended itself
  const bool web = std::string(c.mode) == "W";
  EXPECT_EQ((web ? sink.webCalls : sink.desktopCalls).size(), 2u);  // "cd" still gathered
  BindOutput(nullptr, c.mode);
  EXPECT_EQ(web ? sink.webCalls : sink.desktopCalls, c.expected);
  EXPECT_EQ(State().output.resultText, "a  <b>c");
}

// In web mode the gathered piece keeps its double blank while < and > are encoded.
INSTANTIATE_TEST_SUITE_P(
    Modes, EchoPiecesTest,
    ::testing::Values(EchoCase{"desktop", "D", {"a  <b>", "line\r\n", "cd"}},
                      EchoCase{"web", "W", {"a  &#60;b&#62;", "line\r\n", "cd"}}),
    [](const ::testing::TestParamInfo<EchoCase>& info) { return std::string(info.param.name); });

// A large echo is written while it grows: a million characters appended in thousand-character
// pieces must arrive in 10 to 100 writes, and FlushEcho writes the rest.
TEST_F(OutputTest, ALongEchoIsWrittenBeforeItIsFinished) {
  BindOutput(&sink, "D");
  sink.Clear();
  const std::string piece(1000, 'x');
  for (int i = 0; i < 1000; ++i) AppendResult(piece);
  EXPECT_GE(sink.desktopCalls.size(), 10u);
  EXPECT_LE(sink.desktopCalls.size(), 100u);
  FlushEcho();
  EXPECT_EQ(sink.desktop, State().output.resultText);
}

// Without a console nothing is gathered, so the later binding shows only its greeting.
TEST_F(OutputTest, NoEchoIsGatheredWithoutAConsole) {
  AppendResult("unseen");
  EXPECT_TRUE(State().output.pendingEcho.empty());
  BindOutput(&sink, "D");
  EXPECT_EQ(sink.desktop, "\r\nVantor is ready for console output.\r\n");
}

struct EncodeCase {
  const char* name;
  std::string input;
  bool keepSpaces;
  std::string expected;
};

class HtmlEncodeTest : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(HtmlEncodeTest, Encodes) {
  EXPECT_EQ(HtmlEncode(GetParam().input, GetParam().keepSpaces), GetParam().expected);
}

// In a run of blanks the first stays and each later one becomes &nbsp;. Tab, CR and LF pass, other
// codes below 32 and byte 255 become numeric references, while 127, 254 and UTF-8 bytes pass.
INSTANTIATE_TEST_SUITE_P(
    Cases, HtmlEncodeTest,
    ::testing::Values(EncodeCase{"TwoBlanks", "a  b", false, "a &nbsp;b"},
                      EncodeCase{"ThreeBlanks", "a   b", false, "a &nbsp;&nbsp;b"},
                      EncodeCase{"LeadingRun", "  x", false, " &nbsp;x"},
                      EncodeCase{"KeepSpaces", "a   b", true, "a   b"},
                      EncodeCase{"BlankAfterEncoded", "< ", false, "&#60; "},
                      EncodeCase{"Specials", "&<>\"", false, "&#38;&#60;&#62;&#34;"},
                      EncodeCase{"LineControlsPass", "a\tb\r\nc", false, "a\tb\r\nc"},
                      EncodeCase{"OtherControls", std::string("\x01\x1f\x7f", 3) + std::string(1, '\0'), false,
                                 std::string("&#1;&#31;\x7f&#0;")},
                      EncodeCase{"HighBytes", "\xfe\xff", false, "\xfe&#255;"},
                      EncodeCase{"Utf8Passes", "caf\xc3\xa9", false, "caf\xc3\xa9"},
                      EncodeCase{"Empty", "", false, ""}),
    [](const ::testing::TestParamInfo<EncodeCase>& info) { return info.param.name; });

// A million blanks: the first stays and each later one becomes the six-character &nbsp;, giving 1
// + (n − 1) × 6.
TEST(HtmlEncodeLarge, LongTextsEncodeInOnePass) {
  const std::string text(1 << 20, ' ');
  const std::string encoded = HtmlEncode(text, false);
  EXPECT_EQ(encoded.size(), 1 + (text.size() - 1) * 6);
}

}  // namespace
}  // namespace tralvex
