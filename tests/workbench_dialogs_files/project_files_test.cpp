/*
 * Checks the project-file helpers: looking up a key in INI-style text, telling absolute names from
 * relative ones, resolving names in Windows and POSIX path styles, writing and reading the
 * two-line schema/source project text, deciding whether a stored project file needs rewriting, and
 * classifying a file-system entry. ProjectFileText writes each name relative to the project file's
 * folder, and ReadProjectText resolves it back using the project file and the application folder,
 * so the worked examples check that the pair round-trips. All tests work on strings except the
 * last, which uses a real temporary folder.
 */
#include "workbench/project_files.h"


#include <gtest/gtest.h>

#include <fstream>

#include "tralvex/engine_error.h"
#include "tests/support/temp_folder.h"

namespace qelm {
namespace {

// Short aliases keep each expectation on one line; W brings drive letters and backslashes, P
// forward slashes.
constexpr PathStyle W = PathStyle::Windows;
constexpr PathStyle P = PathStyle::Posix;

TEST(AnalyseIniFile, FindsKeyAnywhere) {
  struct Case {
    std::string text, key, expected;
  };
  // Blanks around the value are trimmed ("  a b " gives "a b"). The default comes back only when
  // the key is absent; a key with nothing after it gives an empty string, so callers can tell the
  // two apart.
  const Case cases[] = {
      {"project=  a b \r\nnext", "project=", "a b"},
      {"x\r\nproject=\r\n", "project=", ""},
      {"no key here", "project=", "<default>"},
      {"Project=a", "project=", "<default>"},       // case matters
      {"a b schema =mid\r\n", "schema =", "mid"},    // not only at a line start
      {"schema =x\ry\r", "schema =", "xy"},          // every CR goes
      {"schema =last", "schema =", "last"},          // no line end at all
  };
  // Streaming the text names the failing case in the report.
  for (const Case& c : cases) EXPECT_EQ(analyse_IniFile("<default>", c.key, c.text), c.expected) << c.text;
}

TEST(AnalyseIniFile, KeyFarDownIsFound) {
  // A key that follows 40000 filler characters is still found.
  EXPECT_EQ(analyse_IniFile("", "project=", std::string(40000, 'x') + "\nproject=p.prj"), "p.prj");
}

// In Windows style a drive prefix (even "a:b", which has no separator) or a leading double
// backslash is absolute, and a single leading backslash is not. In POSIX style only a leading
// slash is absolute, and the empty name is relative.
TEST(IsAbsoluteName, BothStyles) {
  EXPECT_TRUE(IsAbsoluteName("C:\\a", W));
  EXPECT_TRUE(IsAbsoluteName("\\\\server\\share", W));
  EXPECT_TRUE(IsAbsoluteName("a:b", W));
  EXPECT_FALSE(IsAbsoluteName("\\a", W));
  EXPECT_FALSE(IsAbsoluteName("a\\b", W));
  EXPECT_TRUE(IsAbsoluteName("/a", P));
  EXPECT_FALSE(IsAbsoluteName("a/b", P));
  EXPECT_FALSE(IsAbsoluteName("", P));
}

TEST(FixName, RelativeNamesCountFromTheApplicationFolder) {
  EXPECT_EQ(FixName("x.txt", "C:\\app", W), "C:\\app\\x.txt");
  // A name rooted without a drive is still joined to the application folder, and in POSIX style
  // backslashes become slashes, so sub\x.txt turns into /app/sub/x.txt.
  EXPECT_EQ(FixName("\\x.txt", "C:\\app", W), "C:\\app\\x.txt");
  EXPECT_EQ(FixName("D:\\x.txt", "C:\\app", W), "D:\\x.txt");
  EXPECT_EQ(FixName("", "C:\\app", W), "");
  EXPECT_EQ(FixName("sub\\x.txt", "/app", P), "/app/sub/x.txt");
  EXPECT_EQ(FixName("/x.txt", "/app", P), "/x.txt");
}

// The base is the folder of the second argument, and ".." steps are collapsed: ..\src\in.txt from
// C:\work\demo gives C:\work\src\in.txt.
TEST(AbsoluteName, ReadsAgainstTheBaseFolder) {
  EXPECT_EQ(AbsoluteName("conv.txt", "C:\\work\\demo\\demo.prj", "C:\\app", W), "C:\\work\\demo\\conv.txt");
  EXPECT_EQ(AbsoluteName("..\\src\\in.txt", "C:\\work\\demo\\demo.prj", "C:\\app", W), "C:\\work\\src\\in.txt");
  // ".." is collapsed in names that are already absolute too.
  EXPECT_EQ(AbsoluteName("D:\\x\\..\\y.txt", "C:\\work\\demo.prj", "C:\\app", W), "D:\\y.txt");
  // A base with no folder part falls back to the application folder.
  EXPECT_EQ(AbsoluteName("x.txt", "nofolder", "C:\\app", W), "C:\\app\\x.txt");
  // Climbing above the root gives an empty result instead of stopping at the root.
  EXPECT_EQ(AbsoluteName("..\\..\\..\\x.txt", "C:\\a\\p.prj", "C:\\app", W), "");  // above the drive
  EXPECT_EQ(AbsoluteName("", "C:\\a\\p.prj", "C:\\app", W), "");
  EXPECT_EQ(AbsoluteName("..\\src\\in.txt", "/work/demo/demo.prj", "/app", P), "/work/src/in.txt");
}

// The worked example: application folder C:\tools\wb, project
// C:\work\demo\demo.prj, schema beside it, source in a sibling folder.
TEST(ProjectFile, WorkedExampleWindowsStyle) {
  const std::string project = "C:\\work\\demo\\demo.prj";
  // The schema beside the project is written as a bare name and the source in a sibling folder as
  // ..\src\in.txt. Lines are joined by CR LF with no final line end, and each key has a blank
  // before "=".
  const std::string text = ProjectFileText(project, "C:\\work\\demo\\conv.txt", "C:\\work\\src\\in.txt", W);
  EXPECT_EQ(text, "schema =conv.txt\r\nsource =..\\src\\in.txt");
  const ProjectPaths back = ReadProjectText(text, project, "C:\\tools\\wb", W);
  EXPECT_EQ(back.schema, "C:\\work\\demo\\conv.txt");
  EXPECT_EQ(back.source, "C:\\work\\src\\in.txt");
}

TEST(ProjectFile, WorkedExampleNativeStyle) {
  const std::string project = "/work/demo/demo.prj";
  const std::string text = ProjectFileText(project, "/work/demo/conv.txt", "/work/src/in.txt", P);
  // CR LF joins the lines in POSIX style too; only the separator changes.
  EXPECT_EQ(text, "schema =conv.txt\r\nsource =../src/in.txt");
  const ProjectPaths back = ReadProjectText(text, project, "/tools/wb", P);
  EXPECT_EQ(back.schema, "/work/demo/conv.txt");
  EXPECT_EQ(back.source, "/work/src/in.txt");
}

TEST(ProjectFile, RelativeNameRules) {
  struct Case {
    std::string project, element, written;
  };
  // A name on another drive is kept whole, one in the project's own folder becomes a bare name
  // even when the drive letter's case differs, and an empty name gives an empty value.
  const Case cases[] = {
      {"C:\\p\\x.prj", "D:\\data\\a.txt", "D:\\data\\a.txt"},          // another drive: whole
      {"C:\\p\\x.prj", "c:\\p\\a.txt", "a.txt"},                       // beside: bare name, any case
      {"C:\\p\\sub\\x.prj", "C:\\p\\other\\a.txt", "..\\other\\a.txt"},  // sibling folder
      {"C:\\p\\x.prj", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ProjectFileText(c.project, c.element, "", W), "schema =" + c.written + "\r\nsource =") << c.element;
  }
}

TEST(ProjectFile, KeyForms) {
  const std::string project = "/work/demo/demo.prj";
  struct Case {
    std::string text, schema, source;
  };
  // "schema =" counts from the project file and "schema=" from the application folder. The blank
  // form wins when both are present, but not when its value is empty. "myschema =" matches the
  // blank key and, coming first, supplies the value. A backslashed relative name still climbs in
  // POSIX style, and absolute names ignore both bases.
  const Case cases[] = {
      {"schema=conv.txt", "/app/conv.txt", ""},                          // counts from the application folder
      {"schema =conv.txt", "/work/demo/conv.txt", ""},                   // counts from the project file
      {"schema =a.txt\r\nschema=b.txt", "/work/demo/a.txt", ""},         // the blank form wins
      {"schema =\r\nschema=b.txt", "/app/b.txt", ""},                    // an empty blank form falls back
      {"myschema =other.txt\r\nschema =conv.txt", "/work/demo/other.txt", ""},  // key found inside a word
      {"Schema =conv.txt", "", ""},                                      // keys are case-sensitive
      {"source =..\\src\\in.txt", "", "/work/src/in.txt"},                // only a source line
      {"schema =/abs/s.txt\r\nsource=/abs/in", "/abs/s.txt", "/abs/in"},
      {"garbage\r\n\r\n", "", ""},
  };
  for (const Case& c : cases) {
    const ProjectPaths paths = ReadProjectText(c.text, project, "/app", P);
    EXPECT_EQ(paths.schema, c.schema) << c.text;
    EXPECT_EQ(paths.source, c.source) << c.text;
  }
}

TEST(ProjectFile, UpdateOnlyWhenTheContentChanges) {
  struct Case {
    std::string current, expected;  // expected "=" when nothing is to be written
  };
  const std::string canonical = "schema =a.sch\r\nsource =b.txt";
  // ProjectFileUpdate returns nothing when the current text already says the same, however its
  // lines end. When a value changes, the new text keeps the current file's line end and final line
  // end. An empty file or a different key form gets the canonical text.
  const Case cases[] = {
      {"", canonical},                                           // a new file: the canonical form
      {canonical, "="},
      {"schema =a.sch\nsource =b.txt\n", "="},                   // LF and a final line end, kept
      {"schema =a.sch\r\nsource =b.txt\r\n", "="},
      {"schema =old.sch\nsource =b.txt\n", "schema =a.sch\nsource =b.txt\n"},
      {"schema =old.sch\nsource =b.txt", "schema =a.sch\nsource =b.txt"},
      {"schema =old.sch\r\nsource =b.txt\r\n", "schema =a.sch\r\nsource =b.txt\r\n"},
      {"schema=a.sch", canonical},                               // another form of the key
  };
  for (const Case& c : cases) {
    const std::optional<std::string> update = ProjectFileUpdate(c.current, canonical);
    // "=" is only a marker for "no update" and is never a valid file text.
    EXPECT_EQ(update.value_or("="), c.expected) << c.current;
  }
}

TEST(LookUpEntry, KindsAndFailures) {
  const tralvex::testing_support::TempFolder dir;
  const std::string folder = dir.path();
  const std::string file = folder + "/f.txt";
  std::ofstream(file) << "x";
  EXPECT_EQ(LookUpEntry(folder), EntryKind::Folder);
  EXPECT_EQ(LookUpEntry(file), EntryKind::File);
  EXPECT_EQ(LookUpEntry(folder + "/missing"), EntryKind::Missing);
  // A path that passes through a file counts as missing rather than raising an error.
  EXPECT_EQ(LookUpEntry(file + "/below-a-file"), EntryKind::Missing);
  // The length 8 keeps the embedded NUL in the name. Both an embedded NUL and a 5000-character
  // component raise EngineError instead of reporting Missing.
  EXPECT_THROW(LookUpEntry(folder + std::string("/f.txt\0x", 8)), tralvex::EngineError);
  EXPECT_THROW(LookUpEntry(folder + "/" + std::string(5000, 'n')), tralvex::EngineError);
}

}  // namespace
}  // namespace qelm
