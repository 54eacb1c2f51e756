// "Check Schema" is a run of the workbench's engine: the menus follow it,
// Stop ends it, and Suspend and Resume hold it without changing its report.

#include <QAction>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>
#include <utility>

#include "tests/support/long_schema.h"
#include "workbench/main_form.h"
#include "workbench_fixture.h"

using namespace qelm;

namespace {

using tralvex::testing_support::LongSchema;

// A started window whose SCHEMA page holds the long schema (saved as schema.txt).
std::unique_ptr<MainForm> WindowWithLongSchema(WorkbenchApp& app) {
  // The check must run long enough for the Driver's 2 ms timer to tick while it is still Running;
  // the tests expect `driver.done()` once the click returns, so those ticks happen during the
  // click.
  const std::string schema = LongSchema();
  app.write("schema.txt", schema);
  auto form = app.started();
  // The path is set as well as the page loaded because the check's heading, which Report searches
  // for, names this path.
  form->state().schemaPath = app.path("schema.txt");
  form->buffers().tbb_Load(*form->txtSchema, schema);
  return form;
}

// The check's block of the console: from its heading to the count.
QString Report(MainForm& form, const WorkbenchApp& app) {
  const QString text = ConsoleText(form);
  // lastIndexOf takes the most recent heading, so after a second check in the same window Report
  // reads that one; a missing heading gives -1 and an empty result.
  const qsizetype start = text.lastIndexOf(QString::fromStdString("Check Schema " + app.path("schema.txt")));
  const QString count = QStringLiteral("warning(s)");
  // The count is searched from the heading on; the length `end + count.size() - start` runs
  // through "warning(s)", e.g. start 10, end 50 and a count of 10 characters give characters 10 to
  // 59.
  const qsizetype end = text.indexOf(count, start);
  return start < 0 || end < 0 ? QString() : text.mid(start, end + count.size() - start);
}

// Calls `step` from the window's events until it returns true.
class Driver {
 public:
  // Once `step_` has returned true, `done_` stays true and `step_` is never called again; until
  // then it runs on every tick the event loop delivers.
  explicit Driver(std::function<bool()> step) : step_(std::move(step)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (!done_) done_ = step_();
    });
    timer_.start(2);
  }
  bool done() const { return done_; }

 private:
  std::function<bool()> step_;
  // The timer is a member, so it stops when the Driver is destroyed, before the captured `this`
  // could dangle.
  QTimer timer_;
  bool done_ = false;
};

}  // namespace

class SchemaCheckRunTest : public QObject {
  Q_OBJECT

 private slots:
  void stopEndsTheCheck() {
    WorkbenchApp app;
    auto form = WindowWithLongSchema(app);
    bool menusWereOff = false;
    // Ticks before the run is seen Running do nothing; the first Running tick records the menus
    // and presses Stop once.
    Driver driver([&] {
      if (form->runState() != RunState::Running) return false;
      menusWereOff = !form->mnuSchema->isEnabled() && !form->mnuProject->isEnabled() && !form->mnuGo->isEnabled() &&
                     form->mnuStop->isEnabled();
      form->mnuStop->trigger();
      return true;
    });
    form->mnuCheckSchema_Click();
    QVERIFY(driver.done());
    QVERIFY(menusWereOff);
    QCOMPARE(form->runState(), RunState::Edit);
    QVERIFY(form->mnuSchema->isEnabled());
    const QString console = ConsoleText(*form);
    QVERIFY2(console.contains(QStringLiteral("Check Schema stopped before its end: no diagnostics.")),
             qPrintable(console.right(2000)));
    // A stopped check prints no count line, so "error(s)" must not appear anywhere.
    QVERIFY(!console.contains(QStringLiteral("error(s)")));
    // The engine is a fresh one: the next check runs to its end.
    form->mnuCheckSchema_Click();
    QVERIFY2(Report(*form, app).contains(QStringLiteral("Check Schema: 1 error(s), 0 warning(s)")),
             qPrintable(ConsoleText(*form).right(2000)));
  }

  void suspendedAndResumedTheCheckGivesTheSameReport() {
    WorkbenchApp app;
    QString uninterrupted;
    {
      // The reference report comes from a check with no driver; the window is destroyed at the end
      // of this block.
      auto form = WindowWithLongSchema(app);
      form->mnuCheckSchema_Click();
      uninterrupted = Report(*form, app);
    }
    QVERIFY2(uninterrupted.contains(QStringLiteral(":903:10: error: Unknown action type: 'zz'")),
             qPrintable(uninterrupted));

    auto form = WindowWithLongSchema(app);
    int steps = 0;
    bool suspendedMenus = false;
    // On the first Running tick (steps still 0) Suspend is pressed; the next three Suspended ticks
    // record the menus and press Step; the fourth Suspended tick presses Suspend again to resume
    // and ends the driver.
    Driver driver([&] {
      form->gui_ShowProgress();
      // The `steps == 0` test keeps a Running state seen after a Step from suspending a second
      // time.
      if (form->runState() == RunState::Running && steps == 0) {
        form->mnuSuspend->trigger();
      } else if (form->runState() == RunState::Suspended && steps < 3) {
        suspendedMenus = form->mnuStep->isEnabled() && form->mnuStop->isEnabled() && !form->mnuSchema->isEnabled() &&
                         !form->mnuSource->isEnabled() && !form->mnuRunFromScreen->isEnabled();
        form->mnuStep->trigger();
        ++steps;
      } else if (form->runState() == RunState::Suspended) {
        form->mnuSuspend->trigger();  // Resume
        return true;
      }
      return false;
    });
    form->mnuCheckSchema_Click();
    QVERIFY(driver.done());
    QCOMPARE(steps, 3);
    QVERIFY(suspendedMenus);
    QCOMPARE(form->runState(), RunState::Edit);
    QCOMPARE(Report(*form, app), uninterrupted);
  }
};

QTEST_MAIN(SchemaCheckRunTest)
#include "schema_check_run_test.moc"
