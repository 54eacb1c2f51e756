// What a run shows besides the console: the failure line and the partial
// result, command-line mode's exit statuses, and the current token of a
// suspended run.

#include <QAction>
#include <QLabel>
#include <QProcess>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "workbench/main_form.h"
#include "workbench/progress_box.h"
#include "workbench_fixture.h"

using namespace qelm;

namespace {

// A started window whose schema is the parenthesis schema and whose source
// holds `source`.
std::unique_ptr<MainForm> StartedWith(WorkbenchApp& app, const std::string& source,
                                      const std::string& schema = kParenSchema) {
  app.write("schema.txt", schema);
  app.write("source.txt", source);
  auto form = app.started();
  form->state().schemaPath = app.path("schema.txt");
  form->state().sourcePath = app.path("source.txt");
  return form;
}

}  // namespace

class MainFormRunReportTest : public QObject {
  Q_OBJECT

 private slots:
  void failedRunShowsItsFailureUntilTheNextRun_data();
  void failedRunShowsItsFailureUntilTheNextRun();
  void stoppedRunSaysSo();
  void commandLineExitStatus_data();
  void commandLineExitStatus();
  void steppingSelectsTheCurrentToken_data();
  void steppingSelectsTheCurrentToken();
  void stepIntoSourceStopsAtItsFirstToken_data();
  void stepIntoSourceStopsAtItsFirstToken();
  void hugePreferencesDoNotHoldTheStart();
};

void MainFormRunReportTest::failedRunShowsItsFailureUntilTheNextRun_data() {
  QTest::addColumn<QString>("schema");
  QTest::addColumn<QString>("source");
  QTest::addColumn<QString>("failure");
  QTest::newRow("unrecognised event") << QString::fromStdString(kParenSchema) << "a ) b"
                                      << "Failure 2056: an event was not recognised or not answered; ";
  QTest::newRow("division by zero") << "x\r\n\\\\\r\n-r  .w  .&  ..=n.1  ../n.0\r\n    .eot  .end\r\n"
                                    << "a b" << "Failure 2048: 11 Division by zero; ";
}

void MainFormRunReportTest::failedRunShowsItsFailureUntilTheNextRun() {
  QFETCH(QString, schema);
  QFETCH(QString, source);
  QFETCH(QString, failure);
  WorkbenchApp app;
  auto form = StartedWith(app, source.toStdString(), schema.toStdString());
  form->mnuGo->trigger();
  QVERIFY(form->lblFailure->isVisibleTo(form.get()));
  QVERIFY2(form->lblFailure->text().startsWith(failure), qPrintable(form->lblFailure->text()));
  QVERIFY(form->lblFailure->text().endsWith(QStringLiteral("the RESULT is partial.")));
  QVERIFY(form->resultPartial());
  QCOMPARE(form->tabElements->tabText(3), QStringLiteral("RESULT (partial)"));
  form->gui_ShowProgress();
  QCOMPARE(form->picProgress->caption(), std::string("Vantor failed."));

  // The next run clears both, and a run without failure leaves them off.
  app.write("schema.txt", kParenSchema);
  app.write("source.txt", "a (b) c");
  form->mnuGo->trigger();
  QCOMPARE(app.read("RESULT_FILES/source.txt"), std::string("a[*]c"));
  QVERIFY(!form->lblFailure->isVisibleTo(form.get()));
  QCOMPARE(form->tabElements->tabText(3), QStringLiteral("RESULT"));
  form->gui_ShowProgress();
  QCOMPARE(form->picProgress->caption(), std::string("Vantor's job done."));
}

void MainFormRunReportTest::stoppedRunSaysSo() {
  WorkbenchApp app;
  auto form = StartedWith(app, "a (b) c");
  form->mnuSuspend->trigger();
  QTimer::singleShot(50, form.get(), [&] { form->mnuStop->trigger(); });
  form->mnuGo->trigger();
  QCOMPARE(form->lblFailure->text(), QStringLiteral("Stopped by the user; the RESULT is partial."));
  QCOMPARE(form->tabElements->tabText(3), QStringLiteral("RESULT (partial)"));
  form->gui_ShowProgress();
  QCOMPARE(form->picProgress->caption(), std::string("Vantor was stopped."));
}

