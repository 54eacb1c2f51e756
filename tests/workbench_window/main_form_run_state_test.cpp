// The run state decides what the user can reach: every action of the window
// in every state of a run, also after a page sync has disabled and enabled
// the window again.

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <map>

#include "workbench/main_form.h"
#include "workbench_fixture.h"

using namespace qelm;

namespace {

// For each action, whether it can be used in the states edit, running,
// suspended and stopping (in that order): "1" yes, "0" no.
const std::map<QString, QString>& Expected() {
  static const std::map<QString, QString> table = {
      {"mnuNewProject", "1000"},         {"mnuOpenProject", "1000"},       {"mnuWithoutProject", "1000"},
      {"mnuSaveProject", "1000"},        {"mnuProjectSaveAs", "1000"},     {"mnuSaveFullProject", "1000"},
      {"mnuTextBoxSizeLimit", "1000"},   {"mnuNewSchema", "1000"},         {"mnuOpenSchema", "1000"},
      {"mnuRunSchema", "1000"},          {"mnuSaveSchema", "1000"},        {"mnuSchemaSaveAs", "1000"},
      {"mnuExcludeSchema", "1000"},      {"mnuCheckSchema", "1000"},       {"mnuNewSource", "1000"},
      {"mnuOpenSource", "1000"},         {"mnuRunSource", "1000"},         {"mnuSaveSource", "1000"},
      {"mnuSourceSaveAs", "1000"},       {"mnuExcludeSource", "1000"},     {"mnuRunFromScreen", "1000"},
      {"mnuGo", "1000"},                 {"mnuStep", "0010"},              {"mnuStepIntoSource", "0010"},
      {"mnuStop", "0110"},               {"mnuSuspend", "1110"},           {"mnuDebug", "1111"},
      {"mnuResetCompiler", "1000"},      {"mnuRunWithoutReset", "1000"},   {"mnuControlFrame", "1111"},
      {"mnuClearWarning", "1111"},       {"mnuClearConsole", "1111"},      {"mnuViewCompiledSchema", "1111"},
      {"mnuRunTimeHelp", "1111"},        {"mnuViewCurrentDialog", "1111"}, {"mnuVewVariable", "1111"},
      {"mnuWrapToWindow", "0000"},       {"mnuFont", "1111"},              {"mnuReadMeAndLicense", "1111"},
      {"mnuSubHelp", "1111"},            {"mnuCloseHelp", "0000"},         {"mnuSaveHelp", "1111"},
      {"mnuAbout", "1111"},              {"cmdViewInDefaultBrowser", "1000"},
  };
  return table;
}

// An action can be used when it and every menu holding it are enabled.
bool Usable(const QAction* action) {
  if (!action->isEnabled()) return false;
  for (QObject* holder : action->associatedObjects())
    if (const auto* menu = qobject_cast<const QMenu*>(holder); menu != nullptr && !menu->menuAction()->isEnabled())
      return false;
  return true;
}

// Every named action of the window (and the browser button) against the
// table's column for `state` (0 edit, 1 running, 2 suspended, 3 stopping);
// the names that differ, empty when none.
QStringList Mismatches(MainForm& form, int state) {
  QStringList wrong;
  QStringList seen;
  for (const QAction* action : form.findChildren<QAction*>()) {
    const QString name = action->objectName();
    if (name.isEmpty() || action->isSeparator()) continue;
    seen << name;
    const auto row = Expected().find(name);
    if (row == Expected().end()) {
      wrong << name + " (not in the table)";
      continue;
    }
    if ((row->second[state] == u'1') != Usable(action)) wrong << name;
  }
  const bool browser = form.cmdViewInDefaultBrowser->isEnabled();
  if ((Expected().at("cmdViewInDefaultBrowser")[state] == u'1') != browser) wrong << "cmdViewInDefaultBrowser";
  for (const auto& [name, states] : Expected())
    if (!seen.contains(name) && name != "cmdViewInDefaultBrowser") wrong << name + " (missing)";
  return wrong;
}

// Checks the state, then syncs the SOURCE page (the window is disabled and
// enabled around it) and checks again.
void CheckState(MainForm& form, int state, const char* label) {
  QVERIFY2(Mismatches(form, state).isEmpty(), qPrintable(label + (": " + Mismatches(form, state).join(", "))));
  form.gui_SetCurrentElementAndTabTo("SOURCE");
  form.gui_SetCurrentElementAndTabTo("CONSOLE");
  QVERIFY2(Mismatches(form, state).isEmpty(),
           qPrintable(label + (" after a page sync: " + Mismatches(form, state).join(", "))));
}

}  // namespace

class MainFormRunStateTest : public QObject {
  Q_OBJECT

 private slots:
  void everyActionFollowsTheRunState();
};

// One Go walks edit, suspended, running and stopping; the checks run inside
// the run, from a timer, as the user's clicks would.
void MainFormRunStateTest::everyActionFollowsTheRunState() {
  WorkbenchApp app;
  app.write("schema.txt", kParenSchema);
  app.write("source.txt", "a (b) c");
  auto form = app.started();
  form->state().schemaPath = app.path("schema.txt");
  form->state().sourcePath = app.path("source.txt");
  form->buffers().tbb_Load(*form->txtSource, "a (b) c");
  CheckState(*form, 0, "edit");

  form->mnuSuspend->trigger();
  int visits = 0;
  auto* timer = new QTimer(form.get());
  QObject::connect(timer, &QTimer::timeout, form.get(), [&] {
    if (visits++ > 0) return;
    form->gui_ShowProgress();
    CheckState(*form, 2, "suspended");
    form->mnuSuspend->trigger();  // Resume
    CheckState(*form, 1, "running");
    form->mnuStop->trigger();
    CheckState(*form, 3, "stopping");
  });
  timer->start(30);
  form->mnuGo->trigger();
  timer->stop();
  QCOMPARE(visits > 0, true);
  CheckState(*form, 0, "edit after the run");
}

QTEST_MAIN(MainFormRunStateTest)
#include "main_form_run_state_test.moc"
