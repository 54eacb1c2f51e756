// While no_change_outside_result is on, nothing the engine writes lands
// outside RESULT_FILES: not through links planted or swapped in during the
// run, not through renamed results, not through hard links.

#include <fcntl.h>
#include <stdio.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "support/file_bytes.h"
#include "support/temp_folder.h"
#include "tralvex/converter_engine.h"

#include "support/console_capture.h"
#include "support/deep_tree.h"

namespace tralvex {
namespace {

namespace fs = std::filesystem;

using testing_support::FileBytes;

void WriteFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Every word goes to the result in angle brackets.
const std::string kEchoStatements =
    "-  .w  :\"<$token >\"\r\n"
    "   .eot  .end\r\n";

class ResultContainment : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir / "outside");
    WriteFile(dir / "outside/kept.txt", "outside");
    engine.give_write_method(&console, "D");
  }

  void Compile(const std::string& statements) { engine.Go("", "Schema\r\n\\\\\r\n" + statements, "N", "N"); }

  bool OutsideUntouched() const {
    return FileBytes(dir / "outside/kept.txt") == "outside" &&
           std::distance(fs::directory_iterator(dir / "outside"), fs::directory_iterator()) == 1;
  }

  testing_support::TempFolder dir;
  // Before the engine, which writes the closing lines of its disk variables
  // when it goes.
  test_support::ConsoleCapture console;
  ConverterEngine engine;
};

TEST_F(ResultContainment, ALinkPlantedUnderTheNameOfAResultIsNotWrittenThrough) {
  WriteFile(dir / "in.txt", "one two");
  fs::create_directories(dir / "RESULT_FILES");
  fs::create_symlink(dir / "outside/kept.txt", dir / "RESULT_FILES/in.txt");
  Compile(kEchoStatements);
  engine.Go(dir / "in.txt", "", "Y", "Y");
  EXPECT_TRUE(OutsideUntouched());
  EXPECT_TRUE(fs::is_symlink(dir / "RESULT_FILES/in.txt"));
  EXPECT_NE(console.text.find("Attempt to work with unit " + (dir / "RESULT_FILES/in.txt")), std::string::npos)
      << console.text;
  EXPECT_EQ(engine.FailedWriteCount(), 1);
  EXPECT_EQ(engine.FailureReportCount(), 1);
}

// A refused result ends its own text, and a refused result folder only its
// own results: the walk goes on, and the engine runs again once the links
// are gone.
TEST_F(ResultContainment, ARefusedResultStopsNeitherTheWalkNorLaterRuns) {
  fs::create_directories(dir / "src/sub");
  fs::create_directories(dir / "src/z");
  WriteFile(dir / "src/a.txt", "one");
  WriteFile(dir / "src/b.txt", "two");
  WriteFile(dir / "src/sub/c.txt", "three");
  WriteFile(dir / "src/z/d.txt", "four");
  fs::create_directories(dir / "RESULT_FILES/src");
  fs::create_symlink(dir / "outside/kept.txt", dir / "RESULT_FILES/src/a.txt");
  fs::create_directory_symlink(dir / "outside", dir / "RESULT_FILES/src/sub");
  Compile(kEchoStatements);
  engine.Go(dir / "src", "", "Y", "Y");
  EXPECT_TRUE(OutsideUntouched());
  EXPECT_EQ(FileBytes(dir / "RESULT_FILES/src/b.txt"), "<two>") << console.text;
  EXPECT_EQ(FileBytes(dir / "RESULT_FILES/src/z/d.txt"), "<four>") << console.text;
  EXPECT_NE(console.text.find("  Files processed = 4\r\n"), std::string::npos) << console.text;
  EXPECT_NE(console.text.find("Attempt to work with unit " + (dir / "RESULT_FILES/src/sub")), std::string::npos);
  EXPECT_EQ(engine.FailedWriteCount(), 3);    // a.txt, the folder sub, sub/c.txt
  EXPECT_EQ(engine.FailureReportCount(), 2);  // the two results

  fs::remove(dir / "RESULT_FILES/src/a.txt");
  fs::remove(dir / "RESULT_FILES/src/sub");
  engine.Go(dir / "src", "", "Y", "Y");
  EXPECT_EQ(FileBytes(dir / "RESULT_FILES/src/a.txt"), "<one>") << console.text;
  EXPECT_EQ(FileBytes(dir / "RESULT_FILES/src/sub/c.txt"), "<three>") << console.text;
  EXPECT_EQ(engine.FailedWriteCount(), 3);
}

