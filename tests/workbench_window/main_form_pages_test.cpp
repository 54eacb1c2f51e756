// Pages and tabs, the view commands, the help view, the exception indicator
// and About.

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "workbench/main_form.h"
#include "workbench_fixture.h"

using namespace qelm;

// Each slot builds its own WorkbenchApp, so queued dialog answers, recorded messages and files
// never carry over between tests.
class MainFormPagesTest : public QObject {
  Q_OBJECT

 private slots:
  void tabsAndPagesFollowEachOther();
  void viewVariable_data();
  void viewVariable();
  void listingsGoToTheConsole();
  void helpViewOpensAndCloses();
  void helpNeedsItsFolder();
  void failuresShowTheExceptionIndicator();
  void aboutNamesBothVersions();
};

void MainFormPagesTest::tabsAndPagesFollowEachOther() {
  WorkbenchApp app;
  auto form = app.started();
  bool setByProgram = false;
  // Records tabBeingSet at every tab change, which tells a change made by the program from one
  // made by a click.
  connect(form->tabElements, &QTabWidget::currentChanged, this,
          [&] { setByProgram = form->state().tabBeingSet; });

  // SOURCE is tab 2; the flag is set during the change and cleared afterwards, and only this page
  // shows the caret boxes.
  form->gui_SetCurrentElementAndTabTo("SOURCE");
  QCOMPARE(form->tabElements->currentIndex(), 2);
  QVERIFY(setByProgram);  // so the tab's own handler left it alone
  QVERIFY(!form->state().tabBeingSet);
  QVERIFY(form->txtLines->isVisibleTo(form.get()));

  // The flag is clear here, so the tab's handler updates currentElement itself, just as it does
  // after a click.
  form->tabElements->setCurrentIndex(0);  // as the user's click does
  QVERIFY(!setByProgram);
  QCOMPARE(form->state().currentElement, std::string("CONSOLE"));
  QVERIFY(!form->cmdSetHex->isVisibleTo(form.get()));
  QVERIFY(!form->txtLines->isVisibleTo(form.get()));

  // Tab 1 is SCHEMA, the page where the hex button is shown.
  form->tabElements->setCurrentIndex(1);
  QCOMPARE(form->state().currentElement, std::string("SCHEMA"));
  QVERIFY(form->cmdSetHex->isVisibleTo(form.get()));
}

void MainFormPagesTest::viewVariable_data() {
  QTest::addColumn<bool>("answered");
  QTest::addColumn<QString>("answer");
  QTest::addColumn<bool>("engine");
  QTest::addColumn<QString>("message");
  QTest::addColumn<QString>("console");
  // A cancelled or blank answer does nothing; with no engine, a message is shown; otherwise the
  // console lists the trimmed name, and an unset variable gets an empty value.
  QTest::newRow("cancelled") << false << "" << true << "" << "";
  QTest::newRow("blank") << true << "   " << true << "" << "";
  QTest::newRow("no engine") << true << "x" << false << "Vantor is out of service." << "";
  QTest::newRow("unset name") << true << " nothing " << true << ""
                              << "\nVARIABLE \"nothing\" = \nEND OF VARIABLE \"nothing\"\n";
}

void MainFormPagesTest::viewVariable() {
  QFETCH(bool, answered);
  QFETCH(QString, answer);
  QFETCH(bool, engine);
  QFETCH(QString, message);
  QFETCH(QString, console);
  WorkbenchApp app;
  // created() gives a window without an engine, which only the "no engine" row uses.
  auto form = engine ? app.started() : app.created();
  const QString before = ConsoleText(*form);
  // The queued answer is taken by the one prompt the menu command shows.
  app.dialogs.inputs.push_back({answered, answer});
  form->findChild<QAction*>("mnuVewVariable")->trigger();
  QCOMPARE(app.dialogs.prompts, QStringList{"Enter Variable Name Please: "});
  QCOMPARE(app.dialogs.messages, message.isEmpty() ? QStringList{} : QStringList{message});
  // Only the text added after the command is compared, so the start-up output does not matter.
  QCOMPARE(ConsoleText(*form).mid(before.size()), console);
}

void MainFormPagesTest::listingsGoToTheConsole() {
  WorkbenchApp app;
  auto form = app.started();
  form->gui_SetCurrentElementAndTabTo("SCHEMA");
  const QString before = ConsoleText(*form);
  // The listing switches the page to CONSOLE and adds text there.
  form->findChild<QAction*>("mnuRunTimeHelp")->trigger();
  QCOMPARE(form->state().currentElement, std::string("CONSOLE"));
  QVERIFY(ConsoleText(*form).size() > before.size());

  WorkbenchApp idle;
  auto noEngine = idle.created();
  const QString quiet = ConsoleText(*noEngine);
  // Without an engine, these listings add nothing to the console.
  noEngine->findChild<QAction*>("mnuViewCompiledSchema")->trigger();
  noEngine->findChild<QAction*>("mnuViewCurrentDialog")->trigger();
  QCOMPARE(ConsoleText(*noEngine), quiet);
}

