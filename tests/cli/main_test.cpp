// The runner as a user calls it: a child process with arguments, standard
// input, and its standard output, standard error and exit status.

#include <string>
#include <vector>

#include "cli/cli_fixture.h"

namespace {

using namespace tralvex::cli_test;

// True only for a nonempty text whose single newline is its last character: "x\n" passes, while
// "", "x" and "x\ny\n" fail, the last because find returns 1, not 3.
bool IsOneLine(const std::string& text) {
  return !text.empty() && text.back() == '\n' && text.find('\n') == text.size() - 1;
}

// The version line is compared byte for byte, including the space before the newline, and standard
// error must stay empty.
TEST_F(CliTest, VersionIsTheEngineVersion) {
  const Outcome o = Run({"--version"});
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.out, "Tralvex Version 1.0.1123. \n");
  EXPECT_EQ(o.err, "");
}

// Only checks that each option name occurs somewhere in the help on standard output; order and
// wording are free, and the streamed option names the one that is missing.
TEST_F(CliTest, HelpListsEveryOption) {
  const Outcome o = Run({"--help"});
  EXPECT_EQ(o.status, 0);
  for (const char* option : {"SCHEMA", "SOURCE", "--text", "--name", "--result", "--var", "--console", "--quiet",
                             "--web", "--debug", "--listing", "--no-save", "--version"}) {
    EXPECT_NE(o.out.find(option), std::string::npos) << option;
  }
}

// One command line that must be refused. `name` becomes the instance's suffix through the
// generator below, so it must be unique and made of letters and digits only.
struct UsageCase {
  const char* name;
  std::vector<std::string> args;
  const char* mentioned;  // a text the message must contain
};

class UsageErrorTest : public CliTest, public ::testing::WithParamInterface<UsageCase> {};

// A usage error means exit status 2, exactly one line on standard error, nothing on standard
// output, and no RESULT_FILES folder in the fixture's folder, which shows that no conversion
// began.
TEST_P(UsageErrorTest, ExitsWithTwoAndOneLineWithoutRunning) {
  const Outcome o = Run(GetParam().args);
  EXPECT_EQ(o.status, 2);
  EXPECT_TRUE(IsOneLine(o.err)) << o.err;
  EXPECT_NE(o.err.find(GetParam().mentioned), std::string::npos) << o.err;
  EXPECT_EQ(o.out, "");
  EXPECT_FALSE(fs::exists(dir / "RESULT_FILES"));
}

// The bounds cases show the accepted --jobs range, 0 to 256: "abc" is not a number and 100000 is
// above 256. "-0" is refused unless --files-from gives a list.
INSTANTIATE_TEST_SUITE_P(
    Cases, UsageErrorTest,
    ::testing::Values(UsageCase{"MissingSchema", {"missing.txt"}, "missing.txt"},
                      UsageCase{"NoArguments", {}, "SCHEMA"},
                      UsageCase{"UnknownOption", {"--bogus", "schema.txt"}, "--bogus"},
                      UsageCase{"MissingSource", {"schema.txt", "missing-source.txt"}, "missing-source.txt"},
                      UsageCase{"ExtraArgument", {"schema.txt", "-", "extra"}, "extra"},
                      UsageCase{"SourceAndText", {"schema.txt", "-", "--text", "x"}, "--text"},
                      UsageCase{"ConsoleUnwritable", {"--console", "no/such/c.txt", "schema.txt"}, "no/such/c.txt"},
                      UsageCase{"JobsNotANumber", {"--jobs", "abc", "schema.txt", "."}, "a whole number from 0 to 256, not abc"},
                      UsageCase{"JobsBeyondTheBound", {"--jobs", "100000", "schema.txt", "."}, "not 100000"},
                      UsageCase{"NullWithoutAList", {"-0", "schema.txt", "."}, "--files-from"}),
    [](const ::testing::TestParamInfo<UsageCase>& info) { return info.param.name; });

// With "-" as the source, the text comes from standard input and the result goes to standard
// output. With -q, standard error stays empty, and --no-save leaves no result folder behind.
TEST_F(CliTest, StandardInputIsConvertedToStandardOutput) {
  const Outcome o = Run({"-q", "--no-save", "schema.txt", "-"}, "a (b) c\n");
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out, "a[*]c");
  EXPECT_EQ(o.err, "");
  EXPECT_FALSE(fs::exists(dir / "RESULT_FILES"));
}

// Standard input that cannot be read (here a folder) is a failure, not an
// empty text converted.
TEST_F(CliTest, StandardInputThatCannotBeReadIsAFailure) {
  // The shell step replaces the file named stdin with a folder before the run, so the read fails.
  // The system error text ("Is a directory") ends the one-line message.
  const Outcome o = RunAfter("rm stdin && mkdir stdin", {"-q", "--no-save", "schema.txt", "-"});
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(o.err, "tralvex: cannot read standard input: Is a directory\n");
}