void MainFormRunReportTest::commandLineExitStatus_data() {
  QTest::addColumn<QString>("source");
  QTest::addColumn<bool>("relative");  // the source named relative to the application folder
  QTest::addColumn<int>("status");
  // The line on standard error; %1 stands for the application folder.
  QTest::addColumn<QString>("line");
  QTest::newRow("converted") << "source.txt" << false << 0 << "";
  QTest::newRow("failure report")
      << "bad.txt" << false << 1
      << "qelm: %1/bad.txt:1: exception 2056 UNRECOGNIZED EVENT (state -r, event ).s, text position 4)\n";
  QTest::newRow("missing source") << "missing.txt" << false << 2 << "qelm: %1/missing.txt: no such file or folder\n";
  QTest::newRow("missing, relative")
      << "missing.txt" << true << 2
      << "qelm: missing.txt: no such file or folder in %1 (a relative name counts from the application folder)\n";
}

// The program itself, as scripts run it: it always ends by itself, and says
// why it failed in one line of its own (the toolkit may add notes of its own).
void MainFormRunReportTest::commandLineExitStatus() {
  QFETCH(QString, source);
  QFETCH(bool, relative);
  QFETCH(int, status);
  QFETCH(QString, line);
  WorkbenchApp app;
  app.write("schema.txt", kParenSchema);
  app.write("source.txt", "a (b) c");
  app.write("bad.txt", "a ) b");
  QProcess qelm;
  QVERIFY(app.runProgram(qelm, {app.filePath("schema.txt"), relative ? source : app.filePath(source)}));
  QCOMPARE(qelm.exitCode(), status);
  const QString errors = QString::fromLocal8Bit(qelm.readAllStandardError());
  const QString result = QString::fromStdString(app.read("RESULT_FILES/" + source.toStdString()));
  if (status == 0) QCOMPARE(result, QStringLiteral("a[*]c"));
  if (status == 1) QVERIFY(app.read("console.txt").find("UNRECOGNIZED EVENT") != std::string::npos);
  if (status == 2) QVERIFY(!tralvex::PathExists(app.path("RESULT_FILES")));
  QCOMPARE(errors.count(QStringLiteral("qelm: ")), line.isEmpty() ? 0 : 1);
  if (!line.isEmpty()) QVERIFY2(errors.contains(line.arg(app.folder())), qPrintable(errors));
}

void MainFormRunReportTest::steppingSelectsTheCurrentToken_data() {
  QTest::addColumn<QString>("schema");
  QTest::addColumn<QString>("source");
  QTest::addColumn<QString>("selections");
  QTest::addColumn<QString>("runPoint");
  QTest::addColumn<QString>("result");
  const QString paren = QString::fromStdString(kParenSchema);
  QTest::newRow("words") << paren << "alpha (beta) gamma" << "alpha|(|beta|)|gamma"
                         << "Nest top: paren    Event: beta.w" << "alpha[*]gamma";
  // The schema lower-cases words: the selection follows the token's place.
  QString lowered = paren;
  lowered.replace(QStringLiteral("\\\\\r\n"), QStringLiteral("\\\\\r\n|tz_word_case.L\r\n"));
  QTest::newRow("case changed") << lowered << "Alpha (BETA) Gamma" << "Alpha|(|BETA|)|Gamma"
                                << "Nest top: paren    Event: beta.w" << "alpha[*]gamma";
  // A line feed is a token of its own, shown in a visible form.
  QString lines = paren;
  lines.replace(QStringLiteral("    .w  .&\r\n"), QStringLiteral("    .w  .&\r\n    .10  .&\r\n"));
  QTest::newRow("line feed") << lines << "one\ntwo" << QStringLiteral("one|\u2029|two")
                             << "Nest top: -r    Event: ^n.s" << "one\ntwo";
}

