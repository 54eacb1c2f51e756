// The boxes' commands of the window: the size limit, fonts, Clear Console
// and the element access the project commands use.

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QFontDatabase>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QTest>

#include "workbench/browser_view.h"
#include "workbench/main_form.h"
#include "workbench_fixture.h"

using namespace qelm;

class MainFormTextTest : public QObject {
  Q_OBJECT

 private slots:
  void sizeLimitCommand_data();
  void sizeLimitCommand();
  void boxesUseAFixedPitchFontAndFontChangesTheCurrentBox();
  void fontOkWithoutChangesKeepsTheFont();
  void clearConsoleLeavesTheFile();
  void elementsLoadThroughTheProjectInterface();
  void hexButtonKeepsTheTextWhenCancelled();
  void browserViewGetsTheUnescapedFullText();
};

void MainFormTextTest::sizeLimitCommand_data() {
  QTest::addColumn<bool>("answered");
  QTest::addColumn<QString>("answer");
  QTest::addColumn<int>("limit");
  QTest::addColumn<QString>("message");
  // Cancelling, or answering with nothing, keeps the default of 15000 and shows no message.
  QTest::newRow("cancelled") << false << "300" << 15000 << "";
  QTest::newRow("empty") << true << "" << 15000 << "";
  QTest::newRow("number") << true << "300" << 300 << "";
  // 10.5 lies halfway and goes to the even 10, which still meets the minimum of 10.
  QTest::newRow("rounded half to even") << true << "10.5" << 10 << "";
  // 9 is under the minimum of 10, so the limit stays and a message names the value.
  QTest::newRow("too small") << true << "9" << 15000 << "Size limit is less than 10: 9";
  QTest::newRow("not a number") << true << "lots" << 15000 << "Cannot interpret size limit: lots\r\n13 Type mismatch";
  // 1e12 reads as a number but does not fit the limit, so the message reports an overflow instead
  // of a type mismatch.
  QTest::newRow("overflow") << true << "1e12" << 15000 << "Cannot interpret size limit: 1e12\r\n6 Overflow";
}

void MainFormTextTest::sizeLimitCommand() {
  QFETCH(bool, answered);
  QFETCH(QString, answer);
  QFETCH(int, limit);
  QFETCH(QString, message);
  WorkbenchApp app;
  auto form = app.created();
  // One queued input answer stands in for the prompt; answered false stands for a cancelled
  // prompt.
  app.dialogs.inputs.push_back({answered, answer});
  form->findChild<QAction*>("mnuTextBoxSizeLimit")->trigger();
  QCOMPARE(app.dialogs.prompts, QStringList{"Limit (in bytes) can be input here"});
  QCOMPARE(form->buffers().sizeLimit, limit);
  // An empty message column means no dialog is expected at all.
  QCOMPARE(app.dialogs.messages, message.isEmpty() ? QStringList{} : QStringList{message});
}

void MainFormTextTest::boxesUseAFixedPitchFontAndFontChangesTheCurrentBox() {
  WorkbenchApp app;
  auto form = app.started();
  QVERIFY(QFontInfo(form->txtSchema->font()).fixedPitch());
  // The console keeps the window font while the boxes get a fixed-pitch one.
  QCOMPARE(form->txtConsole->font(), form->windowFont());

  app.dialogs.fontAccepted = true;
  app.dialogs.font = QFont(form->windowFont().family(), 21);
  // Only the current box, here SOURCE, takes the font chosen in the faked dialog; SCHEMA keeps its
  // size.
  form->gui_SetCurrentElementAndTabTo("SOURCE");
  form->mnuFont->trigger();
  QCOMPARE(form->txtSource->font().pointSize(), 21);
  QVERIFY(form->txtSchema->font().pointSize() != 21);
}

// The toolkit's own font dialog, accepted as it opens: the page's font stays
// exactly as it was (it opened on an oblique style once).
void MainFormTextTest::fontOkWithoutChangesKeepsTheFont() {
  WorkbenchApp app;
  auto form = app.started();
  form->gui_SetCurrentElementAndTabTo("SOURCE");
  const QFont before = form->txtSource->font();
  // With the fake dialogs removed, the command opens the toolkit's real font dialog.
  SetDialogs(nullptr);
  bool accepted = false;
  // The zero-delay timer fires inside the modal dialog's own event loop, so it accepts the dialog
  // as it opens.
  QTimer::singleShot(0, [&] {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      dialog->accept();
      accepted = true;
    }
  });
  form->mnuFont->trigger();
  SetDialogs(&app.dialogs);
  QVERIFY(accepted);
  const QFont after = form->txtSource->font();
  QCOMPARE(after.family(), before.family());
  QCOMPARE(after.italic(), before.italic());
  QCOMPARE(after.bold(), before.bold());
  QCOMPARE(after.pointSizeF(), before.pointSizeF());
  // QFontInfo checks the font actually resolved, which can differ from the attributes that were
  // requested.
  QCOMPARE(QFontInfo(after).italic(), QFontInfo(before).italic());
}

