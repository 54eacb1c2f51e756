/*
 * Tests the file and font dialog wrappers. ToolkitFilter turns name|patterns pairs into the
 * toolkit's "Name (patterns)" filter form. The file wrappers pass the start path and translated
 * filter to the dialog service, return its answer, and turn any exception from it into engine
 * error 2048. One test opens the toolkit's own dialog and measures its columns. The font wrapper
 * offers a font and copies the chosen one back only when the user accepts.
 */
#include "workbench/file_dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFont>
#include <QHeaderView>
#include <QSettings>
#include <QStandardItemModel>
#include <QThread>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <vector>

#include "scripted_dialogs.h"
#include "tralvex/engine_error.h"
#include "tests/support/temp_folder.h"
#include "workbench/dialog_service.h"

namespace qelm {
namespace {

// Semicolons between patterns become spaces, as in "Texts|*.txt;*.prj" → "Texts (*.txt *.prj)". A
// bare pattern with no name is used as its own label.
TEST(ToolkitFilter, TranslatesPairs) {
  EXPECT_EQ(ToolkitFilter(kProjectOpenFilter), "Text project files (*.prj);;All Files (*)");
  EXPECT_EQ(ToolkitFilter(kProjectSaveFilter), "Text project files (*.prj);;All Files (*)");
  EXPECT_EQ(ToolkitFilter(kSchemaFilter), "Schema files (*)");
  EXPECT_EQ(ToolkitFilter(kHelpFilter), "Text help files (*_help.txt)");
  EXPECT_EQ(ToolkitFilter("Texts|*.txt;*.prj"), "Texts (*.txt *.prj)");
  EXPECT_EQ(ToolkitFilter("*.txt"), "*.txt (*.txt)");
}

TEST(FileDialogs, ChosenNameOrEmptyOnCancel) {
  ScriptedDialogs dialogs;
  // Answers are given out in order; the empty second answer makes the save wrapper return an empty
  // name.
  dialogs.fileAnswers = {"/a/b.prj", ""};
  EXPECT_EQ(dlg_SelectFileToOpen("/a/x.prj", kProjectOpenFilter, nullptr), "/a/b.prj");
  EXPECT_EQ(dlg_SelectFileToSave("/a/x.prj", kProjectSaveFilter, nullptr), "");
  // Each request is recorded as start path|translated filter, one entry per dialog shown.
  EXPECT_EQ(dialogs.fileRequests, (QStringList{"/a/x.prj|Text project files (*.prj);;All Files (*)",
                                               "/a/x.prj|Text project files (*.prj);;All Files (*)"}));
}

// Both file calls throw, so the wrappers' exception-to-EngineError path can be checked for open
// and for save.
class FailingDialogs : public ScriptedDialogs {
 public:
  QString openFileName(QWidget*, const QString&, const QString&, const QString&) override {
    throw std::runtime_error("broken");
  }
  QString saveFileName(QWidget*, const QString&, const QString&, const QString&) override {
    throw std::runtime_error("broken");
  }
};

TEST(FileDialogs, FailingDialogRaises2048) {
  FailingDialogs dialogs;
  try {
    dlg_SelectFileToOpen("x", kSchemaFilter, nullptr);
    FAIL() << "no error";
  } catch (const tralvex::EngineError& e) {
    EXPECT_EQ(e.number(), 2048);
    EXPECT_EQ(e.description(), "exception when selecting a file to open ... ");
  }
  try {
    dlg_SelectFileToSave("/p/x.txt", kSchemaFilter, nullptr);
    FAIL() << "no error";
  } catch (const tralvex::EngineError& e) {
    EXPECT_EQ(e.number(), 2048);
    // The save message puts the start path right after "a file" with no space between them, as
    // this expected text shows.
    EXPECT_EQ(e.description(), "exception when selecting a file/p/x.txt ... ");
  }
}

// The toolkit's own open dialog on a folder with a file: every column but
// the name is as wide as its texts need, whatever widths the toolkit
// remembered (they were cut, with half the list empty).
TEST(FileDialogs, DetailedListShowsTheColumnsWhole) {
  tralvex::testing_support::TempFolder dir;
  std::ofstream(dir / "about_help.txt") << "help";
  // The toolkit remembers the columns of its file dialogs for the user: here
  // they were left narrow.
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(dir.path()));
  {
    // A header over a one-row, four-column model is narrowed to 20 pixels per section. Its saved
    // state is stored under the key the toolkit's file dialog reads, so the dialog starts from
    // narrow remembered columns. This goes to a settings path inside the temporary folder.
    QStandardItemModel columns(1, 4);
    QHeaderView narrow(Qt::Horizontal);
    narrow.setModel(&columns);
    for (int column = 0; column < 4; ++column) narrow.resizeSection(column, 20);
    QSettings(QSettings::UserScope, QStringLiteral("QtProject"))
        .setValue(QStringLiteral("FileDialog/treeViewHeader"), narrow.saveState());
  }
  // With no scripted service set, dlg_SelectFileToOpen shows the toolkit's own dialog.
  SetDialogs(nullptr);
  std::vector<int> cut;
  int rows = 0;
  // The zero-delay timer fires from inside the modal dialog's event loop, so the checks run while
  // the dialog is open; reject then ends it.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return;
    auto* list = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    // The folder is listed in the background.
    for (int i = 0; i < 300 && list->model()->rowCount(list->rootIndex()) == 0; ++i) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      QThread::msleep(10);
    }
    // Then runs 30 more rounds of events before measuring, so the dialog has time to lay out the
    // listed row.
    for (int i = 0; i < 30; ++i) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      QThread::msleep(10);
    }
    rows = list->model()->rowCount(list->rootIndex());
    // Column 0, the name, is skipped. Each other column needs at least its header's size hint and
    // the width of its widest cell text in the list's font.
    for (int column = 1; column < list->header()->count(); ++column) {
      int needed = list->header()->sectionSizeHint(column);
      for (int row = 0; row < rows; ++row) {
        const QString text = list->model()->index(row, column, list->rootIndex()).data().toString();
        needed = std::max(needed, list->fontMetrics().horizontalAdvance(text));
      }
      if (list->header()->sectionSize(column) < needed) cut.push_back(column);
    }
    dialog->reject();
  });
  // The dialog is rejected, so the returned name is not checked.
  dlg_SelectFileToOpen(dir / "about_help.txt", kHelpFilter, nullptr);
  // One row shows that the listing finished, so an empty list of cut columns means something.
  EXPECT_EQ(rows, 1);
  EXPECT_TRUE(cut.empty()) << "cut columns: " << cut.size() << ", first " << (cut.empty() ? -1 : cut[0]);
}

