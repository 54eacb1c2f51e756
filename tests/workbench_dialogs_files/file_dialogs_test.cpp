#include "workbench/file_dialogs.h"

#include <QFont>

#include <gtest/gtest.h>

#include <stdexcept>

#include "scripted_dialogs.h"
#include "tralvex/engine_error.h"

namespace qelm {
namespace {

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
  dialogs.fileAnswers = {"/a/b.prj", ""};
  EXPECT_EQ(dlg_SelectFileToOpen("/a/x.prj", kProjectOpenFilter, nullptr), "/a/b.prj");
  EXPECT_EQ(dlg_SelectFileToSave("/a/x.prj", kProjectSaveFilter, nullptr), "");
  EXPECT_EQ(dialogs.fileRequests, (QStringList{"/a/x.prj|Text project files (*.prj);;All Files (*)",
                                               "/a/x.prj|Text project files (*.prj);;All Files (*)"}));
}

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
    EXPECT_EQ(e.description(), "exception when selecting a file/p/x.txt ... ");
  }
}

TEST(FontDialog, OffersAndReturnsTheSixValues) {
  ScriptedDialogs dialogs;
  QFont font(QStringLiteral("Courier"), 11);
  font.setItalic(true);
  dialogs.fontOk = false;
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