void MainFormRunReportTest::steppingSelectsTheCurrentToken() {
  QFETCH(QString, schema);
  QFETCH(QString, source);
  QFETCH(QString, selections);
  QFETCH(QString, runPoint);
  QFETCH(QString, result);
  WorkbenchApp app;
  auto form = StartedWith(app, source.toStdString(), schema.toStdString());
  form->buffers().tbb_Load(*form->txtSchema, schema.toStdString());
  form->buffers().tbb_Load(*form->txtSource, source.toStdString());
  form->mnuSuspend->trigger();
  QStringList selected;
  QStringList runPoints;
  QTimer stepper;
  QObject::connect(&stepper, &QTimer::timeout, [&] {
    if (!form->engine() || !form->engine()->IsSuspended()) return;
    form->gui_ShowRunPoint();
    const QString token = form->txtSource->textCursor().selectedText();
    if (!token.isEmpty() && (selected.isEmpty() || selected.last() != token)) selected << token;
    if (runPoints.isEmpty() || runPoints.last() != form->lblRunPoint->text()) runPoints << form->lblRunPoint->text();
    form->mnuStep->trigger();
  });
  stepper.start(5);
  form->mnuRunFromScreen->trigger();
  stepper.stop();
  QCOMPARE(QString::fromStdString(form->state().result.text), result);
  QCOMPARE(selected.join(u'|'), selections);
  QVERIFY2(runPoints.contains(runPoint), qPrintable(runPoints.join(u'\n')));
  // Before the run reads its first token, no event is shown: the engine's
  // token is still an earlier run's.
  QCOMPARE(runPoints.first(), QStringLiteral("Nest top: -schema"));
  QVERIFY(runPoints.last().endsWith(QStringLiteral("Event: end of text: the text is done")));
  // The next refresh finds no suspended run.
  form->gui_ShowRunPoint();
  QCOMPARE(form->lblRunPoint->text(), QString());
}

void MainFormRunReportTest::stepIntoSourceStopsAtItsFirstToken_data() {
  QTest::addColumn<QString>("command");
  QTest::addColumn<QString>("source");
  QTest::addColumn<QString>("stoppedAt");
  QTest::addColumn<QString>("selection");
  QTest::addColumn<QString>("result");
  const QString blanks(1 << 23, u' ');
  for (const char* command : {"mnuGo", "mnuRunFromScreen"}) {
    QTest::addRow("%s", command) << command << "  alpha (beta) gamma" << "Nest top: -r    Event: alpha.w"
                                 << "alpha" << "alpha[*]gamma";
    // Reading the first token takes long enough for the window's events to
    // run in the middle of it. Step into SOURCE must not end there: the run
    // does not stand at the token yet, and a Step pressed then would carry it
    // past the token.
    QTest::addRow("%s after a long run of blanks", command)
        << command << blanks + "(beta) gamma" << "Nest top: -r    Event: (.s" << "(" << "[*]gamma";
  }
}

// Suspended at the start, "Step into SOURCE" passes the schema's free text
// and the run events and stops on the first token of the source.
void MainFormRunReportTest::stepIntoSourceStopsAtItsFirstToken() {
  QFETCH(QString, command);
  QFETCH(QString, source);
  QFETCH(QString, stoppedAt);
  QFETCH(QString, selection);
  QFETCH(QString, result);
  WorkbenchApp app;
  auto form = StartedWith(app, source.toStdString());
  form->buffers().tbb_Load(*form->txtSchema, kParenSchema);
  form->buffers().tbb_Load(*form->txtSource, source.toStdString());
  form->mnuSuspend->trigger();
  bool asked = false;
  QString stopLabel;
  QString selected;
  QTimer driver;
  QObject::connect(&driver, &QTimer::timeout, [&] {
    if (!form->engine() || !form->engine()->IsSuspended()) return;
    form->gui_ShowProgress();
    if (!asked) {
      QVERIFY(form->mnuStepIntoSource->isEnabled());
      form->mnuStepIntoSource->trigger();
      asked = true;
      return;
    }
    if (form->steppingToSource() || !stopLabel.isEmpty()) return;
    stopLabel = form->lblRunPoint->text();
    selected = form->txtSource->textCursor().selectedText();
    form->mnuSuspend->trigger();  // Resume
  });
  driver.start(10);
  form->findChild<QAction*>(command)->trigger();
  driver.stop();
  QCOMPARE(stopLabel, stoppedAt);
  QCOMPARE(selected, selection);
  QCOMPARE(QString::fromStdString(form->state().result.text), result);
}

void MainFormRunReportTest::hugePreferencesDoNotHoldTheStart() {
  WorkbenchApp app;
  app.write("Examples/preferences.txt", "project=" + std::string(3'000'000, 'p'));
  auto form = app.started();
  QVERIFY(!form->programEnded());
  QVERIFY(!app.dialogs.messages.isEmpty());
  for (const QString& text : app.dialogs.messages) QVERIFY(text.size() <= kMessageBoxLimit);
  QCOMPARE(form->state().projectPath, std::string());
}

QTEST_MAIN(MainFormRunReportTest)
#include "main_form_run_report_test.moc"
