// The enabled state of every control, computed from the run state, the help
// view and command-line mode. Nothing else turns a control on or off: a
// menu is disabled as a widget of its own, so that disabling and enabling
// the window around a page sync cannot bring it back.

#include <QAction>
#include <QFrame>
#include <QMenu>
#include <QPushButton>

#include "workbench/main_form.h"

namespace qelm {

namespace {

void Enable(QMenu* menu, bool on) {
  menu->setEnabled(on);
  menu->menuAction()->setEnabled(on);
}

}  // namespace

void MainForm::gui_ApplyRunState() {
  const bool edit = runState_ == RunState::Edit;
  const bool running = runState_ == RunState::Running || runState_ == RunState::Suspended;
  const bool help = st_.subMode == "HELP";
  const bool commandLine = st_.commandLineMode;
  // Commands that start a run, replace the engine or change the project.
  const bool editing = edit && !help && !commandLine;
  for (QMenu* menu : {mnuProject, mnuSchema, mnuSource}) Enable(menu, editing);
  for (QAction* item : {mnuRunFromScreen, mnuGo}) item->setEnabled(editing);
  // Help covers the pages but leaves these two to the Control menu's owner.
  for (QAction* item : {mnuRunWithoutReset, mnuResetCompiler}) item->setEnabled(edit && !commandLine);
  mnuStop->setEnabled(running);
  mnuStep->setEnabled(runState_ == RunState::Suspended);
  mnuStepIntoSource->setEnabled(runState_ == RunState::Suspended);
  mnuSuspend->setEnabled(runState_ != RunState::Stopping);
  Enable(mnuControl, !help && !commandLine);
  mnuCloseHelp->setEnabled(help);
  cmdViewInDefaultBrowser->setEnabled(editing);
  fraControl->setEnabled(!commandLine);
}

}  // namespace qelm
