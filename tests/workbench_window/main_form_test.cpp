// Start-up, the timers and the end of the program.

#include "workbench/main_form.h"

#include <QAction>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include "workbench_fixture.h"

using namespace qelm;

class MainFormTest : public QObject {
  Q_OBJECT

 private slots:
  void startUpNeedsTheExamplesFolder_data();
  void startUpNeedsTheExamplesFolder();
  void startUpPreparesConsoleAndHelp();
  void firstTickLoadsTheProjectAndStartsAnEngine();
  void commandLineRunsGoOnceAndEnds();
  void closingWhileIdleEndsAtTheNextTick();
  void closingDuringARunEndsWhenTheRunReturns();
  void exitWaitsForARunAtMostOneSecond();
};

void MainFormTest::startUpNeedsTheExamplesFolder_data() {
  QTest::addColumn<QString>("setup");
  QTest::addColumn<QString>("expected");  // with {app} and {examples} folders
  // Each expected text holds {app} and {examples} placeholders, which the test fills with the
  // fixture's folder.
  const QString notice = "Necessary folder \r\n... {examples}\r\nis missed or not yet installed.\r\n";
  QTest::newRow("missing") << "" << notice + "\r\nRestore it in application folder,\r\n{app}.";
  QTest::newRow("archive beside") << "archive"
                                  << "Extract Examples_Self_Extracting_Archive.exe?\r\n\r\n" + notice +
                                         "qelm must be restarted after extraction.";
  QTest::newRow("a file") << "file"
                          << "File \"Examples\" must be a folder,\r\nbut it is a file.\r\n"
                             "This folder \"Examples\" must be put in application folder\r\n{app}\r\n"
                             "after qelm installation. ";
}

void MainFormTest::startUpNeedsTheExamplesFolder() {
  QFETCH(QString, setup);
  QFETCH(QString, expected);
  WorkbenchApp app(false);
  // The archive row puts a file of that name beside the program; the file row puts a plain file
  // where the Examples folder belongs.
  if (setup == "archive") app.write("Examples_Self_Extracting_Archive.exe", "archive");
  if (setup == "file") app.write("Examples", "not a folder");
  auto form = app.created();
  // Every row expects the program to end during creation with exit code 1, one message, and Timer2
  // never started.
  QVERIFY(form->programEnded());
  QCOMPARE(form->exitCode(), 1);
  // replace works in place and returns the string, so one chain fills both placeholders.
  expected.replace("{examples}", app.folder() + "/Examples").replace("{app}", app.folder());
  QCOMPARE(app.dialogs.messages, QStringList{expected});
  QVERIFY(!form->Timer2->isActive());
}

void MainFormTest::startUpPreparesConsoleAndHelp() {
  WorkbenchApp app;
  app.write("console.txt", "old run");
  app.write("Examples/help/help_about_help.txt", "About help");
  auto form = app.created();
  QVERIFY(!form->programEnded());
  // A console.txt left from an earlier run is removed when the window is created.
  QVERIFY(!tralvex::PathExists(app.path("console.txt")));
  QCOMPARE(form->txtHelp2->toPlainText(), QStringLiteral("About help"));
  QCOMPARE(form->state().helpFile, app.path("Examples/help/help_about_help.txt"));
  QCOMPARE(form->state().currentElement, std::string("CONSOLE"));
  // Before the first tick, Timer2 runs every 100 ms, Timer1 is still off and no engine exists.
  QCOMPARE(form->Timer2->interval(), 100);
  QVERIFY(form->Timer2->isActive());
  QVERIFY(!form->Timer1->isActive());
  QVERIFY(form->engine() == nullptr);
  QCOMPARE(form->tabElements->tabText(3), QStringLiteral("RESULT"));

  // A second fixture without the help file leaves helpFile empty.
  WorkbenchApp noHelp;
  QCOMPARE(noHelp.created()->state().helpFile, std::string());
}