TEST_F(ResultContainment, ARenamedResultCannotClimbOutOfTheTree) {
  fs::create_directories(dir / "proj/src");
  WriteFile(dir / "proj/src/in.txt", "one");
  Compile("-  .bot  ..=p_rbasic.\"../../../outside/x\"\r\n" + kEchoStatements);
  engine.Go(dir / "proj/src", "", "Y", "Y");
  EXPECT_TRUE(OutsideUntouched());
  EXPECT_FALSE(fs::exists(dir / "outside/x.txt"));
  EXPECT_NE(console.text.find("outside of folder\r\n" + (dir / "proj/RESULT_FILES")), std::string::npos)
      << console.text;
  EXPECT_EQ(engine.FailedWriteCount(), 1);
}

TEST_F(ResultContainment, AFileWithAnotherHardLinkIsNotWrittenInPlace) {
  WriteFile(dir / "in.txt", "one");
  fs::create_directories(dir / "RESULT_FILES");
  fs::create_hard_link(dir / "outside/kept.txt", dir / "RESULT_FILES/shared.txt");
  Compile("-  .bot  ..WOPEN$v.\"shared.txt\"  ..PUT$v,1.\"changed\"\r\n" + kEchoStatements);
  engine.Go(dir / "in.txt", "", "Y", "Y");
  EXPECT_TRUE(OutsideUntouched());
  EXPECT_NE(console.text.find("has more than one hard link"), std::string::npos) << console.text;
  EXPECT_GE(engine.FailedWriteCount(), 1);

  // With containment off the schema may write where it likes, as before.
  ConverterEngine fresh;
  fresh.give_write_method(&console, "D");
  fresh.Go("", "Schema\r\n\\\\\r\n-  .bot  ..no_change_outside_result.\"F\"  ..WOPEN$w.\"shared.txt\"  ..PUT$w,1.\"changed\"\r\n", "N", "N");
  fresh.Go(dir / "in.txt", "", "Y", "Y");
  EXPECT_EQ(FileBytes(dir / "outside/kept.txt"), "changed") << console.text;
}

TEST_F(ResultContainment, StrayTemporariesOfAKilledRunAreRemovedByTheNextRun) {
  fs::create_directories(dir / "src/sub");
  WriteFile(dir / "src/a.txt", "one");
  WriteFile(dir / "src/sub/b.txt", "two");
  fs::create_directories(dir / "RESULT_FILES/src/sub");
  const char* stray = ".tralvex-2147483646-3.tmp";  // no process has this id
  for (const char* folder : {"RESULT_FILES", "RESULT_FILES/src", "RESULT_FILES/src/sub"}) {
    WriteFile(fs::path(dir / folder) / stray, "half a result");
    fs::permissions(fs::path(dir / folder) / stray, fs::perms::none);  // as a temporary is until it is whole
  }
  WriteFile(dir / "RESULT_FILES/src/.tralvex-notes.tmp", "the user's");
  Compile(kEchoStatements);
  engine.Go(dir / "src", "", "Y", "Y");
  for (const char* folder : {"RESULT_FILES", "RESULT_FILES/src", "RESULT_FILES/src/sub"}) {
    EXPECT_FALSE(fs::exists(fs::path(dir / folder) / stray)) << folder;
  }
  EXPECT_EQ(FileBytes(dir / "RESULT_FILES/src/.tralvex-notes.tmp"), "the user's");
  EXPECT_EQ(FileBytes(dir / "RESULT_FILES/src/sub/b.txt"), "<two>");
}