// --text supplies the source, --name names it and --result chooses the output file. Each --var
// prints name=value on standard output, in the order asked: p_file gives the --name value and
// p_shield gives the result folder.
TEST_F(CliTest, TextOptionResultFileAndVariables) {
  const Outcome o = Run({"-q", "--text", "a (b) c", "--name", "n.txt", "--result", "out.txt", "--var", "p_file",
                         "--var", "p_shield", "schema.txt"});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out, "p_file=n.txt\np_shield=RESULT_FILES\n");
  EXPECT_EQ(ReadFile(dir / "out.txt"), "a[*]c");
}

// Three runs. By default the console goes to standard error and the result alone to standard
// output. With --console set to a file, standard error stays empty. With --console "-", the
// console shares standard output, so --result moves the converted text to r.txt. Console lines end
// in CR LF.
TEST_F(CliTest, ConsoleGoesToStandardErrorByDefaultOrWhereAsked) {
  const Outcome byDefault = Run({"--text", "a", "schema.txt"});
  EXPECT_NE(byDefault.err.find("Vantor is ready for console output."), std::string::npos);
  EXPECT_NE(byDefault.err.find("STARTING PROJECT-UNIT "), std::string::npos);
  EXPECT_EQ(byDefault.out, "a");

  const Outcome toFile = Run({"--console", "console.txt", "--text", "a", "schema.txt"});
  EXPECT_EQ(toFile.err, "");
  EXPECT_NE(ReadFile(dir / "console.txt").find("TERMINATING PROJECT-UNIT "), std::string::npos);

  const Outcome toOut = Run({"--console", "-", "--result", "r.txt", "--text", "a", "schema.txt"});
  EXPECT_NE(toOut.out.find("processing from screen\r\n"), std::string::npos);
}

// rfind(prefix, 0) == 0 is a starts-with test. The last 7 bytes are a CR LF followed by the 5-byte
// result "a[*]c", so the header comes first and the converted text ends the file.
TEST_F(CliTest, WebModeEncodesConsoleAndResult) {
  const Outcome o = Run({"--web", "--console", "-", "--result", "r.txt", "--text", "a (b) c", "schema.txt"});
  EXPECT_NE(o.out.find("<br><br><font size=\"1\">"), std::string::npos);
  const std::string result = ReadFile(dir / "r.txt");
  EXPECT_EQ(result.rfind("<br><br>Converted by Tralvex, ", 0), 0u);
  EXPECT_EQ(result.substr(result.size() - 7), "\r\na[*]c");
}

// Given no source, --listing still compiles the schema, prints it to the console and exits 0.
TEST_F(CliTest, ListingPrintsTheCompiledSchema) {
  const Outcome o = Run({"--listing", "--console", "-", "schema.txt"});
  EXPECT_EQ(o.status, 0);
  EXPECT_NE(o.out.find("COMPILED SCHEMA:"), std::string::npos);
  EXPECT_NE(o.out.find("EVENT-STATEMENT 7"), std::string::npos);
}

TEST_F(CliTest, DebugTraceReachesTheConsole) {
  const Outcome o = Run({"--debug", "--console", "-", "--result", "r.txt", "--text", "a", "schema.txt"});
  EXPECT_EQ(o.status, 0);
  EXPECT_NE(o.out.find("r e c o g n i z e d   a s  #"), std::string::npos);
}

// The result of a source file goes into a RESULT_FILES folder beside that file, under the same
// name, and not into the working folder.
TEST_F(CliTest, SourceFileResultGoesBesideIt) {
  fs::create_directory(dir / "src");
  WriteFile(dir / "src" / "in.txt", "x (y) z");
  const Outcome o = Run({"-q", "schema.txt", "src/in.txt"});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(ReadFile(dir / "src" / "RESULT_FILES" / "in.txt"), "x[*]z");
  EXPECT_FALSE(fs::exists(dir / "RESULT_FILES"));
}

// A text that meets something no statement answers ends the run with status 1.
TEST_F(CliTest, UnansweredFailureGivesStatusOne) {
  // ")" outside parentheses is a separator that no statement answers.
  const Outcome o = Run({"-q", "--text", "a ) b", "schema.txt"});
  EXPECT_EQ(o.status, 1);
}

// Both with and without --no-save, a plain file named RESULT_FILES beside the source is left byte
// for byte, the run exits 1, and the message names its full path. args.front() tells which of the
// two runs failed.
TEST_F(CliTest, AUsersFileNamedLikeTheResultFolderIsKeptAndGivesStatusOne) {
  fs::create_directory(dir / "src");
  WriteFile(dir / "src" / "in.txt", "x (y) z");
  WriteFile(dir / "src" / "RESULT_FILES", "the user's notes");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"schema.txt", "src/in.txt"}, {"--no-save", "schema.txt", "src/in.txt"}}) {
    const Outcome o = Run(args);
    EXPECT_EQ(o.status, 1) << args.front();
    EXPECT_EQ(ReadFile(dir / "src" / "RESULT_FILES"), "the user's notes");
    EXPECT_NE(o.err.find((dir / "src" / "RESULT_FILES").string() + " must be a folder."), std::string::npos) << o.err;
  }
}

