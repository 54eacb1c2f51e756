// A failure that ends a run is never silent: the runner has no message
// boxes, so a report that was only a box reaches the console and standard
// error.

#include <string>
#include <vector>

#include "cli/cli_fixture.h"

namespace {

using namespace tralvex::cli_test;

const std::string kCrLf = "\r\n";

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// Every file's text opens sixteen disk variables, which takes every file
// handle a limit of sixteen leaves (the last opens fail): the walk then
// cannot list the next folder. (The schema is a *.sch file, so that its own
// text opens none.)
std::string SchemaTakingEveryFileHandle(const fs::path& file) {
  std::string schema = std::string(kWorkedSchema) + "-  \"txt\".bot";
  for (int i = 1; i <= 16; ++i) schema += "  ..ROPEN$d" + std::to_string(i) + ".\"" + file.string() + "\"";
  return schema + kCrLf;
}

TEST_F(CliTest, AFailureThatStopsTheWalkReachesConsoleAndStandardError) {
  // The sanitizers check types through a pipe, which a process without a free
  // file handle cannot open: they would report every exception as a fault.
  if (kSanitized) GTEST_SKIP() << "the sanitizers need file handles that this run uses up";
  fs::create_directories(dir / "proj" / "b");
  WriteFile(dir / "proj" / "a.txt", "x (y) z");
  WriteFile(dir / "proj" / "b" / "c.txt", "c");
  WriteFile(dir / "open.dat", "data");
  WriteFile(dir / "handles.sch", SchemaTakingEveryFileHandle(dir / "open.dat"));
  const Outcome o = RunAfter("ulimit -n 16", {"--no-save", "--console", "console.txt", "handles.sch", "proj"});
  EXPECT_EQ(o.status, 1);
  const std::string listing = "when listing folder: " + (dir / "proj" / "b").string();
  const std::string context = "in \"Vantor's FILE/FOLDER-PROJECT-UNIT\" command ... ";
  const std::string console = ReadFile(dir / "console.txt");
  const std::size_t report = console.find(listing);
  ASSERT_NE(report, std::string::npos) << console;
  EXPECT_NE(console.find("in ProcessFolder" + kCrLf + "in: STARTING PROJECT-UNIT proj", report), std::string::npos)
      << console;
  EXPECT_NE(console.find(context + kCrLf, report), std::string::npos) << console;
  EXPECT_EQ(console.find("PROCESSING FILE: c.txt"), std::string::npos);
  EXPECT_NE(o.err.find(listing), std::string::npos) << o.err;
  EXPECT_NE(o.err.find(context), std::string::npos) << o.err;
  // The failed opens of the text are reported there as well; the console's
  // own lines stay on the console.
  EXPECT_NE(o.err.find("When opening disk-variable d"), std::string::npos) << o.err;
  EXPECT_EQ(o.err.find("PROCESSING FILE:"), std::string::npos) << o.err;
}

}  // namespace
