#include "common/paths.h"

#include <gtest/gtest.h>

namespace tralvex {
namespace {

constexpr PathStyle W = PathStyle::Windows;
constexpr PathStyle P = PathStyle::Posix;
const std::string kCrLf = "\r\n";

TEST(Paths, SplitPath) {
  struct Case { PathStyle style; const char* path; const char* head; const char* tail; };
  const Case cases[] = {
      {W, "", "", ""},
      {W, "C:\\proj\\src", "C:\\proj", "src"},
      {W, "C:x", "C:", "x"},
      {W, "name", "", "name"},
      {W, "C:\\a\\", "C:\\a", ""},
      {W, "C:\\x", "C:", "x"},
      {P, "", "", ""},
      {P, "/proj/src", "/proj", "src"},
      {P, "C:x", "", "C:x"},
      {P, "name", "", "name"},
      {P, "/x", "/", "x"},
      {P, "a\\b", "", "a\\b"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SplitPath(c.path, c.style), std::make_pair(std::string(c.head), std::string(c.tail))) << c.path;
  }
}

TEST(Paths, SplitNameExtLooksAtTheLastElementOnly) {
  struct Case { PathStyle style; const char* name; const char* base; const char* ext; };
  const Case cases[] = {
      {W, ".profile", "", "profile"},      {W, "a.b.c", "a.b", "c"},       {W, "noext", "noext", ""},
      {W, "C:\\d.x\\file", "file", ""},    {W, "C:\\d\\b.txt", "b", "txt"}, {W, "a.", "a", ""},
      {P, "/d.x/file", "file", ""},        {P, "/d/b.txt", "b", "txt"},     {P, ".profile", "", "profile"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SplitNameExt(c.name, c.style), std::make_pair(std::string(c.base), std::string(c.ext))) << c.name;
  }
}

TEST(Paths, JoinsAndFolderWithSlash) {
  EXPECT_EQ(JoinPath("", "x", W), "");
  EXPECT_EQ(JoinPath("C:\\a", "", W), "C:\\a");
  EXPECT_EQ(JoinPath("C:\\a", "b", W), "C:\\a\\b");
  EXPECT_EQ(ConcatPath("", "RESULT_FILES", W), "\\RESULT_FILES");
  EXPECT_EQ(FolderWithSlash("", "s", W), "");
  EXPECT_EQ(FolderWithSlash("C:\\a", "", W), "C:\\a\\");
  EXPECT_EQ(FolderWithSlash("C:\\a", "s\\t", W), "C:\\a\\s\\t\\");
  // POSIX: an empty folder is the working directory; the root is not doubled.
  EXPECT_EQ(JoinPath("", "x", P), "x");
  EXPECT_EQ(JoinPath("/a", "b", P), "/a/b");
  EXPECT_EQ(JoinPath("/", "b", P), "/b");
  EXPECT_EQ(ConcatPath("", "RESULT_FILES", P), "RESULT_FILES");
  EXPECT_EQ(ConcatPath("/", "RESULT_FILES", P), "/RESULT_FILES");
  EXPECT_EQ(FolderWithSlash("", "s", P), "s/");
  EXPECT_EQ(FolderWithSlash("", "", P), "");
  EXPECT_EQ(FolderWithSlash("/", "", P), "/");
  EXPECT_EQ(FolderWithSlash("/a", "s/t", P), "/a/s/t/");
  EXPECT_EQ(JoinNameExt("b", "htm"), "b.htm");
  EXPECT_EQ(JoinNameExt("b", ""), "b");
}

TEST(Paths, FolderOfAndAbsoluteness) {
  EXPECT_EQ(FolderOf("C:\\a\\b", W), "C:\\a");
  EXPECT_EQ(FolderOf("C:b", W), "C:");
  EXPECT_EQ(FolderOf("b", W), "");
  EXPECT_EQ(FolderOf("/a/b", P), "/a");
  EXPECT_EQ(FolderOf("/a", P), "/");
  EXPECT_EQ(FolderOf("C:b", P), "");
  EXPECT_TRUE(IsAbsolutePath("C:\\a", W));
  EXPECT_TRUE(IsAbsolutePath("C:", W));
  EXPECT_FALSE(IsAbsolutePath("\\a", W));
  EXPECT_TRUE(IsAbsolutePath("/a", P));
  EXPECT_FALSE(IsAbsolutePath("C:\\a", P));
  EXPECT_EQ(NativeRelative("sub\\f.txt", P), "sub/f.txt");
  EXPECT_EQ(NativeRelative("sub\\f.txt", W), "sub\\f.txt");
}

TEST(Paths, CompressPath) {
  struct Case { PathStyle style; const char* path; const char* compressed; };
  const Case cases[] = {
      {W, "C:\\a\\b\\..\\c", "C:\\a\\c"},
      {W, "C:\\a\\b\\..\\c\\..\\d", "C:\\a\\d"},
      {W, "C:\\a\\b\\..", "C:\\a"},
      {W, "C:\\..", ""},
      {W, "C:\\..\\x", ""},
      {W, "C:\\a\\..\\..\\b", ""},
      {W, "C:\\a\\b", "C:\\a\\b"},
      // "." and doubled separators are what the file system sees through.
      {W, "C:\\a\\R\\.\\..\\x", "C:\\a\\x"},
      {W, "C:\\a\\R\\\\..\\x", "C:\\a\\x"},
      {P, "/a/b/../c/../d", "/a/d"},
      {P, "/a/b/..", "/a"},
      {P, "/a/..", "/"},
      {P, "/..", ""},
      {P, "/../etc", ""},
      {P, "/a/R/./../x", "/a/x"},
      {P, "/a//R/.", "/a/R"},
  };
  for (const Case& c : cases) EXPECT_EQ(CompressPath(c.path, c.style), c.compressed) << c.path;
}

TEST(Paths, RelativePath) {
  struct Case { PathStyle style; const char* base; const char* target; const char* relative; };
  const Case cases[] = {
      {W, "C:\\proj\\x.prj", "C:\\proj\\src\\a.txt", "src\\a.txt"},
      {W, "C:\\proj\\x.prj", "D:\\data\\a.txt", "D:\\data\\a.txt"},
      {W, "C:\\proj\\sub\\x.prj", "C:\\proj\\other\\a.txt", "..\\other\\a.txt"},
      {W, "C:\\proj\\src2\\x", "C:\\proj\\src\\a", "..\\src\\a"},
      {W, "c:\\PROJ\\x.prj", "C:\\proj\\src\\a.txt", "src\\a.txt"},
      {W, "proj\\x.prj", "proj\\a.txt", "proj\\a.txt"},
      {P, "/proj/x.prj", "/proj/src/a.txt", "src/a.txt"},
      {P, "/proj/sub/x.prj", "/proj/other/a.txt", "../other/a.txt"},
      {P, "/proj/src2/x", "/proj/src/a", "../src/a"},
      {P, "/PROJ/x.prj", "/proj/a.txt", "../proj/a.txt"},
      {P, "/proj/x.prj", "rel/a.txt", "rel/a.txt"},
  };
  for (const Case& c : cases) EXPECT_EQ(RelativePath(c.base, c.target, c.style), c.relative) << c.target;
}

TEST(Paths, InsideFolderAcceptsOnlyPathsBelowTheRoot) {
  struct Case { PathStyle style; const char* root; const char* path; bool inside; };
  const Case cases[] = {
      {W, "C:\\a\\R", "C:\\a\\R\\sub\\f.txt", true},
      {W, "C:\\a\\R", "C:\\a\\R\\f.txt", true},
      {W, "C:\\a\\R", "c:\\A\\r\\f.txt", true},
      {W, "C:\\a\\R\\", "C:\\a\\R\\f.txt", true},
      {W, "C:\\a\\R", "C:\\a\\R", false},
      {W, "C:\\a\\R", "C:\\a\\R2\\f.txt", false},
      {W, "C:\\a\\R", "D:\\a\\R\\f.txt", false},
      {W, "C:\\a\\R", "C:\\a\\R\\..\\x", false},
      {W, "C:\\a\\R", "C:\\a\\R\\.\\..\\x", false},
      {W, "C:\\a\\R", "C:\\a\\R\\sub\\..\\f", true},
      {W, "C:\\a\\x\\..\\R", "C:\\a\\R\\f", true},
      {P, "/a/R", "/a/R/sub/f.txt", true},
      {P, "/a/R", "/a/R", false},
      {P, "/a/R", "/a/R2/f.txt", false},
      {P, "/a/R", "/a/r/f.txt", false},
      {P, "/a/R", "/a/R/../x", false},
      {P, "/a/R", "/a/R//../x", false},
      {P, "/", "/a", true},
  };
  for (const Case& c : cases) EXPECT_EQ(InsideFolder(c.root, c.path, c.style).empty(), c.inside) << c.path;
}

TEST(Paths, InsideFolderRefusalTexts) {
  EXPECT_EQ(InsideFolder("C:\\a\\R", "C:\\a\\R2\\f", W),
            "Attempt to work with unit C:\\a\\R2\\f" + kCrLf + "outside of folder" + kCrLf + "C:\\a\\R");
  EXPECT_EQ(InsideFolder("C:\\a\\R", "C:\\..", W), "Exceptions when compressing name: " + kCrLf + "C:\\..");
  EXPECT_EQ(InsideFolder("C:\\a\\R", "rel\\f", W),
            "Missed \":\\\" in scope name(s):" + kCrLf + "C:\\a\\R or in " + kCrLf + "rel\\f");
  EXPECT_EQ(InsideFolder("", "/a/f", P), "Missed \"/\" in scope name(s):" + kCrLf + " or in " + kCrLf + "/a/f");
}

}  // namespace
}  // namespace tralvex