void MainFormTest::firstTickLoadsTheProjectAndStartsAnEngine() {
  WorkbenchApp app;
  auto form = app.started();
  const WorkbenchState& st = form->state();
  // After start-up the window is initialised in EDIT and NOHELP, an engine exists and Timer1 runs.
  QVERIFY(st.initialised);
  QVERIFY(!st.commandLineMode);
  QCOMPARE(st.mode, std::string("EDIT"));
  QCOMPARE(st.subMode, std::string("NOHELP"));
  QVERIFY(form->engine() != nullptr);
  QVERIFY(form->Timer1->isActive());
  QString console = ConsoleText(*form);
  QVERIFY(console.contains("Preferences Text: "));
  QVERIFY(console.indexOf("Preferences Text: ") < console.indexOf("Resetting compiler ... "));
  // console.txt mirrors the box with CRLF line ends. replace changes console in place, so this
  // check comes last.
  QCOMPARE(app.read("console.txt"), console.replace("\n", "\r\n").toStdString());
}

// Started with a schema and a source: "&Go" runs once from Timer1, then the
// program ends; no preferences are read and the run commands stay off.
void MainFormTest::commandLineRunsGoOnceAndEnds() {
  WorkbenchApp app;
  app.write("schema.txt", kParenSchema);
  app.write("source.txt", "a (b) c");
  // The source is given as a bare name; the sourcePath check expects it resolved inside the
  // fixture folder.
  auto form = app.created({QString::fromStdString(app.path("schema.txt")), "source.txt"});
  // Initialisation is waited for here rather than checked at once.
  QTRY_VERIFY_WITH_TIMEOUT(form->state().initialised, 2000);
  QVERIFY(form->state().commandLineMode);
  QCOMPARE(form->state().sourcePath, app.path("source.txt"));
  QVERIFY(!form->mnuGo->isEnabled());
  QVERIFY(!form->mnuControl->menuAction()->isEnabled());
  QVERIFY(!form->fraControl->isEnabled());
  // endedWith holds -1 until the program ends; after the single Go it must end with 0.
  QTRY_COMPARE_WITH_TIMEOUT(app.endedWith, 0, 5000);
  QCOMPARE(app.read("RESULT_FILES/source.txt"), std::string("a[*]c"));
  QVERIFY(!ConsoleText(*form).contains("Preferences Text: "));
  // The engine is released once the program has ended.
  QVERIFY(form->engine() == nullptr);
}

void MainFormTest::closingWhileIdleEndsAtTheNextTick() {
  WorkbenchApp app;
  auto form = app.started();
  // Closing while idle only records the request; the end comes at the next Timer2 tick, which the
  // test calls directly.
  form->close();
  QVERIFY(form->state().exitRequested);
  QCOMPARE(app.endedWith, -1);
  form->Timer2_Timer();
  QCOMPARE(app.endedWith, 0);
  QVERIFY(form->engine() == nullptr);
}

void MainFormTest::closingDuringARunEndsWhenTheRunReturns() {
  WorkbenchApp app;
  app.write("schema.txt", kParenSchema);
  auto form = app.started();
  form->state().schemaPath = app.path("schema.txt");
  form->mnuSuspend->trigger();  // the run waits at its first step
  // The close fires from the event loop while Go is blocked in the waiting run. Go must still
  // return and leave the mode at EDIT before the program ends.
  QTimer::singleShot(50, form.get(), [&] { form->close(); });
  form->mnuGo->trigger();
  QCOMPARE(form->state().mode, std::string("EDIT"));
  QTRY_COMPARE_WITH_TIMEOUT(app.endedWith, 0, 1000);
}

void MainFormTest::exitWaitsForARunAtMostOneSecond() {
  WorkbenchApp app;
  auto form = app.started();
  // Stopping Timer2 means only the direct calls below tick.
  form->Timer2->stop();
  // A PROCESSING mode makes the exit wait for the run, so the first tick does not end the program.
  form->mode_Set("PROCESSING", "");
  form->app_RequestExit();
  form->Timer2_Timer();
  QCOMPARE(app.endedWith, -1);
  // Moving the deadline back by 1001, past the one second the test name allows, lets the next tick
  // end the program while the mode is still PROCESSING.
  form->state().exitDeadline -= 1001;
  form->Timer2_Timer();
  QCOMPARE(app.endedWith, 0);
}

QTEST_MAIN(MainFormTest)
#include "main_form_test.moc"
