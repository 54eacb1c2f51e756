/*
 * Tests the path chooser in three layers. ParsePatternText splits a typed pattern into a folder
 * and a file pattern. StartFolder climbs to the nearest existing folder through an injected
 * lookup, so no disk is needed. The rest drives frmSelectPath itself through ScriptedDialogs. The
 * Chooser fixture builds a small tree in a temporary folder, which is also the application folder
 * given to the dialog. Open installs a script that runs the test's steps while the modal dialog is
 * shown and then calls SetValues, which opens it. Afterwards SelectionIsDone, PathSelected and
 * FileSelected report the outcome.
 */
#include "workbench/select_path_dialog.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "scripted_dialogs.h"
#include "tests/support/temp_folder.h"

namespace qelm {
namespace {

namespace fs = std::filesystem;

TEST(ParsePatternText, WindowsStyle) {
  struct Case {
    std::string text, folder, pattern;
  };
  // Blanks around the text are trimmed. An empty folder means the folder lists are left where they
  // are.
  const Case cases[] = {
      {"D:\\data\\*.txt", "D:\\data", "*.txt"},
      {"D:*.txt", "D:\\", "*.txt"},            // a drive alone means its root
      {"D:data\\*.txt", "D:\\data", "*.txt"},  // a folder right after the drive lies under its root
      {"\\data\\*.txt", "", "*.txt"},          // no drive: the lists stay
      {" *.txt ", "", "*.txt"},
      {"*", "", "*"},
  };
  for (const Case& c : cases) {
    const PatternRequest r = ParsePatternText(c.text, PathStyle::Windows);
    EXPECT_EQ(r.folder, c.folder) << c.text;
    EXPECT_EQ(r.pattern, c.pattern) << c.text;
  }
}

TEST(ParsePatternText, PosixStyle) {
  struct Case {
    std::string text, folder, pattern;
  };
  // In POSIX style only an absolute folder part moves the lists; a relative one gives an empty
  // folder.
  const Case cases[] = {
      {"/tmp/x/*.txt", "/tmp/x", "*.txt"},
      {"/*.txt", "/", "*.txt"},
      {"sub/*.txt", "", "*.txt"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    const PatternRequest r = ParsePatternText(c.text, PathStyle::Posix);
    EXPECT_EQ(r.folder, c.folder) << c.text;
    EXPECT_EQ(r.pattern, c.pattern) << c.text;
  }
}

TEST(StartFolder, ClimbsToNearestExistingFolder) {
  const std::set<std::string> folders = {"C:\\work", "/work"};
  const std::set<std::string> files = {"C:\\work\\a.txt"};
  auto lookUp = [&](const std::string& name) {
    if (folders.count(name)) return EntryKind::Folder;
    return files.count(name) ? EntryKind::File : EntryKind::Missing;
  };
  const PathStyle W = PathStyle::Windows;
  // A file gives its folder and a folder gives itself. Missing parts are climbed one at a time:
  // C:\work\gone\deeper\x.txt ends at C:\work.
  EXPECT_EQ(StartFolder("C:\\work\\a.txt", W, lookUp), "C:\\work");
  EXPECT_EQ(StartFolder("C:\\work", W, lookUp), "C:\\work");
  EXPECT_EQ(StartFolder("C:\\work\\gone\\deeper\\x.txt", W, lookUp), "C:\\work");
  // The Windows climb ends at the drive without a trailing backslash, and the POSIX climb ends at
  // "/".
  EXPECT_EQ(StartFolder("C:\\gone\\x.txt", W, lookUp), "C:");  // stops at the bare drive
  EXPECT_EQ(StartFolder("/work/gone/x", PathStyle::Posix, lookUp), "/work");
  EXPECT_EQ(StartFolder("/nothing/at/all", PathStyle::Posix, lookUp), "/");
}

// A folder d with a.txt, b.txt, c.prj and the subfolders sub1 (s.txt) and
// sub2 (t.txt, u.dat); the application folder is the temporary folder.
class Chooser : public ::testing::Test {
 protected:
  void SetUp() override {
    root = tmp.path();
    d = root + "/d";
    // Each parent folder is created first so that the file can be written into it.
    for (const char* name : {"a.txt", "b.txt", "c.prj", "sub1/s.txt", "sub2/t.txt", "sub2/u.dat"}) {
      fs::create_directories(fs::path(d + "/" + name).parent_path());
      std::ofstream(d + "/" + name) << "x";
    }
  }
  // Opens the chooser and runs steps while it is shown.
  void Open(const std::string& start, const std::string& pattern, const std::function<void(frmSelectPath&)>& steps) {
    // The script runs only inside SetValues, so the steps referenced here are still alive when it
    // is called.
    dialogs.script = [&](QDialog* dialog) {
      auto* chooser = dynamic_cast<frmSelectPath*>(dialog);
      steps(*chooser);
      return chooser->result();
    };
    dialog.SetValues(start, pattern);
  }
  static QStringList Files(const frmSelectPath& c) {
    QStringList out;
    for (int i = 0; i < c.File1->count(); ++i) out << c.File1->item(i)->text();
    return out;
  }
  static QString Selected(const frmSelectPath& c) {
    const auto items = c.File1->selectedItems();
    return items.isEmpty() ? QString() : items.first()->text();
  }

  tralvex::testing_support::TempFolder tmp;
  std::string root, d;
  ScriptedDialogs dialogs;
  // Declared after tmp, so tmp is built first and its path is ready when the dialog is
  // constructed.
  frmSelectPath dialog{tmp.path()};
};

TEST_F(Chooser, ExistingFileOpensOnItsFolderAndRefreshNarrows) {
  Open(d + "/a.txt", "", [&](frmSelectPath& c) {
    EXPECT_EQ(c.folder(), d);
    // With an empty pattern only files are listed; the subfolders sub1 and sub2 are not.
    EXPECT_EQ(Files(c), (QStringList{"a.txt", "b.txt", "c.prj"}));
    // Refresh puts the start file's name into the pattern box and narrows the list to it.
    c.cmdRefresh->click();
    EXPECT_EQ(c.txtPattern->text(), "a.txt");
    EXPECT_EQ(Files(c), QStringList{"a.txt"});
    c.cmdCancel->click();
  });
  // Cancel leaves no selection; execCount shows that SetValues ran the dialog once.
  EXPECT_FALSE(dialog.SelectionIsDone());
  EXPECT_EQ(dialogs.execCount, 1);
}

TEST_F(Chooser, MissingStartOpensOnNearestParent) {
  Open(d + "/gone/deeper/x.txt", "", [&](frmSelectPath& c) { EXPECT_EQ(c.folder(), d); });
  // A relative start is read from the application folder (the temporary folder).
  Open("d/sub1", "", [&](frmSelectPath& c) { EXPECT_EQ(c.folder(), d + "/sub1"); });  // from the application folder
}

TEST_F(Chooser, ApplyWithoutFileReturnsFolder) {
  // Applying with no file selected gives the folder and an empty file name.
  Open(d, "", [&](frmSelectPath& c) { c.cmdEnd->click(); });
  EXPECT_TRUE(dialog.SelectionIsDone());
  EXPECT_EQ(dialog.PathSelected(), d);
  EXPECT_EQ(dialog.FileSelected(), "");
}

TEST_F(Chooser, DoubleClickOnFileApplies) {
  Open(d, "*.prj", [&](frmSelectPath& c) {
    ASSERT_EQ(Files(c), QStringList{"c.prj"});
    QListWidgetItem* item = c.File1->item(0);
    c.File1->setCurrentItem(item);
    emit c.File1->itemDoubleClicked(item);
  });
  EXPECT_TRUE(dialog.SelectionIsDone());
  EXPECT_EQ(dialog.PathSelected(), d);
  EXPECT_EQ(dialog.FileSelected(), "c.prj");
}

TEST_F(Chooser, DoubleClickInPatternBoxApplies) {
  Open(d, "*.prj", [&](frmSelectPath& c) {
    // Return selects the only matching file, and the double-click in the box then applies it.
    QTest::keyClick(c.txtPattern, Qt::Key_Return);  // the only file becomes the selected one
    QTest::mouseDClick(c.txtPattern, Qt::LeftButton);
  });
  EXPECT_TRUE(dialog.SelectionIsDone());
  EXPECT_EQ(dialog.FileSelected(), "c.prj");
}

TEST_F(Chooser, TypedFolderMovesListsAndPickedFolderKeepsPattern) {
  Open(d, "", [&](frmSelectPath& c) {
    c.txtPattern->setText(QString::fromStdString(d + "/sub2/*.dat"));
    // A full path typed in the box moves to its folder and keeps only the last part as the
    // pattern.
    EXPECT_EQ(c.folder(), d + "/sub2");
    EXPECT_EQ(Files(c), QStringList{"u.dat"});
    // Moving to another folder keeps the pattern, and sub1 holds no .dat file.
    c.openFolder(d + "/sub1");
    EXPECT_EQ(c.txtPattern->text(), "*.dat");
    EXPECT_TRUE(Files(c).isEmpty());
    // The folder list offers the parent chain and the subfolders.
    QListWidgetItem* parent = nullptr;
    for (int i = 0; i < c.Dir1->count(); ++i) {
      // Folder entries carry the full path in UserRole; the shown text may be indented, hence the
      // trim.
      if (c.Dir1->item(i)->data(Qt::UserRole).toString().toStdString() == d) parent = c.Dir1->item(i);
    }
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->text().trimmed(), "d");
    emit c.Dir1->itemActivated(parent);
    EXPECT_EQ(c.folder(), d);
  });
}

TEST_F(Chooser, PatternsListFiles) {
  Open(d, "", [&](frmSelectPath& c) {
    struct Case {
      QString typed;
      QStringList files;
    };
    const QStringList all{"a.txt", "b.txt", "c.prj"};
    // "", "*" and "*.*" list every file; ";" joins several patterns; a plain name matches only
    // itself.
    for (const Case& k : {Case{"*", all}, Case{"", all}, Case{"*.*", all}, Case{"*.prj", {"c.prj"}},
                          Case{"*.txt;*.prj", all}, Case{"b.txt", {"b.txt"}}}) {
      c.txtPattern->setText(k.typed);
      EXPECT_EQ(Files(c), k.files) << k.typed.toStdString();
    }
  });
}

TEST_F(Chooser, UnreachableFolderChangesNothing) {
  Open(d, "*.prj", [&](frmSelectPath& c) {
    // An unreachable folder leaves both the folder and the list as they were.
    c.txtPattern->setText(QString::fromStdString(d + "/nope/*.txt"));
    EXPECT_EQ(c.folder(), d);
    EXPECT_EQ(Files(c), QStringList{"c.prj"});
    c.txtPattern->setText(QStringLiteral("*.txt"));
    EXPECT_EQ(Files(c), (QStringList{"a.txt", "b.txt"}));
  });
}

TEST_F(Chooser, EnterSelectsTheOnlyFile) {
  Open(d, "", [&](frmSelectPath& c) {
    c.txtPattern->setText(QStringLiteral("*.txt"));
    QTest::keyClick(c.txtPattern, Qt::Key_Return);
    // Return selects nothing while several files match.
    EXPECT_EQ(Selected(c), QString());
    EXPECT_NE(c.result(), QDialog::Accepted);  // Enter never closes the chooser
    c.txtPattern->setText(QStringLiteral("*.prj"));
    QTest::keyClick(c.txtPattern, Qt::Key_Return);
    EXPECT_EQ(Selected(c), "c.prj");
  });
  EXPECT_FALSE(dialog.SelectionIsDone());
}

TEST_F(Chooser, DrivesIncludeTheRoot) {
  Open(d, "", [&](frmSelectPath& c) {
    const int rootIndex = c.Drive1->findText(QStringLiteral("/"));
    ASSERT_GE(rootIndex, 0);
    // Choosing the "/" entry opens the root and keeps the combo box on that entry.
    c.chooseDrive(rootIndex);
    EXPECT_EQ(c.folder(), "/");
    EXPECT_EQ(c.Drive1->currentIndex(), rootIndex);
  });
}

TEST_F(Chooser, ValuesStayReadableUntilNextOpen) {
  Open(d, "", [&](frmSelectPath& c) { c.cmdEnd->click(); });
  // A cancelled open clears SelectionIsDone but leaves PathSelected at the folder from the earlier
  // apply.
  Open(d + "/sub1", "", [&](frmSelectPath& c) { c.cmdCancel->click(); });
  EXPECT_FALSE(dialog.SelectionIsDone());
  EXPECT_EQ(dialog.PathSelected(), d);
}

}  // namespace
}  // namespace qelm
