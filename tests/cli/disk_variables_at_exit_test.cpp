// Disk variables still open when the runner ends are closed while its console
// is open: their closing lines reach the console and the run ends normally.

#include <ostream>
#include <string>
#include <vector>

#include "cli/cli_fixture.h"

namespace {

using namespace tralvex::cli_test;

const std::string kCrLf = "\r\n";

// The parenthesis schema, which also opens two disk variables at every text.
std::string SchemaOpeningTwoVariables() {
  std::string schema = kWorkedSchema;
  schema += "-  .bot  ..ROPEN$first.\"a.dat\"  ..ROPEN$second.\"b.dat\"" + kCrLf;
  return schema;
}

// The file is named as the schema named it.
std::string ClosingLine(const std::string& file, const std::string& name) {
  return kCrLf + "Closing file " + file + " for variable \"" + name + std::string(32 - name.size(), ' ') + "\"" +
         kCrLf;
}

struct ConsoleCase {
  const char* name;
  std::vector<std::string> consoleArgs;
  bool consoleIsStandardError;
};

void PrintTo(const ConsoleCase& c, std::ostream* os) { *os << c.name; }

class DiskVariablesAtExit : public CliTest, public ::testing::WithParamInterface<ConsoleCase> {};

TEST_P(DiskVariablesAtExit, AreClosedOnTheConsoleAndTheRunEndsWell) {
  WriteFile(dir / "schema.txt", SchemaOpeningTwoVariables());
  WriteFile(dir / "a.dat", "A");
  WriteFile(dir / "b.dat", "B");
  std::vector<std::string> args = GetParam().consoleArgs;
  for (const char* a : {"--text", "a (b) c", "--result", "out.txt", "schema.txt"}) args.emplace_back(a);
  // The fault it guards against crashed only now and then without sanitizers.
  for (int round = 0; round < 3; ++round) {
    fs::remove(dir / "out.txt");
    const Outcome o = Run(args);
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(ReadFile(dir / "out.txt"), "a[*]c");
    const std::string console = GetParam().consoleIsStandardError ? o.err : ReadFile(dir / "console.txt");
    const std::string closing = ClosingLine("a.dat", "first") + ClosingLine("b.dat", "second");
    ASSERT_GE(console.size(), closing.size()) << console;
    EXPECT_EQ(console.substr(console.size() - closing.size()), closing) << console;
    EXPECT_NE(console.find("TERMINATING PROJECT-UNIT "), std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(Consoles, DiskVariablesAtExit,
                         ::testing::Values(ConsoleCase{"ConsoleFile", {"--console", "console.txt"}, false},
                                           ConsoleCase{"StandardError", {}, true}),
                         [](const ::testing::TestParamInfo<ConsoleCase>& info) { return info.param.name; });

}  // namespace