void MainFormPagesTest::helpViewOpensAndCloses() {
  WorkbenchApp app;
  // The help file has CRLF line ends and bytes outside ASCII, so the test can check that a save
  // leaves them unchanged.
  app.write("Examples/help/rules_help.txt", "How rules\r\nwork \xA0\xFF");
  app.write("Examples/help/blank_help.txt", " \r\n ");
  auto form = app.started();

  // A file holding only blanks and line breaks does not open the help view, and subMode stays
  // NOHELP.
  app.dialogs.files.push_back(QString::fromStdString(app.path("Examples/help/blank_help.txt")));
  form->findChild<QAction*>("mnuSubHelp")->trigger();
  QCOMPARE(form->state().subMode, std::string("NOHELP"));

  app.dialogs.files.push_back(QString::fromStdString(app.path("Examples/help/rules_help.txt")));
  form->findChild<QAction*>("mnuSubHelp")->trigger();
  QCOMPARE(form->state().subMode, std::string("HELP"));
  QVERIFY(form->txtHelp2->toPlainText().startsWith(QStringLiteral("How rules\nwork ")));
  // Go stays disabled while the help view is open.
  QVERIFY(!form->mnuGo->isEnabled());

  // Saved back byte for byte; an edit keeps the file's line ends.
  form->findChild<QAction*>("mnuSaveHelp")->trigger();
  QCOMPARE(app.read("Examples/help/rules_help.txt"), std::string("How rules\r\nwork \xA0\xFF"));
  // Return at the caret's start inserts a line break, and the save writes it as CRLF, like the
  // file's other line ends.
  QTest::keyClick(form->txtHelp2, Qt::Key_Return);
  form->findChild<QAction*>("mnuSaveHelp")->trigger();
  QCOMPARE(app.read("Examples/help/rules_help.txt"), std::string("\r\nHow rules\r\nwork \xA0\xFF"));

  // Escape closes the view, hides it and enables Go again.
  QTest::keyClick(form->txtHelp2, Qt::Key_Escape);
  QCOMPARE(form->state().subMode, std::string("NOHELP"));
  QVERIFY(form->mnuGo->isEnabled());
  QVERIFY(!form->txtHelp2->isVisibleTo(form.get()));
}

void MainFormPagesTest::helpNeedsItsFolder() {
  WorkbenchApp app;
  auto form = app.started();
  // First the folder is missing; then a file takes its name, and the second attempt reports that
  // the path is not a folder.
  QDir(app.folder()).rmdir(QStringLiteral("Examples/help"));
  form->findChild<QAction*>("mnuSubHelp")->trigger();
  app.write("Examples/help", "a file");
  form->findChild<QAction*>("mnuSubHelp")->trigger();
  const QString folder = QString::fromStdString(app.path("Examples/help"));
  QCOMPARE(app.dialogs.messages,
           (QStringList{"Folder \r\n" + folder + "\r\nwhere help files must reside does not exists.",
                        "File \r\n" + folder + "\r\nwhere help files must reside is not a folder."}));
}

void MainFormPagesTest::failuresShowTheExceptionIndicator() {
  WorkbenchApp app;
  auto form = app.started();
  form->state().currentActivity = "testing";
  const QString before = ConsoleText(*form);
  // The dialog names currentActivity, and the console gets a lower-case "exception" line followed
  // by the message and the place.
  form->reportException(tralvex::EngineError(2048, "bad thing"), "In menu Test.");
  QCOMPARE(app.dialogs.messages, QStringList{"Exception 2048 bad thing\r\nin: testing\r\nIn menu Test."});
  QCOMPARE(ConsoleText(*form).mid(before.size()), QStringLiteral("\nexception 2048\nbad thing\nIn menu Test."));
  QCOMPARE(form->state().lastExceptionNumber, 2048);
  QVERIFY(form->lbllblException->isVisibleTo(form.get()));
  // The button clears the indicator and hides itself along with the label.
  form->cmdException->click();
  QVERIFY(!form->lbllblException->isVisibleTo(form.get()));
  QVERIFY(!form->cmdException->isVisibleTo(form.get()));

  // With message boxes turned off, no dialog is added, so the count stays at one.
  form->state().messageBoxesAllowed = false;
  form->reportException(tralvex::EngineError(5, "quiet"), "x");
  QCOMPARE(app.dialogs.messages.size(), 1);
}

void MainFormPagesTest::aboutNamesBothVersions() {
  WorkbenchApp app;
  auto form = app.started();
  form->findChild<QAction*>("mnuAbout")->trigger();
  QCOMPARE(app.dialogs.messages.size(), 1);
  const QString about = app.dialogs.messages.front();
  QVERIFY(about.startsWith("Interface Version 1.0.1123\r\n"));
  // The text ends with the version that the running engine reports about itself.
  QVERIFY(about.endsWith("Dll: " + QString::fromStdString(form->engine()->MyVersion()) + "\r\n\r\n"));
}

QTEST_MAIN(MainFormPagesTest)
#include "main_form_pages_test.moc"
