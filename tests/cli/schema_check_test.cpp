// The runner's schema diagnostics: "tralvex --check", the refusal of a
// schema without the end of its free text, and the one-line summary of a
// failed run.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/file_bytes.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using tralvex::testing_support::TempFolder;

// status stays -1 when the shell does not exit normally.
struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

using tralvex::testing_support::FileBytes;

// Replaces any existing file. A file that cannot be opened is skipped silently, since the stream
// only sets its fail state.
void WriteFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Wraps an argument in single quotes for the shell. Each embedded quote becomes '\'' (close,
// escaped quote, reopen), so it's becomes 'it'\''s'.
std::string Quoted(const std::string& arg) {
  std::string q = "'";
  for (char c : arg) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Runs the runner in `folder` with standard input from `input`; the
// streams pass through files in `io` (by default `folder` itself). `setup`
// runs in the shell first (a ulimit).
Outcome RunIn(const std::string& folder, const std::vector<std::string>& args, const std::string& input = "",
              std::string io = "", const std::string& setup = "") {
  // The stream files go into `folder` unless `io` is given. The examples check passes a temporary
  // folder so nothing is written into the source tree.
  if (io.empty()) io = folder;
  // The names are fixed, so each call overwrites the previous call's files. An Outcome is read in
  // full before the next run.
  const fs::path in = fs::path(io) / ".stdin", out = fs::path(io) / ".stdout", err = fs::path(io) / ".stderr";
  WriteFile(in, input);
  // The command has the shape cd 'folder' && setup && 'runner' 'arg'... With &&, a failed cd or
  // setup means the runner never starts.
  std::string command = "cd " + Quoted(folder) + " && " + (setup.empty() ? "" : setup + " && ") + Quoted(TRALVEX_CLI);
  for (const std::string& a : args) command += " " + Quoted(a);
  command += " <" + Quoted(in.string()) + " >" + Quoted(out.string()) + " 2>" + Quoted(err.string());
  // std::system returns a wait status. WIFEXITED/WEXITSTATUS extract the exit code, and any other
  // end maps to -1.
  const int raw = std::system(command.c_str());
  Outcome o;
  o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  o.out = FileBytes(out);
  o.err = FileBytes(err);
  return o;
}

// getline drops each '\n' and adds no empty line after a final one: "a\nb\n" gives {"a", "b"}. A
// '\r' stays at the end of its line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// As the table below shows, `status` is 1 where an error is printed and 0 where only warnings are.
struct DiagnosticCase {
  const char* name;
  const char* schema;
  const char* line;  // one of the lines printed, exactly
  int status;
};

const DiagnosticCase kDiagnostics[] = {
    {"MissingEndOfFreeText", "Free text only.\n-r  x.w  .&\n",
     "schema.txt:1:1: error: missing end of free text: no two backslashes \\\\ stand before the first statement, so "
     "the whole file would be read as free text",
     1},
    {"UnterminatedQuote", "\\\\\n-r  x.w  \"abc  .&\n    y.w  :\"z\"\n    .eot  .end\n",
     "schema.txt:2:10: warning: quoted text opened here is not closed on its line: it runs on to line 3, swallowing 1 "
     "line",
     0},
    {"QuoteNeverClosed", "\\\\\n-r  .eot  .end\n    x.w  \"abc\n",
     "schema.txt:3:10: warning: quoted text opened here is never closed: it swallows the 1 line after it", 0},
    {"UnknownActionType", "\\\\\n-r  x.w  .&  .zz\n    .eot  .end\n",
     "schema.txt:2:14: error: Unknown action type: 'zz'", 1},
    {"UnknownCommandName", "\\\\\n-r  x.w  ..nosuch.1\n    .eot  .end\n",
     "schema.txt:2:10: error: Command `nosuch` does not exist ...", 1},
    {"UnknownImmediateCommand", "\\\\\n|native_seperators.false\n-r  x.w  .&\n    .eot  .end\n",
     "schema.txt:2:1: error: Command `native_seperators` does not exist ...", 1},
    {"CatchAllAnswersRunEvents", "\\\\\n-r  .eot  .end\n    .a    .&\n",
     "schema.txt:3:5: warning: catch-all clause .a writes, and it also answers bot, eop, bof and eof: what it writes "
     "lands before or after the text too; answer them in clauses before it, or give it a type such as .w",
     0},
    {"ClauseAfterACatchAll", "\\\\\n-r  .a    .n\n    .eot  .end\n",
     "schema.txt:3:5: warning: clause .eot can never be reached: .a (line 2) comes first and answers everything it "
     "would; put the more general clause last",
     0},
    {"LiteralAfterAGeneralClause", "\\\\\n-r  .w     .&\n    \"x\".w  :\"y\"\n    .eot   .end\n",
     "schema.txt:3:5: warning: clause \"x\".w can never be reached: .w (line 2) comes first and answers everything it "
     "would; put the more general clause last",
     0},
    {"ClauseAfterATypeList", "\\\\\n-      .:w:id:  .&\n-r     .eot     .end\n       .id      :\"i\"\n",
     "schema.txt:4:8: warning: clause .id can never be reached: .:w:id: (line 2) comes first and answers everything "
     "it would; put the more general clause last",
     0},
    {"ClauseAtColumnZero", "\\\\\n-r  x.w  .&\n.eot  .end\n",
     "schema.txt:3:1: warning: this line starts a new statement because it begins at column 0; indent it to make it "
     "a clause",
     0},
    {"TargetStateWithoutStatements", "\\\\\n-r  x.w  >ghost\n    .eot  .end\n",
     "schema.txt:2:10: warning: target state ghost does not have own explicit events; replacing it with "
     "non-specified event -n",
     0},
    {"UnreachableStatement", "\\\\\n-r     .eot  .end\nnever  x.w   .&\n",
     "schema.txt:3:1: warning: statement can never be reached: no action enters state never", 0},
    {"ShadowedSeparator", "\\\\\n-r  \"<\".s   .&\n    \"<=\".s  .&\n    .eot    .end\n",
     "schema.txt:3:5: warning: separator \"<=\" can never match: \"<\" (line 2) is declared earlier and always wins; "
     "declare the longer one first",
     0},
    {"StateWithoutEndOfText", "\\\\\n-r  x.w  .&\n",
     "schema.txt:2:1: warning: state -r has no statement for the end of the text (.eot): a text that ends in it "
     "fails with \"End of text has been met 10 times\"",
     0},
    {"EnteredStateWithoutEndOfText", "\\\\\n-r    \"(\".s  >paren\n      .eot   .end\nparen  .w    .&\n",
     "schema.txt:2:14: warning: state paren has no statement for the end of the text (.eot): a text that ends in it "
     "fails with \"End of text has been met 10 times\"",
     0},
    {"LeftStateWithoutEndOfText", "\\\\\n-r    \"(\".s  >paren\n      .eot   .end\nparen  \")\".s  <\n       .w    .&\n",
     "schema.txt:2:14: warning: state paren has no statement for the end of the text (.eot): a text that ends in it "
     "fails with \"End of text has been met 10 times\"",
     0},
    {"CompileFailure", "\\\\\n-r  x.w  .&\n    .eot  .end\n|program\n",
     "schema.txt:4:1: error: Unexpectable action-program end. (exception 2064)", 1},
    {"CompileFailureInANestList", "\\\\\n-r  .eot  .end\n\n-r,a,b,c,d,e,f,g,h,i,j  .w  .&\n",
     "schema.txt:4:1: error: error in schema: states' nest is greater than 10 (exception 2064)", 1},
};

class DiagnosticTest : public ::testing::TestWithParam<DiagnosticCase> {};

// --check writes diagnostics only to standard error. The expected line is searched for among all
// lines, so other diagnostics may print alongside it.
TEST_P(DiagnosticTest, CheckPrintsTheLineAndExitStatus) {
  TempFolder folder;
  WriteFile(folder / "schema.txt", GetParam().schema);
  const Outcome o = RunIn(folder.path(), {"--check", "schema.txt"});
  EXPECT_EQ(o.status, GetParam().status) << o.err;
  const std::vector<std::string> lines = Lines(o.err);
  EXPECT_NE(std::find(lines.begin(), lines.end(), GetParam().line), lines.end()) << o.err;
  EXPECT_EQ(o.out, "");
}

INSTANTIATE_TEST_SUITE_P(OnePerDiagnostic, DiagnosticTest, ::testing::ValuesIn(kDiagnostics),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SchemaCheck, DiagnosticsComeSortedByPlace) {
  TempFolder folder;
  WriteFile(folder / "schema.txt", "\\\\\n-r  x.w  .zz\n.eot  .end\n    y.w  .yy\n");
  const std::vector<std::string> lines = Lines(RunIn(folder.path(), {"--check", "schema.txt"}).err);
  ASSERT_GE(lines.size(), 3u);
  std::vector<std::pair<int, int>> places;
  for (const std::string& line : lines) {
    // a, b and c are the first three colons, so the text between them is the line and the column.
    // This expects every line to start with a place whose file name has no colon; std::stoi throws
    // on anything else.
    const std::size_t a = line.find(':'), b = line.find(':', a + 1), c = line.find(':', b + 1);
    places.emplace_back(std::stoi(line.substr(a + 1, b - a - 1)), std::stoi(line.substr(b + 1, c - b - 1)));
  }
  // The pairs compare by line first, then by column, so 3:1 sorts before 4:10.
  EXPECT_TRUE(std::is_sorted(places.begin(), places.end())) << lines.front();
}

// The error in part.txt carries part.txt's own line and column. It is not placed at the INCL line
// of schema.txt, and it is the only line printed.
TEST(SchemaCheck, IncludedFilesAreNamedByTheirOwnPath) {
  TempFolder folder;
  WriteFile(folder / "part.txt", "    y.w  .yy\n");
  WriteFile(folder / "schema.txt", "\\\\\n-r  x.w  .&\n|INCL.\"part.txt\"\n    .eot  .end\n");
  const Outcome o = RunIn(folder.path(), {"--check", "schema.txt"});
  EXPECT_EQ(o.err, "part.txt:1:10: error: Unknown action type: 'yy'\n");
  EXPECT_EQ(o.status, 1);
}

// A clause in an included file hides one of the schema: named by its file.
TEST(SchemaCheck, AClauseHiddenByAnIncludedOneNamesItsFile) {
  TempFolder folder;
  WriteFile(folder / "part.txt", "    .w  .&\n");
  WriteFile(folder / "schema.txt", "\\\\\n-r  .eot  .end\n|INCL.\"part.txt\"\n    \"x\".w  .&\n");
  const Outcome o = RunIn(folder.path(), {"--check", "schema.txt"});
  EXPECT_EQ(o.err,
            "schema.txt:4:5: warning: clause \"x\".w can never be reached: .w (part.txt:1) comes first and answers "
            "everything it would; put the more general clause last\n");
  EXPECT_EQ(o.status, 0);
}

// A schema that includes itself, at once or through another file, and
// includes nested too deep: the check and a run each end with one error at
// the INCL that would go round again (the CPU limit turns a run that never
// ends into a failure).
TEST(SchemaCheck, AnIncludeCycleIsAnErrorAtItsPlaceInTheCheckAndInARun) {
  // d1.sch through d100.sch each include the next, and d101.sch holds a clause. The error falls on
  // d100's INCL, and the message names d101.sch as the file one level too deep.
  std::vector<std::pair<std::string, std::string>> deep;
  for (int i = 1; i <= 100; ++i) deep.emplace_back("d" + std::to_string(i) + ".sch", "|INCL.\"d" + std::to_string(i + 1) + ".sch\"\n");
  deep.emplace_back("d101.sch", "    .eot  .end\n");
  struct Case {
    std::string schema;
    std::vector<std::pair<std::string, std::string>> others;
    std::string place;
    std::string message;
  };
  // In the second case, b.sch's first line includes a.sch again, so the error is placed at
  // b.sch:1:1 and the cycle is written a.sch -> b.sch -> a.sch.
  const Case cases[] = {
      {"\\\\\n|INCL.\"schema.txt\"\n-r  .w  .&\n    .eot  .end\n", {}, "schema.txt:2:1",
       "include cycle: schema.txt -> schema.txt"},
      {"\\\\\n-r  .w  .&\n    .eot  .end\n|INCL.\"a.sch\"\n", {{"a.sch", "' a\n|INCL.\"b.sch\"\n"}, {"b.sch", "|INCL.\"a.sch\"\n"}},
       "b.sch:1:1", "include cycle: a.sch -> b.sch -> a.sch"},
      {"\\\\\n-r  .w  .&\n|INCL.\"d1.sch\"\n", deep, "d100.sch:1:1", "includes nest deeper than 100 files: d101.sch"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    WriteFile(folder / "schema.txt", c.schema);
    for (const auto& [name, text] : c.others) WriteFile(folder / name, text);
    // ulimit -t 20 caps CPU seconds, so a check or a run that would loop forever ends instead of
    // hanging the test.
    const Outcome check = RunIn(folder.path(), {"--check", "schema.txt"}, "", "", "ulimit -t 20");
    // The check prints only this line: place, "error:", message and the exception code.
    EXPECT_EQ(check.err, c.place + ": error: " + c.message + " (exception 2064)\n") << c.message;
    EXPECT_EQ(check.status, 1);
    const Outcome run = RunIn(folder.path(), {"schema.txt", "--text", "x"}, "", "", "ulimit -t 20");
    EXPECT_EQ(run.status, 1);
    const std::vector<std::string> lines = Lines(run.err);
    ASSERT_FALSE(lines.empty()) << c.message;
    // Drops the column ("b.sch:1:1" becomes "b.sch:1"). The run's last standard-error line must
    // start with the summary prefix; rfind(..., 0) == 0 is a starts-with test.
    const std::string line = c.place.substr(0, c.place.rfind(':'));
    EXPECT_EQ(lines.back().rfind("tralvex: " + line + ": exception 2064 " + c.message + " (state -schema", 0), 0u)
        << lines.back();
  }
}

// Cases where the whole of what --check prints matters, not one line of it.
struct WholeReportCase {
  const char* name;
  const char* schema;
  const char* report;  // standard error, whole
  int status;
};

// An empty report means --check printed nothing at all.
const WholeReportCase kWholeReports[] = {
    // Compilation stopped at line 4: the statements after it were never
    // read, so nothing is said about what they would have answered.
    {"ACompileFailureLeavesNoFindingsAboutTheUnreadRest",
     "\\\\\n-r  x.w  >inner\n    y.w  :\"Y\"\n         ..=a.1\n    .eot  .end\ninner  .eot  .end\n",
     "schema.txt:4:10: error: Event pattern cannot have more than 3 parts. (exception 2064)\n", 1},
    // The statement that a clause at column 0 starts is of course never
    // reached: the one warning says what to do.
    {"AClauseAtColumnZeroIsToldOnce", "\\\\\n-r  x.w  .&\n    .eot  .end\n\"a\".s  .&\n",
     "schema.txt:4:1: warning: this line starts a new statement because it begins at column 0; indent it to make "
     "it a clause\n",
     0},
    // The longer separator is declared first for every state (line 2), and
    // again where it is answered (line 5): the shorter one never hides it.
    // Earlier clauses answer the events around texts, projects and folders,
    // and a literal before a general clause, or in another state, is
    // reached: nothing to say.
    {"ACatchAllAfterTheRunEventsAndReachableLiterals",
     "\\\\\n-r     .bot   .n\n       .eop   .n\n-      .bof   .n\n       .eof   .n\n-r     \"x\".w  :\"y\"  >in\n"
     "       .w     .&\n       .a     .&\nin     .a     <\n       \"z\".w  .&\n",
     "schema.txt:10:8: warning: clause \"z\".w can never be reached: .a (line 9) comes first and answers everything it "
     "would; put the more general clause last\n",
     0},
    {"ASeparatorDeclaredFirstElsewhereIsNotShadowed",
     "\\\\\n-r     \"**\".s  >strong\n       \"*\".s   :\"*\"\n       .eot   .end\nstrong \"**\".s  <\n       "
     ".eot   .end\n",
     "", 0},
};

class WholeReportTest : public ::testing::TestWithParam<WholeReportCase> {};

// Standard error must equal the report exactly, so any extra or missing diagnostic fails.
TEST_P(WholeReportTest, CheckPrintsExactlyThis) {
  TempFolder folder;
  WriteFile(folder / "schema.txt", GetParam().schema);
  const Outcome o = RunIn(folder.path(), {"--check", "schema.txt"});
  EXPECT_EQ(o.err, GetParam().report);
  EXPECT_EQ(o.status, GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(SchemaCheck, WholeReportTest, ::testing::ValuesIn(kWholeReports),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SchemaCheck, VerboseNamesEveryStatementsPlace) {
  TempFolder folder;
  WriteFile(folder / "schema.txt", "Free text.\n\\\\\n-r  x.w  .&\n\n    .eot  .end\n");
  const Outcome o = RunIn(folder.path(), {"--check", "--verbose", "schema.txt"});
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(o.out, "statement 1: <built-in>\nstatement 2: <built-in>\nstatement 3: schema.txt:3\nstatement 4: schema.txt:5\n");
}

// --check combined with a source is a usage error, exit status 2.
TEST(SchemaCheck, CheckTakesNoSource) {
  TempFolder folder;
  WriteFile(folder / "schema.txt", "\\\\\n-r  .eot  .end\n");
  EXPECT_EQ(RunIn(folder.path(), {"--check", "schema.txt", "--text", "x"}).status, 2);
}

// Each example folder's .prj files name a schema on a line starting with "schema". The text after
// '=' is taken, the last such line wins, and spaces and a trailing CR are trimmed. Each check runs
// inside the example's folder so relative paths resolve.
TEST(SchemaCheck, BundledExamplesGiveNoDiagnostic) {
  TempFolder io;
  int checked = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(TRALVEX_SOURCE_DIR) / "examples")) {
    if (!entry.is_directory()) continue;
    for (const auto& file : fs::directory_iterator(entry.path())) {
      if (file.path().extension() != ".prj") continue;
      std::string schema;
      for (const std::string& line : Lines(FileBytes(file.path())))
        if (line.rfind("schema", 0) == 0) schema = line.substr(line.find('=') + 1);
      while (!schema.empty() && (schema.front() == ' ')) schema.erase(0, 1);
      while (!schema.empty() && (schema.back() == '\r' || schema.back() == ' ')) schema.pop_back();
      const Outcome o = RunIn(entry.path().string(), {"--check", schema}, "", io.path());
      EXPECT_EQ(o.status, 0) << file.path();
      EXPECT_EQ(o.err, "") << file.path();
      ++checked;
    }
  }
  // Requires at least five checks, so an empty or moved examples folder cannot pass without
  // checking anything.
  EXPECT_GE(checked, 5);
}

// A schema without the end of its free text is refused before any run.
TEST(SchemaRefusal, OneLineExitTwoAndNothingConverted) {
  // The refusal is one exact line ending in "nothing converted", with exit 2 and no RESULT_FILES
  // folder.
  TempFolder folder;
  WriteFile(folder / "schema.txt", "-r  x.w  .&\n");
  WriteFile(folder / "source.txt", "x");
  const Outcome o = RunIn(folder.path(), {"schema.txt", "source.txt"});
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.err,
            "tralvex: schema.txt: missing end of free text: no two backslashes \\\\ stand before the first statement, "
            "so the whole file would be read as free text; nothing converted\n");
  EXPECT_EQ(o.out, "");
  EXPECT_FALSE(fs::exists(folder / "RESULT_FILES"));
}

// `summary` must be the last line of standard error. `frame` is a piece of the console output that
// must appear unchanged.
struct SummaryCase {
  const char* name;
  const char* schema;
  std::vector<std::string> args;
  const char* input;
  const char* summary;
  const char* frame;  // a piece of the console frame, which stays as it is
};

const SummaryCase kSummaries[] = {
    {"ExceptionInAClause", "\\\\\n-r  x.w  .&\n    y.w  ..=a.1  ../a.0\n    .eot  .end\n",
     {"--no-save", "schema.txt", "source.txt"}, "",
     "tralvex: schema.txt:3: exception 2048 11 Division by zero (state -r, event y.w, text position 4)",
     "E x c e p t i o n :   2048 11 Division by zero"},
    {"UnrecognisedEvent", "\\\\\n-r  x.w  .&\n    .eot  .end\n", {"schema.txt", "-"}, "x\nx y\n",
     "tralvex: <stdin>:2: exception 2056 UNRECOGNIZED EVENT (state -r, event y.w, text position 6)",
     "E x c e p t i o n :   UNRECOGNIZED EVENT"},
    {"CompileFailure", "\\\\\n-r  x.w  .&\n    .eot  .end\n|program\n", {"schema.txt", "--text", "x"}, "",
     "tralvex: schema.txt:4: exception 2064 Unexpectable action-program end. (state -schema, event \\\\.s, text "
     "position 40)",
     "E x c e p t i o n :   2064 Unexpectable action-program end."},
    // The cause spread over indented lines stays whole, on one line.
    {"CauseOverSeveralLines", "Free text.\n\\\\\n-r  .w  .&  ..+n.token\n    .eot  .end\n", {"schema.txt", "--text", "a b"}, "",
     "tralvex: schema.txt:3: exception 2048 In operation: \"+n\", Operand 2: token has value: a which is not a long "
     "or double number. (state -r, event a.w, text position 2)",
     " Operand 2: token\r\n has value: a\r\n"},
    {"EndOfTextMetTenTimes", "\\\\\n-r  x.w  .&\n", {"schema.txt", "--text", "x"}, "",
     "tralvex: <text>:1: exception 2056 End of text has been met 10 times (state -r, event .eot, text position 2)",
     "End of text has been met 10 times, \r\n"},
};

class SummaryTest : public ::testing::TestWithParam<SummaryCase> {};

// source.txt holds "x y" for the cases that name it. The first run must end with the summary. The
// second, with -q, must not print it anywhere.
TEST_P(SummaryTest, OneLineAfterTheConsoleFrame) {
  TempFolder folder;
  WriteFile(folder / "schema.txt", GetParam().schema);
  WriteFile(folder / "source.txt", "x y");
  std::vector<std::string> args = GetParam().args;
  const Outcome o = RunIn(folder.path(), args, GetParam().input);
  EXPECT_EQ(o.status, 1);
  const std::vector<std::string> lines = Lines(o.err);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), GetParam().summary);
  EXPECT_NE(o.err.find(GetParam().frame), std::string::npos);

  // Put at the front so -q is read as an option before the positional arguments.
  args.insert(args.begin(), "-q");
  const std::vector<std::string> quiet = Lines(RunIn(folder.path(), args, GetParam().input).err);
  EXPECT_EQ(std::find(quiet.begin(), quiet.end(), GetParam().summary), quiet.end());
}