TEST(FontDialog, OffersAndReturnsTheSixValues) {
  ScriptedDialogs dialogs;
  QFont font(QStringLiteral("Courier"), 11);
  font.setItalic(true);
  dialogs.fontOk = false;
  // A rejected dialog returns false and leaves the passed font as it was, still italic. The
  // offered font carries its family, size and italic flag.
  EXPECT_FALSE(dlg_SelectFont(font, nullptr));
  EXPECT_EQ(dialogs.fontOffered.family(), font.family());
  EXPECT_EQ(dialogs.fontOffered.pointSizeF(), 11);
  EXPECT_TRUE(dialogs.fontOffered.italic());
  EXPECT_TRUE(font.italic());

  dialogs.fontOk = true;
  dialogs.fontAnswer = QFont(QStringLiteral("Sans"), 14);
  dialogs.fontAnswer.setBold(true);
  dialogs.fontAnswer.setUnderline(true);
  dialogs.fontAnswer.setStrikeOut(true);
  // On acceptance, family, size, bold, italic, underline and strike-out are copied back. Italic
  // becomes false because the answer font is not italic.
  EXPECT_TRUE(dlg_SelectFont(font, nullptr));
  EXPECT_EQ(font.family(), dialogs.fontAnswer.family());
  EXPECT_EQ(font.pointSizeF(), 14);
  EXPECT_TRUE(font.bold());
  EXPECT_FALSE(font.italic());
  EXPECT_TRUE(font.underline());
  EXPECT_TRUE(font.strikeOut());
}

}  // namespace
}  // namespace qelm