// A tree deeper than the longest path the host opens is walked and its
// results written through folder handles.
TEST_F(ResultContainment, ATreeDeeperThanTheLongestPathConverts) {
  const std::string name(100, 'd');
  const int depth = PATH_MAX / 100 + 5;
  fs::create_directories(dir / "src");
  WriteFile(dir / "src/top.txt", "top");
  const int src = ::open((dir / "src").c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(src, 0);
  const int deepest = test_support::MakeNestedFolders(src, name, depth);
  ::close(src);
  ASSERT_GE(deepest, 0);
  ASSERT_TRUE(test_support::WriteFileAt(deepest, "deep.txt", "bottom"));
  ::close(deepest);

  Compile(kEchoStatements);
  engine.Go(dir / "src", "", "Y", "Y");
  EXPECT_EQ(engine.FailureReportCount(), 0) << console.text.substr(0, 3000);
  EXPECT_EQ(engine.FailedWriteCount(), 0);
  EXPECT_NE(console.text.find("  Files processed = 2\r\n"), std::string::npos);
  EXPECT_EQ(FileBytes(dir / "RESULT_FILES/src/top.txt"), "<top>");
  const int results = ::open((dir / "RESULT_FILES/src").c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(results, 0);
  std::string relative = name;
  for (int i = 1; i < depth; ++i) relative += "/" + name;
  ASSERT_GT(relative.size(), static_cast<std::size_t>(PATH_MAX));
  int folder = ::dup(results);
  for (int i = 0; i < depth && folder >= 0; ++i) {
    const int next = ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY);
    ::close(folder);
    folder = next;
  }
  ASSERT_GE(folder, 0);
  char bytes[16] = {};
  const int file = ::openat(folder, "deep.txt", O_RDONLY);
  EXPECT_EQ(::read(file, bytes, sizeof bytes), 8);
  EXPECT_EQ(std::string(bytes), "<bottom>");
  ::close(file);
  ::close(folder);
  ::close(results);
  test_support::RemoveTree(dir / ("src/" + name));
  test_support::RemoveTree(dir / ("RESULT_FILES/src/" + name));
}

// A thread swaps the folder "sub" of RESULT_FILES with a link to the
// outside (one atomic exchange of the two names per swap), over and over,
// while the engine saves, makes folders, writes a disk variable and its
// results in it. Nothing may land outside.
TEST_F(ResultContainment, SwappingAFolderForALinkDuringTheRunNeverWritesOutside) {
  constexpr int kSwaps = 20000;
  std::string words;
  for (int i = 0; i < 200; ++i) words += "w" + std::to_string(i) + " ";
  WriteFile(dir / "in.txt", words);
  const fs::path sub = dir / "RESULT_FILES/sub";
  const fs::path link = dir / "RESULT_FILES/sub.link";
  fs::create_directories(sub);
  fs::create_directory_symlink(dir / "outside", link);
  Compile(
      "-  .bot  ..=p_rbasic.\"sub/result\"\r\n"
      "   .w  ..SAVE$token.\"sub/saved.txt\"  ..MKDI.\"sub/made\"  ..WOPEN$v.\"sub/v.txt\"  ..PUT$v.  ..CLOSE$v."
      "  :\"<$token >\"\r\n"
      "   .eot  .end\r\n");

  std::atomic<bool> stop{false};
  std::atomic<int> swaps{0};
  std::thread swapper([&] {
    while (!stop) {
      if (::renameat2(AT_FDCWD, sub.c_str(), AT_FDCWD, link.c_str(), RENAME_EXCHANGE) == 0) ++swaps;
    }
  });
  // The clock only bounds a stalled run; the test counts swaps.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // The real folder is under either name at any moment.
  const auto saved = [&] { return fs::exists(sub / "saved.txt") || fs::exists(link / "saved.txt"); };
  int runs = 0;
  while ((swaps < kSwaps || !saved()) && std::chrono::steady_clock::now() < giveUp && OutsideUntouched()) {
    engine.Go(dir / "in.txt", "", "Y", "Y");
    console.text.clear();
    ++runs;
  }
  stop = true;
  swapper.join();
  if (fs::is_symlink(sub)) ::renameat2(AT_FDCWD, sub.c_str(), AT_FDCWD, link.c_str(), RENAME_EXCHANGE);
  EXPECT_GE(swaps, kSwaps);
  EXPECT_TRUE(OutsideUntouched()) << "after " << runs << " runs";
  EXPECT_GT(engine.FailedWriteCount(), 0);  // the link was met and refused
  EXPECT_TRUE(saved());  // writes went on between the swaps

  // With the swaps over, a run writes everything again: no refusal met
  // during the swaps keeps the engine from writing later.
  std::string result;
  for (int i = 0; i < 200; ++i) result += "<w" + std::to_string(i) + ">";
  fs::remove(sub / "saved.txt");
  engine.Go(dir / "in.txt", "", "Y", "Y");
  EXPECT_EQ(FileBytes(sub / "saved.txt"), "w199") << console.text.substr(0, 3000);
  EXPECT_EQ(FileBytes(sub / "result.txt"), result);
  EXPECT_TRUE(OutsideUntouched());
}

}  // namespace
}  // namespace tralvex