void MainFormTextTest::clearConsoleLeavesTheFile() {
  WorkbenchApp app;
  auto form = app.started();
  const std::string file = app.read("console.txt");
  QVERIFY(!file.empty());
  // Clear Console empties the box but leaves console.txt as it was.
  form->findChild<QAction*>("mnuClearConsole")->trigger();
  QVERIFY(form->txtConsole->toPlainText().isEmpty());
  QCOMPARE(app.read("console.txt"), file);
}

void MainFormTextTest::elementsLoadThroughTheProjectInterface() {
  WorkbenchApp app;
  auto form = app.started();
  // The window is driven through its ProjectHost interface, the same way the project commands use
  // it.
  ProjectHost& host = *form;
  host.loadElement(ProjectElement::Source, "line 1\r\nline 2");
  // CRLF line ends show as plain newlines in the box.
  QCOMPARE(form->txtSource->toPlainText(), QStringLiteral("line 1\nline 2"));
  form->txtSource->setCaret(form->txtSource->length());
  QTest::keyClicks(form->txtSource, QStringLiteral("!"));
  host.showElement(ProjectElement::Source);
  // After showElement, elementText returns the box text with the typed character and with the CRLF
  // line ends restored.
  QCOMPARE(host.elementText(ProjectElement::Source), std::string("line 1\r\nline 2!"));
  host.setElementPath(ProjectElement::Schema, "/a/s.txt");
  QCOMPARE(form->state().schemaPath, std::string("/a/s.txt"));
}

void MainFormTextTest::hexButtonKeepsTheTextWhenCancelled() {
  WorkbenchApp app;
  auto form = app.started();
  form->state().source.escapeSet = "\t";
  form->buffers().tbb_Load(*form->txtSource, "a\tb^c");
  form->gui_SetCurrentElementAndTabTo("SOURCE");
  // With tab in the escape set, the box shows a tab as ^t and doubles a literal ^, so "a\tb^c"
  // appears as "a^tb^^c".
  QCOMPARE(form->txtSource->toPlainText(), QStringLiteral("a^tb^^c"));
  form->txtSource->setCaret(3);  // after "a^t"
  // No input answer is queued, and the test treats the hex prompt as cancelled. Text, caret and
  // stored text must all stay as they were.
  form->cmdSetHex->click();
  QCOMPARE(form->txtSource->toPlainText(), QStringLiteral("a^tb^^c"));
  QCOMPARE(form->txtSource->caret(), 3);
  QCOMPARE(form->state().source.text, std::string("a\tb^c"));
  QVERIFY(form->lblEscaped->isVisibleTo(form.get()));
}

void MainFormTextTest::browserViewGetsTheUnescapedFullText() {
  WorkbenchApp app;
  auto form = app.started();
  QUrl opened;
  // The hook records the URL instead of opening it, and returning true reports success.
  SetOpenDocumentHook([&](const QUrl& url) {
    opened = url;
    return true;
  });
  form->state().result.escapeSet = "\t";
  form->buffers().sizeLimit = 30;  // a window of 6 escaped characters
  // Under the small limit the box shows only a window of the text, yet the viewer must still get
  // all of it.
  form->buffers().tbb_Load(*form->txtResult, "<b>\tbold</b>");
  form->gui_SetCurrentElementAndTabTo("RESULT");
  form->cmdViewInDefaultBrowser->click();
  // Clearing the hook right after the click keeps later code from calling into this test's
  // captured locals.
  SetOpenDocumentHook({});
  const std::string file = ViewFile(app.dir.path());
  // The file holds the stored text with the tab unescaped, not the box's escaped window.
  QCOMPARE(tralvex::read_f(file), std::string("<b>\tbold</b>"));
  QCOMPARE(opened.toLocalFile().toStdString(), file);
  QVERIFY(app.dialogs.messages.isEmpty());
}

QTEST_MAIN(MainFormTextTest)
#include "main_form_text_test.moc"
