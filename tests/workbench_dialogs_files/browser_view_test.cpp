/*
 * Tests the browser-view and readme commands. These commands write or find an HTML file under the
 * application folder and pass its URL to an open-document hook. The fixture replaces that hook
 * with a lambda that records each URL and returns a switchable success flag. ScriptedDialogs
 * collects the message boxes, so each test checks the file's bytes, the URLs opened and the
 * messages. TearDown sets an empty hook so that no later test calls a lambda holding this
 * fixture's pointer.
 */
#include "workbench/browser_view.h"

#include <QUrl>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "scripted_dialogs.h"
#include "workbench/escaping.h"
#include "tests/support/temp_folder.h"

namespace qelm {
namespace {

using namespace std::string_literals;

class BrowserView : public ::testing::Test {
 protected:
  void SetUp() override {
    app = tmp.path();
    // The hook records every URL, even when openWorks is false, so a failed open still appears in
    // opened.
    SetOpenDocumentHook([this](const QUrl& url) {
      opened << url;
      return openWorks;
    });
  }
  void TearDown() override { SetOpenDocumentHook({}); }
  // Reads the view file in binary mode so that NUL, CR and LF bytes come back exactly for
  // comparison.
  std::string ViewText() const {
    std::ifstream in(ViewFile(app), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

  tralvex::testing_support::TempFolder tmp;
  std::string app;
  ScriptedDialogs dialogs;
  QList<QUrl> opened;
  bool openWorks = true;
};

TEST_F(BrowserView, WritesTheUnescapedFullText) {
  // The box shows an escaped window; the element's full text is what the
  // browser gets.
  const std::string full = "<b>a\tb</b>\0\r\n"s + std::string(100, 'x');
  // ascii_Escape takes the escape string, the set and the caret by reference and may change them,
  // so each one is a named variable.
  std::string esc = "^";
  std::string set = "\t";
  std::int64_t caret = 0;
  const std::string box = ascii_Escape(full, esc, set, caret);
  // Guards the test: if escaping left the text unchanged, the file check could not tell the box
  // text from the full text.
  ASSERT_NE(box, full);
  int syncs = 0;
  // The callback unescapes the box, so the file must hold the original bytes, including the
  // embedded NUL and the 100 trailing x characters.
  cmdViewInDefaultBrowser(nullptr, app, "SOURCE", [&] {
    ++syncs;
    std::int64_t c = 0;
    return ascii_Unescape(box, esc, set, c);
  });
  EXPECT_EQ(syncs, 1);
  EXPECT_EQ(ViewText(), full);
  // The view always goes to one fixed file in the Temp folder under the application folder.
  EXPECT_EQ(ViewFile(app), app + "/Temp/View_in_Browser.htm");
  EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(QString::fromStdString(ViewFile(app)))});
  EXPECT_TRUE(dialogs.messages.isEmpty());

  // The next view replaces the file.
  cmdViewInDefaultBrowser(nullptr, app, "RESULT", [] { return "short"s; });
  // A shorter second text leaves no tail of the 100-x text, so the file is replaced rather than
  // patched.
  EXPECT_EQ(ViewText(), "short");
}

TEST_F(BrowserView, ConsoleAndEmptyPagesOnlyTellTheUser) {
  bool synced = false;
  // CONSOLE is refused before the callback runs, so synced stays false and only the message
  // appears.
  cmdViewInDefaultBrowser(nullptr, app, "CONSOLE", [&] {
    synced = true;
    return "x"s;
  });
  cmdViewInDefaultBrowser(nullptr, app, "SCHEMA", [] { return ""s; });
  EXPECT_FALSE(synced);
  EXPECT_TRUE(opened.isEmpty());
  // The Temp folder exists after both calls, even though nothing was opened.
  EXPECT_TRUE(std::filesystem::is_directory(app + "/Temp"));
  EXPECT_EQ(dialogs.messages,
            (QStringList{"Console view is not available. View Schema, Source, or Result", "Empty file"}));
}

TEST_F(BrowserView, FailureToOpenIsReported) {
  // Every open now reports failure, so the written file yields the "problems when opening" message
  // with its path.
  openWorks = false;
  cmdViewInDefaultBrowser(nullptr, app, "SCHEMA", [] { return "s"s; });
  EXPECT_EQ(dialogs.messages, QStringList{QString::fromStdString("problems when opening file \r\n" + ViewFile(app) +
                                                                 "\r\nas html-document ... ")});
}

TEST_F(BrowserView, ReadMe) {
  const std::string readme = app + "/readme_and_license.htm";
  // Three calls: with no readme, only a "Missed file" message appears and nothing is opened. With
  // the file present, it opens. With openWorks false, the open is still recorded, so opened has
  // two entries, and a capitalised "Problems" message follows.
  mnuReadMeAndLicense(nullptr, app);
  std::ofstream(readme) << "<html/>";
  mnuReadMeAndLicense(nullptr, app);
  openWorks = false;
  mnuReadMeAndLicense(nullptr, app);
  EXPECT_EQ(opened.size(), 2);
  EXPECT_EQ(opened.value(0), QUrl::fromLocalFile(QString::fromStdString(readme)));
  EXPECT_EQ(dialogs.messages,
            (QStringList{QString::fromStdString("Missed file: \r\n" + readme),
                         QString::fromStdString("Problems when opening file \r\n" + readme +
                                                "\r\nas html-document ... ")}));
}

}  // namespace
}  // namespace qelm
