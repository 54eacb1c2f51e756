// Run control: "&Go", runs from the screen, step, suspend, stop and the modes.

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "workbench/main_form.h"
#include "workbench_fixture.h"

using namespace qelm;

namespace {

// Calls `tick` every 30 ms while a run executes inside the event loop.
class Driver {
 public:
  // Starts a repeating 30 ms timer parented to owner. Each timeout hands the current count to tick
  // and then increments it, so the first call sees 0. Ticks arrive only while something processes
  // events, which here is the run that a menu trigger starts.
  Driver(QObject* owner, std::function<void(int)> tick) : tick_(std::move(tick)) {
    timer_ = new QTimer(owner);
    // The lambda captures this, so the Driver must stay in place for as long as the timer can
    // fire.
    QObject::connect(timer_, &QTimer::timeout, [this] { tick_(count_++); });
    timer_->start(30);
  }
  // The timer outlives the Driver as a child of owner, so stopping it here keeps it from calling
  // into a destroyed object.
  ~Driver() { timer_->stop(); }
  int ticks() const { return count_; }

 private:
  QTimer* timer_;
  std::function<void(int)> tick_;
  int count_ = 0;
};

// Only the position that GetProgress returns is kept; the size and file it is handed are thrown
// away.
std::int32_t Position(MainForm& form) {
  std::int32_t size = 0;
  std::string file;
  return form.engine()->GetProgress(size, file);
}

// A started window whose project is the parenthesis schema and "a (b) c".
auto StartedWithParenProject(WorkbenchApp& app) {
  app.write("schema.txt", kParenSchema);
  app.write("source.txt", "a (b) c");
  auto form = app.started();
  // Writing the paths into the state after start-up makes the next Go read these two files from
  // disk.
  form->state().schemaPath = app.path("schema.txt");
  form->state().sourcePath = app.path("source.txt");
  return form;
}

}  // namespace

class MainFormRunTest : public QObject {
  Q_OBJECT

 private slots:
  void goRunsSchemaThenSourceFromDisk();
  void goWithoutSourceSavesTheSchemaRun();
  void runFromScreenKeepsTheEngineBetweenRuns();
  void emptySchemaBoxIsNotRun();
  void rootEntriesAreRefused();
  void stepAdvancesOneStepAtATimeUntilResumed();
  void stopDuringTheSchemaSkipsTheSource();
  void modesSwitchTheCommands_data();
  void modesSwitchTheCommands();
  void debugCaptionFollowsTheEngine();
};

// Go runs the schema file and then the source through it. The console must show two project units,
// and only the source's result reaches RESULT_FILES, under the source's file name.
void MainFormRunTest::goRunsSchemaThenSourceFromDisk() {
  WorkbenchApp app;
  auto form = StartedWithParenProject(app);
  form->mnuGo->trigger();

  QCOMPARE(form->state().result.text, std::string("a[*]c"));
  QCOMPARE(form->txtResult->toPlainText(), QStringLiteral("a[*]c"));
  QCOMPARE(form->state().currentElement, std::string("RESULT"));
  QCOMPARE(form->state().mode, std::string("EDIT"));
  QCOMPARE(app.read("RESULT_FILES/source.txt"), std::string("a[*]c"));
  // The schema's own run gives an empty text, so no result file is written for it.
  QVERIFY(!tralvex::PathExists(app.path("RESULT_FILES/schema.txt")));
  const QString console = ConsoleText(*form);
  QCOMPARE(console.count("STARTING PROJECT-UNIT "), 2);
  QCOMPARE(console.count("project-unit terminated ..."), 2);
  QVERIFY(console.contains("Last text result is empty ... "));  // the schema's own run
  QVERIFY(form->mnuGo->isEnabled());
}

void MainFormRunTest::goWithoutSourceSavesTheSchemaRun() {
  WorkbenchApp app;
  // A bar and a text follow the schema, and no source path is set. The expected result is that
  // text converted by the schema run itself, saved under the schema's name.
  app.write("schema.txt", kParenSchema + "|\r\nx (y) z");
  auto form = app.started();
  form->state().schemaPath = app.path("schema.txt");
  form->mnuGo->trigger();
  QCOMPARE(form->state().result.text, std::string("x[*]z"));
  QCOMPARE(app.read("RESULT_FILES/schema.txt"), std::string("x[*]z"));
}