INSTANTIATE_TEST_SUITE_P(Failures, SummaryTest, ::testing::ValuesIn(kSummaries),
                         [](const auto& info) { return std::string(info.param.name); });

// A failure of the run outside any text: a file stands where the result
// folder belongs.
TEST(Summary, AResultFolderThatIsAFileIsSummedUp) {
  // The schema lives in schemas/, while the file named RESULT_FILES sits beside source.txt. The
  // failure therefore shows that the result folder belongs beside the source, and the file keeps
  // its content "mine".
  TempFolder folder;
  fs::create_directories(folder / "schemas");
  WriteFile(folder / "schemas/schema.txt", "\\\\\n-r  x.w  .&\n    .eot  .end\n");
  WriteFile(folder / "source.txt", "x");
  WriteFile(folder / "RESULT_FILES", "mine");
  const Outcome o = RunIn(folder.path(), {"schemas/schema.txt", "source.txt"});
  EXPECT_EQ(o.status, 1);
  const std::vector<std::string> lines = Lines(o.err);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "tralvex: source.txt: exception 2048 File " + (folder / "RESULT_FILES") +
                              " must be a folder. (state -r, event .bot, text position 1)");
  EXPECT_EQ(FileBytes(folder / "RESULT_FILES"), "mine");
}

// The engine stops everything on its state limit without a failure report
// of its own: the run fails, and the summary and the check name the limit at
// the action that needed one state too many. A stop that the schema asks for
// is no failure.
TEST(Summary, AStopOnALimitFailsTheRunAStopAskedForDoesNot) {
  std::string targets;
  for (int i = 1; i <= 1011; ++i) targets += "  >s" + std::to_string(i) + " <";
  const std::string clause = "-r  x.w" + targets;
  const std::string limit = "Too many states. More than 1011. Terminating Schema Parser.";
  TempFolder folder;
  WriteFile(folder / "schema.txt", "\\\\\n|allow_orphan_states.true\n" + clause + "\n    .w  .&\n    .eot  .end\n");
  const Outcome run = RunIn(folder.path(), {"schema.txt", "--text", "a"});
  EXPECT_EQ(run.status, 1);
  const std::vector<std::string> lines = Lines(run.err);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().rfind("tralvex: schema.txt:3: stopped: " + limit + " (state -schema, ", 0), 0u) << lines.back();
  // With -q the summary is not printed, but the run still fails.
  EXPECT_EQ(RunIn(folder.path(), {"-q", "schema.txt", "--text", "a"}).status, 1);
  // The 1,006th target: six states are built in.
  const std::string column = std::to_string(clause.find(">s1006 ") + 1);
  const Outcome check = RunIn(folder.path(), {"--check", "schema.txt"});
  EXPECT_EQ(check.err, "schema.txt:3:" + column + ": error: " + limit + "\n");
  EXPECT_EQ(check.status, 1);

  // .stop on the first word ends the run after "a" is written. The stop was asked for, so the exit
  // is 0 and no "tralvex: " summary appears.
  WriteFile(folder / "schema.txt", "\\\\\n-r  .w  .&  .stop\n    .eot  .end\n");
  const Outcome stopped = RunIn(folder.path(), {"schema.txt", "--text", "a b"});
  EXPECT_EQ(stopped.status, 0) << stopped.err;
  EXPECT_EQ(stopped.out, "a");
  EXPECT_EQ(stopped.err.find("tralvex: "), std::string::npos);
}

// A successful run prints no summary line on standard error.
TEST(Summary, NoneAfterASuccessfulRun) {
  TempFolder folder;
  WriteFile(folder / "schema.txt", "\\\\\n-r  x.w  .&\n    .eot  .end\n");
  const Outcome o = RunIn(folder.path(), {"schema.txt", "--text", "x"});
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.err.find("tralvex: "), std::string::npos);
}

}  // namespace
