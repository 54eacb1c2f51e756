/*
 * Tests Disk_variables, a table of named variables bound to files on disk. It covers first-free
 * slot use, names known by their first 32 characters, the "name,start,length" item syntax for
 * reads and writes, the open modes, writer exclusion and reader sharing, and the numbered
 * EngineError each failure raises. ProjectFixture supplies the folder dir, the console capture,
 * and the engine variables read through GetVariable and SetVariable. Each read or write moves the
 * variable's current position past the characters it handled.
 */
#include "tralvex/disk_variables.h"

#include <gtest/gtest.h>

#include "common/file_io.h"
#include "engine/base/file_errors.h"
#include "engine/project/project_fixture.h"
#include "support/faulty_file_system.h"
#include "support/raised.h"

namespace tralvex {
namespace {

using project_test::ProjectFixture;
using testing_support::FaultyFileSystem;
using testing_support::FileOp;
using testing_support::Raised;
// Line ending used in every error description and console message checked here.
const std::string kCrLf = "\r\n";

class DiskVariablesTest : public ProjectFixture {
 protected:
  // A file holding text, and its path.
  std::string FileWith(const std::string& name, const std::string& text) {
    const std::string path = dir / name;
    write_f(path, text);
    return path;
  }

  // Each test gets its own empty table.
  Disk_variables dv;
};

TEST_F(DiskVariablesTest, WorkedExample) {
  const std::string path = FileWith("src.txt", "ABCDEF");
  dv.OpenVariable("src", path, "O");
  EXPECT_EQ(dv.GetIndexNotCreate("src"), 1);
  // An item with no start takes one character at the current position, which begins at 1 and moves
  // on after each read.
  EXPECT_EQ(dv.GetVar("src"), "A");
  EXPECT_EQ(dv.GetVar("src"), "B");
  // "3,2" reads two characters from position 3 and leaves the position at 5, so the next plain
  // read gives "E".
  EXPECT_EQ(dv.GetVar("src,3,2"), "CD");
  EXPECT_EQ(dv.GetVar("src"), "E");
  // The length is cut at the end of the file: from 5 only "EF" is left, after which plain reads
  // give empty text.
  EXPECT_EQ(dv.GetVar("src,5,10"), "EF");
  EXPECT_EQ(dv.GetVar("src"), "");
  // A start past the end gives empty text, not an error.
  EXPECT_EQ(dv.GetVar("src,9"), "");
  // Writing from position 2 overwrites in place and keeps the file length, leaving the position at
  // 5.
  dv.PutVar("src,2", "xyz");
  EXPECT_EQ(read_f(path), "AxyzEF");
  // Start 0 writes at the current position, 5, and length 1 cuts "QR" to "Q".
  dv.PutVar("src,0,1", "QR");
  EXPECT_EQ(read_f(path), "AxyzQF");
  // The length of the first item's file goes into the engine variable named by the second item; an
  // unknown disk variable gives 0.
  dv.OpenFileLen("src,n");
  EXPECT_EQ(GetVariable("n"), "6");
  dv.OpenFileLen("none,n");
  EXPECT_EQ(GetVariable("n"), "0");
  dv.CloseVariable("src");
  EXPECT_EQ(dv.GetIndexNotCreate("src"), 0);
  // Closing a name that is not open raises 2048, the inner message coming first and the context
  // after it.
  const EngineError e = Raised([&] { dv.CloseVariable("src"); });
  EXPECT_EQ(e.number(), 2048);
  EXPECT_EQ(e.description(), "2048 Cannot close disk-variable src" + kCrLf + " because it does not exist." + kCrLf +
                                 "When closing disk-variable src");
}

// After b closes, d takes its freed slot 2, while a new name through GetIndexMayCreate gets slot 4
// and an open name gets its own slot.
TEST_F(DiskVariablesTest, SlotsFollowTheFirstFreeRule) {
  const std::string path = FileWith("f.txt", "x");
  dv.OpenVariable("a", path, "P");
  dv.OpenVariable("b", path, "P");
  dv.OpenVariable("c", path, "P");
  dv.CloseVariable("b");
  dv.OpenVariable("d", path, "P");
  EXPECT_EQ(dv.GetIndexNotCreate("d"), 2);
  EXPECT_EQ(dv.GetIndexMayCreate("e"), 4);  // the directory grew only now
  EXPECT_EQ(dv.GetIndexMayCreate("a"), 1);
  // Re-opening keeps the slot, unless an earlier one is free.
  dv.OpenVariable("c", path, "P");
  EXPECT_EQ(dv.GetIndexNotCreate("c"), 3);
  dv.CloseVariable("a");
  // With slot 1 freed, reopening c moves it from slot 3 to slot 1.
  dv.OpenVariable("c", path, "P");
  EXPECT_EQ(dv.GetIndexNotCreate("c"), 1);
}

TEST_F(DiskVariablesTest, NamesAreExactAndKnownByTheirFirst32Characters) {
  const std::string path = FileWith("f.txt", "x");
  const std::string longName(32, 'n');
  dv.OpenVariable(longName + "tail", path, "P");
  // Only the first 32 characters are kept and compared, so names sharing that prefix match; case
  // matters, and a 31-character prefix does not match.
  EXPECT_EQ(dv.GetIndexNotCreate(longName), 1);
  EXPECT_EQ(dv.GetIndexNotCreate(longName + "other"), 1);
  EXPECT_EQ(dv.GetIndexNotCreate("N"), 0);
  EXPECT_EQ(dv.GetIndexNotCreate(std::string(31, 'n')), 0);
}

TEST_F(DiskVariablesTest, OpeningResolvesNamesClosingDoesNot) {
  const std::string path = FileWith("f.txt", "abc");
  SetVariable("n", "1");
  // OpenVariable replaces $n with the value of variable n, giving f1; OpenFileLen and
  // CloseVariable take "f$n" literally, and it is unknown to both.
  dv.OpenVariable("f$n", path, "O");
  EXPECT_EQ(dv.GetIndexNotCreate("f1"), 1);
  dv.OpenFileLen("f$n,len");
  EXPECT_EQ(GetVariable("len"), "0");
  EXPECT_EQ(Raised([&] { dv.CloseVariable("f$n"); }).number(), 2048);
  dv.CloseVariable("f1");
  EXPECT_EQ(dv.GetIndexNotCreate("f1"), 0);
}

TEST_F(DiskVariablesTest, StartAndLengthItems) {
  const std::string path = FileWith("src.txt", "ABCDEF");
  dv.OpenVariable("src", path, "O");
  // Start 0 reads from the current position 1 and leaves it at 4, which is why the next read gives
  // "D".
  EXPECT_EQ(dv.GetVar("src,0,3"), "ABC");
  // Start and length items may name engine variables holding numbers.
  SetVariable("p", "-4");
  EXPECT_EQ(dv.GetVar("src,p"), "D");  // any start below 1 reads at the current position
  SetVariable("p", "3");
  EXPECT_EQ(dv.GetVar("src,p"), "C");
  SetVariable("len", "2");
  EXPECT_EQ(dv.GetVar("src,1,len"), "AB");

  struct Case { const char* full; std::string description; };
  SetVariable("q", "abc");
  // An unset variable, a non-numeric value, a literal negative number and a number with trailing
  // characters all raise Type mismatch wrapped in 2048, although a variable holding -4 was
  // accepted above.
  const Case failures[] = {
      {"src,empty", "13 Type mismatch" + kCrLf + "When parsing disk-variable name: " + kCrLf + "src,empty"},
      {"src,q", "13 Type mismatch" + kCrLf + "When parsing disk-variable name: " + kCrLf + "src,q"},
      {"src,-4", "13 Type mismatch" + kCrLf + "When parsing disk-variable name: " + kCrLf + "src,-4"},
      {"src,1x", "13 Type mismatch" + kCrLf + "When parsing disk-variable name: " + kCrLf + "src,1x"},
  };
  for (const Case& c : failures) {
    const EngineError e = Raised([&] { dv.GetVar(c.full); });
    EXPECT_EQ(e.number(), 2048) << c.full;
    EXPECT_EQ(e.description(), c.description) << c.full;
  }
}

TEST_F(DiskVariablesTest, WritingCutsToTheLengthAndRefusesANegativeStart) {
  const std::string path = FileWith("out.txt", "..........");
  dv.OpenVariable("out", path, "O");
  // The length cuts the written text: "1,2" keeps "he", while "4,10" writes all five characters
  // since the text is shorter.
  dv.PutVar("out,1,2", "hello");
  EXPECT_EQ(read_f(path), "he........");
  dv.PutVar("out,4,10", "hello");
  EXPECT_EQ(read_f(path), "he.hello..");
  dv.PutVar("out,12", "!");  // past the end the file grows
  // The gap at position 11 is filled with a NUL byte.
  EXPECT_EQ(read_f(path), std::string("he.hello..") + '\0' + "!");
  SetVariable("p", "-4");
  // A negative start from a variable reads at the current position, but when writing it raises Bad
  // record number.
  const EngineError e = Raised([&] { dv.PutVar("out,p", "x"); });
  EXPECT_EQ(e.number(), 2048);
  EXPECT_EQ(e.description(), "63 Bad record number" + kCrLf + "When writing to disk-variable out");
  // A parse failure while writing wraps the whole parse message, number included, and names no
  // variable in the writing context.
  const EngineError parse = Raised([&] { dv.PutVar("out,zz", "x"); });
  EXPECT_EQ(parse.description(), "2048 13 Type mismatch" + kCrLf + "When parsing disk-variable name: " + kCrLf +
                                     "out,zz" + kCrLf + "When writing to disk-variable ");
}

TEST_F(DiskVariablesTest, OpenModes) {
  const std::string path = FileWith("data.txt", "ABCDEF");
  // "W" writes in place and never truncates; it cannot read.
  dv.OpenVariable("w", path, "W");
  dv.PutVar("w", "xy");
  EXPECT_EQ(read_f(path), "xyCDEF");
  const EngineError readW = Raised([&] { dv.GetVar("w"); });
  EXPECT_EQ(readW.description(), "54 Bad file mode" + kCrLf + "When reading disk-variable w");
  // "R" reads and silently writes nothing; "P" opens nothing.
  dv.OpenVariable("r", path, "R");
  dv.PutVar("r", "zz");
  EXPECT_EQ(dv.GetVar("r,1,3"), "xyC");
  dv.OpenVariable("p", path, "P");
  dv.PutVar("p", "zz");
  EXPECT_EQ(read_f(path), "xyCDEF");
  // "P" opens no file, so reading raises Bad file name or number, while writing does nothing.
  EXPECT_EQ(Raised([&] { dv.GetVar("p"); }).description(),
            "52 Bad file name or number" + kCrLf + "When reading disk-variable p");
  // Any other mode registers the name; writing to it fails.
  dv.OpenVariable("q", path, "Z");
  EXPECT_EQ(Raised([&] { dv.PutVar("q", "zz"); }).description(),
            "52 Bad file name or number" + kCrLf + "When writing to disk-variable q");
  // "O" and "W" create a missing file.
  dv.OpenVariable("new", dir / "new.txt", "O");
  dv.PutVar("new", "made");
  EXPECT_EQ(read_f(dir / "new.txt"), "made");
}

TEST_F(DiskVariablesTest, AFailedOpenLeavesTheNameRegistered) {
  const std::string missing = dir / "missing.txt";
  const EngineError e = Raised([&] { dv.OpenVariable("r", missing, "R"); });
  EXPECT_EQ(e.number(), 2048);
  EXPECT_EQ(e.description(), "53 File not found" + kCrLf + "When opening disk-variable r on file " + kCrLf + missing);
  // The slot is taken before the open fails, so the name stays registered until closed, and reads
  // and length requests on it raise.
  EXPECT_EQ(dv.GetIndexNotCreate("r"), 1);
  EXPECT_EQ(Raised([&] { dv.GetVar("r"); }).number(), 2048);
  EXPECT_EQ(Raised([&] { dv.OpenFileLen("r,n"); }).description(),
            "52 Bad file name or number" + kCrLf + "When taking length of open file: r");
  dv.CloseVariable("r");
  EXPECT_EQ(dv.GetIndexNotCreate("r"), 0);
  // A folder path opened as "R" also raises 2048.
  EXPECT_EQ(Raised([&] { dv.OpenVariable("d", dir.path(), "R"); }).number(), 2048);  // a folder is no file
}

// A full disk, a failing read and a file that vanished before its opening
// end the text with the file failure named, and the file keeps what it held.
TEST_F(DiskVariablesTest, FileFailuresAreRaisedByNumber) {
  const std::string path = FileWith("f.txt", "ABC");
  dv.OpenVariable("v", path, "O");
  // While files exists, each Fail call makes the named file operation fail with the given errno.
  FaultyFileSystem files;
  files.Fail(FileOp::Write, ENOSPC);
  const EngineError full = Raised([&] { dv.PutVar("v,1", "xyz"); });
  files.Fail(FileOp::Read, EIO);
  const EngineError unreadable = Raised([&] { dv.GetVar("v"); });
  files.Fail(FileOp::Open, ENOENT, 1, 1, "gone.txt");
  const EngineError vanished = Raised([&] { dv.OpenVariable("w", dir / "gone.txt", "R"); });
  const struct {
    const EngineError& raised;
    std::string failure;
  } cases[] = {{full, "61 Disk full"}, {unreadable, "57 Device I/O error"}, {vanished, "53 File not found"}};
  for (const auto& c : cases) {
    EXPECT_EQ(c.raised.number(), 2048) << c.failure;
    EXPECT_EQ(c.raised.description().rfind(c.failure + kCrLf, 0), 0u) << c.raised.description();
  }
  dv.CloseVariable("v");
  // The failed write left the file's content as it was.
  EXPECT_EQ(read_f(path), "ABC");
}

TEST_F(DiskVariablesTest, WritersExcludeEachOtherReadersShare) {
  const std::string path = FileWith("shared.txt", "abc");
  dv.OpenVariable("w1", path, "W");
  // A file held open under "W" refuses a second writer with Permission denied, yet readers still
  // open it alongside.
  const EngineError e = Raised([&] { dv.OpenVariable("w2", path, "O"); });
  EXPECT_EQ(e.description(), "70 Permission denied" + kCrLf + "When opening disk-variable w2 on file " + kCrLf + path);
  dv.OpenVariable("r1", path, "R");
  dv.OpenVariable("r2", path, "R");
  EXPECT_EQ(dv.GetVar("r2"), "a");
  dv.CloseVariable("w1");
  // Once the writer is closed, "O" opens the file and reads its third character.
  dv.OpenVariable("w2", path, "O");
  EXPECT_EQ(dv.GetVar("w2,3"), "c");
}

TEST_F(DiskVariablesTest, ReleasingClosesEveryOpenVariableInSlotOrder) {
  const std::string a = FileWith("a.txt", "1");
  const std::string b = FileWith("b.txt", "2");
  {
    Disk_variables owned;
    owned.OpenVariable("first", a, "O");
    owned.OpenVariable("gone", a, "P");
    owned.OpenVariable("second", b, "R");
    owned.CloseVariable("gone");
  }
  // The table's destruction closes "first" and then "second", each line padding the name to 32
  // characters; "gone" was closed earlier and writes no line.
  EXPECT_EQ(console.text, kCrLf + "Closing file " + a + " for variable \"first" + std::string(27, ' ') + "\"" + kCrLf +
                              kCrLf + "Closing file " + b + " for variable \"second" + std::string(26, ' ') + "\"" +
                              kCrLf);
  // The lock went with the file.
  dv.OpenVariable("again", a, "O");
  EXPECT_EQ(dv.GetVar("again"), "1");
}

}  // namespace
}  // namespace tralvex