// Schema "&Run" compiles the box; Source "&Run" converts with that schema.
void MainFormRunTest::runFromScreenKeepsTheEngineBetweenRuns() {
  WorkbenchApp app;
  auto form = app.started();
  form->buffers().tbb_Load(*form->txtSchema, kParenSchema);
  form->buffers().tbb_Load(*form->txtSource, "u (v) w");
  // Schema Run compiles the SCHEMA box into the current engine. Source Run then converts the
  // SOURCE box with that same engine, which the pointer comparison checks.
  form->findChild<QAction*>("mnuRunSchema")->trigger();
  const tralvex::ConverterEngine* engine = form->engine();
  form->findChild<QAction*>("mnuRunSource")->trigger();
  QCOMPARE(form->engine(), engine);
  QCOMPARE(form->state().result.text, std::string("u[*]w"));
  const QString console = ConsoleText(*form);
  QVERIFY(console.contains("\nStarting SOURCE compilation ... \n"));
  QVERIFY(console.contains("\nSOURCE compilation terminated ... \n"));

  form->mnuRunFromScreen->trigger();  // a new engine, both boxes again
  // Only non-null is checked, since a fresh engine may be placed at the old one's address.
  QVERIFY(form->engine() != nullptr);
  QCOMPARE(form->state().result.text, std::string("u[*]w"));
}

void MainFormRunTest::emptySchemaBoxIsNotRun() {
  WorkbenchApp app;
  auto form = app.started();
  form->findChild<QAction*>("mnuRunSchema")->trigger();
  const QString console = ConsoleText(*form);
  // An empty SCHEMA box stops before any project unit starts, and the mode stays EDIT.
  QVERIFY(console.contains("\nEmpty SCHEMA text. Compilation terminated ... \n"));
  QVERIFY(!console.contains("STARTING PROJECT-UNIT"));
  QCOMPARE(form->state().mode, std::string("EDIT"));
}

void MainFormRunTest::rootEntriesAreRefused() {
  WorkbenchApp app;
  auto form = app.started();
  // A bare drive root is refused with exactly one message, and no run starts.
  form->Go__Ahead("C:", "Y");
  QCOMPARE(app.dialogs.messages,
           QStringList{"File/folder \r\nC:\r\nmay be a root ... and will not be proceessed ... "});
  QVERIFY(!ConsoleText(*form).contains("STARTING PROJECT-UNIT"));
}

// Suspended before the run: each Step lets one step through, and nothing
// moves between steps; Resume lets the run finish.
void MainFormRunTest::stepAdvancesOneStepAtATimeUntilResumed() {
  WorkbenchApp app;
  auto form = StartedWithParenProject(app);
  // Suspending before Go makes the run wait at its first step, and the menu caption turns to
  // Resume.
  form->mnuSuspend->trigger();
  QCOMPARE(form->mnuSuspend->text(), QStringLiteral("R&esume"));

  // At each tick: where the engine stands now, then (except at tick 1) one step.
  std::vector<std::int32_t> position;
  bool stepOffered = false;
  // Ticks 0 to 5 each record a position, and every one of them except tick 1 then grants one step;
  // tick 6 resumes. So no step falls between recordings 1 and 2, and they must match.
  Driver driver(form.get(), [&](int tick) {
    if (tick == 0) {
      // Refreshing the window first lets the Step command reflect the waiting run before its state
      // is read.
      form->gui_ShowProgress();
      stepOffered = form->mnuStep->isEnabled();
    }
    if (tick < 6) {
      position.push_back(Position(*form));
      // Single steps must not carry the schema to the end of its compilation within ticks 0 to 5.
      QVERIFY(!ConsoleText(*form).contains("S C H E M A   C O M P I L E D"));
      if (tick != 1) form->mnuStep->trigger();
    } else if (tick == 6) {
      form->mnuSuspend->trigger();  // Resume
    }
  });
  // Go blocks until the run ends, and the Driver's ticks all run inside this call.
  form->mnuGo->trigger();
  QVERIFY(stepOffered);
  QCOMPARE(position[2], position[1]);  // no step was granted at tick 1
  // Positions may repeat but never go back, and the granted steps must move the engine forward
  // overall.
  QVERIFY(std::is_sorted(position.begin(), position.end()));
  QVERIFY(position.back() > position.front());
  QCOMPARE(form->state().result.text, std::string("a[*]c"));
  // More than six ticks means tick 6 fired, so the run was held until that Resume.
  QVERIFY(driver.ticks() > 6);
}

void MainFormRunTest::stopDuringTheSchemaSkipsTheSource() {
  WorkbenchApp app;
  auto form = StartedWithParenProject(app);
  // The run will wait at its first step, which is where tick 0 stops it.
  form->mnuSuspend->trigger();
  {
    Driver driver(form.get(), [&](int tick) {
      if (tick == 0) form->mnuStop->trigger();
    });
    form->mnuGo->trigger();
  }
  // Stopping during the schema skips the source. One project unit starts, no source result is
  // written, the mode returns to EDIT and the stopping flag is cleared.
  QCOMPARE(ConsoleText(*form).count("STARTING PROJECT-UNIT "), 1);
  QVERIFY(!tralvex::PathExists(app.path("RESULT_FILES/source.txt")));
  QCOMPARE(form->state().mode, std::string("EDIT"));
  QVERIFY(!form->state().stopping);

  form->gui_ShowProgress();
  form->mnuSuspend->trigger();  // Resume: the next run goes through
  form->mnuGo->trigger();
  // Three starts: the stopped schema run, plus the schema and source of this full run.
  QCOMPARE(ConsoleText(*form).count("STARTING PROJECT-UNIT "), 3);
  QCOMPARE(app.read("RESULT_FILES/source.txt"), std::string("a[*]c"));
}