// A write that fails or is refused is reported by a console line only, and
// the conversion goes on; the status still says so.
TEST_F(CliTest, AFailedOrRefusedWriteGivesStatusOne) {
  fs::create_directory(dir / "src");
  WriteFile(dir / "src" / "in.txt", "x (y) z");
  // A folder named "taken" inside the result folder makes a SAVE to "taken" collide with it.
  fs::create_directories(dir / "src" / "RESULT_FILES" / "taken");
  struct Case {
    std::string action;
    std::string line;
  };
  const Case cases[] = {
      {"..SAVE$token.\"taken\"", "when saving file with name: "},
      {"..SAVE$token.\"../../elsewhere.txt\"", "outside of folder"},
      {"..MKDI.\"../../made\"", "outside of folder"},
      {"..WOPEN$v.\"../../w.txt\"", "outside of folder"},
  };
  for (const Case& c : cases) {
    const std::string worked = kWorkedSchema;
    // Keeps kWorkedSchema's statements without its free text. The +4 skips the two backslashes and
    // the CR LF that end the free text.
    const std::string statements = worked.substr(worked.find("\\\\\r\n") + 4);
    // Puts one statement first whose .bot clause runs the case's action, followed by the worked
    // statements, so the conversion still produces "x[*]z" after the write fails.
    WriteFile(dir / "writes.txt", "Schema\r\n\\\\\r\n-  .bot  " + c.action + "\r\n" + statements);
    const Outcome o = Run({"--console", "-", "writes.txt", "src/in.txt"});
    EXPECT_EQ(o.status, 1) << c.action << "\n" << o.out;
    EXPECT_NE(o.out.find(c.line), std::string::npos) << o.out;
    EXPECT_EQ(ReadFile(dir / "src" / "RESULT_FILES" / "in.txt"), "x[*]z") << c.action;  // the conversion went on
  }
  // The "../../" paths climb from src/RESULT_FILES to the test folder. Finding nothing there shows
  // that each refused write created nothing.
  EXPECT_FALSE(fs::exists(dir / "elsewhere.txt"));
  EXPECT_FALSE(fs::exists(dir / "made"));
  EXPECT_FALSE(fs::exists(dir / "w.txt"));
}

TEST_F(CliTest, AFailedWriteOfAWorkerGivesStatusOne) {
  fs::create_directory(dir / "src");
  WriteFile(dir / "src" / "a.txt", "x (y) z");
  WriteFile(dir / "src" / "b.txt", "x (y) z");
  // A folder given as the source puts its results under RESULT_FILES/src in the working folder, so
  // "taken" is made there. With --jobs 2, the failing save runs in a worker, and its failure must
  // still reach the exit status and the console.
  fs::create_directories(dir / "RESULT_FILES" / "src" / "taken");
  const std::string worked = kWorkedSchema;
  const std::string statements = worked.substr(worked.find("\\\\\r\n") + 4);
  WriteFile(dir / "writes.txt", "Schema\r\n\\\\\r\n-  .bot  ..SAVE$token.\"taken\"\r\n" + statements);
  const Outcome o = Run({"--jobs", "2", "--console", "-", "writes.txt", "src"});
  EXPECT_EQ(o.status, 1) << o.out << o.err;
  EXPECT_NE(o.out.find("when saving file with name: "), std::string::npos) << o.out;
  for (const char* name : {"a.txt", "b.txt"})  // the conversions went on
    EXPECT_EQ(ReadFile(dir / "RESULT_FILES" / "src" / name), "x[*]z") << name;
}

#if defined(__SANITIZE_ADDRESS__)
// True when the compiler defines __SANITIZE_ADDRESS__ for an address-sanitized build.
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// An address-space limit lets a few worker threads start (each takes its
// stack), not the 256 asked for: the workers that started convert every file.
TEST_F(CliTest, WorkersThatCannotStartLeaveTheConversionToThoseThatDid) {
  if (kSanitized) GTEST_SKIP() << "the sanitizer's shadow memory does not fit the address-space limit";
  fs::create_directories(dir / "src" / "sub");
  for (const char* name : {"a.txt", "b.txt", "sub/c.txt"}) WriteFile(dir / "src" / name, "x (y) z");
  // The shell's ulimit -v caps virtual memory in units of 1024 bytes. Each thread's stack takes
  // address space, so only some of the 256 workers start. The run must still exit 0, warn on a
  // single line, and convert all three files, including the one in sub.
  const Outcome o = RunAfter("ulimit -v 600000", {"-q", "--jobs", "256", "schema.txt", "src"});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_TRUE(IsOneLine(o.err)) << o.err;
  EXPECT_NE(o.err.find("tralvex: warning: --jobs: "), std::string::npos) << o.err;
  EXPECT_NE(o.err.find(" of 256 worker threads started"), std::string::npos) << o.err;
  for (const char* name : {"a.txt", "b.txt", "sub/c.txt"})
    EXPECT_EQ(ReadFile(dir / "RESULT_FILES" / "src" / name), "x[*]z") << name;
}

}  // namespace