void MainFormRunTest::modesSwitchTheCommands_data() {
  // Each row packs one mode's command states into a single string, so a whole mode is compared at
  // once. Spaces split the run group, the other commands and the stopping flag.
  QTest::addColumn<QString>("mode");
  QTest::addColumn<QString>("subMode");
  QTest::addColumn<bool>("commandLine");
  // Run group in the order mnuRunFromScreen, mnuRunWithoutReset, mnuGo,
  // mnuSchema, mnuSource, mnuProject, mnuResetCompiler; then mnuStop,
  // mnuControl, cmdViewInDefaultBrowser, txtHelp2 shown, mnuCloseHelp,
  // fraControl enabled and shown; and whether stopping survives.
  QTest::addColumn<QString>("expected");
  // "1111111 0110011 0" reads: every run command on; Stop off; Control and the browser view on;
  // help hidden and Close Help off; the control frame enabled and shown; stopping cleared.
  QTest::newRow("edit") << "EDIT" << "NOHELP" << false << "1111111 0110011 0";
  // Processing turns the whole run group off and Stop on, and keeps the stopping flag set.
  QTest::newRow("processing") << "PROCESSING" << "NOHELP" << false << "0000000 1100011 1";
  // With help open in EDIT, only Run Without Reset and Reset Compiler stay on in the run group.
  QTest::newRow("help, edit") << "EDIT" << "HELP" << false << "0100001 0001111 0";
  QTest::newRow("help, processing") << "PROCESSING" << "HELP" << false << "0000000 1001111 1";
  // In command-line mode only the control frame stays shown, and it is disabled.
  QTest::newRow("command line, edit") << "EDIT" << "NOHELP" << true << "0000000 0000001 0";
  QTest::newRow("command line, processing") << "PROCESSING" << "NOHELP" << true << "0000000 1000001 1";
}

void MainFormRunTest::modesSwitchTheCommands() {
  QFETCH(QString, mode);
  QFETCH(QString, subMode);
  QFETCH(bool, commandLine);
  QFETCH(QString, expected);
  WorkbenchApp app;
  auto form = app.started();
  form->state().commandLineMode = commandLine;
  // Setting stopping first lets the last flag show whether mode_Set cleared it.
  form->state().stopping = true;
  form->mode_Set(mode.toStdString(), subMode.toStdString());
  // Turns each check into a '1' or '0' character, appended in the column order the table uses.
  auto on = [](bool value) { return value ? u'1' : u'0'; };
  QString actual;
  for (const char* name : {"mnuRunFromScreen", "mnuRunWithoutReset", "mnuGo"})
    actual += on(form->findChild<QAction*>(name)->isEnabled());
  for (QMenu* menu : {form->mnuSchema, form->mnuSource, form->mnuProject})
    actual += on(menu->menuAction()->isEnabled());
  actual += on(form->mnuResetCompiler->isEnabled());
  actual += u' ';
  actual += on(form->mnuStop->isEnabled());
  actual += on(form->mnuControl->menuAction()->isEnabled());
  actual += on(form->cmdViewInDefaultBrowser->isEnabled());
  // The form is never shown, so plain isVisible would be false for every child; visibility is
  // judged relative to the form.
  actual += on(form->txtHelp2->isVisibleTo(form.get()));
  actual += on(form->mnuCloseHelp->isEnabled());
  actual += on(form->fraControl->isEnabled());
  actual += on(form->fraControl->isVisibleTo(form.get()));
  actual += u' ';
  actual += on(form->state().stopping);
  QCOMPARE(actual, expected);
}

// Debug is sent to the engine before each run and read back by the refresh.
void MainFormRunTest::debugCaptionFollowsTheEngine() {
  WorkbenchApp app;
  auto form = app.started();
  // The test expects the engine's debug to be on right after the trigger, with the label shown.
  form->mnuDebug->trigger();
  QCOMPARE(form->mnuDebug->text(), QStringLiteral("Stop &Debug"));
  QVERIFY(form->engine()->IsDebugOn());
  QVERIFY(form->lblDebug->isVisibleTo(form.get()));
  // Debug is switched off in the engine alone. The refresh must read it back, restoring the
  // caption and hiding the label.
  form->engine()->SetDebugOff();
  form->gui_ShowProgress();
  QCOMPARE(form->mnuDebug->text(), QStringLiteral("&Debug"));
  QVERIFY(!form->lblDebug->isVisibleTo(form.get()));
}

QTEST_MAIN(MainFormRunTest)
#include "main_form_run_test.moc"
