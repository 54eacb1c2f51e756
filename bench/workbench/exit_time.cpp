// How long the workbench takes to end after its window is closed, following
// one scenario: qelm_exit_time SCENARIO [PROJECT.prj]. It builds the window
// as qelm's main does, plays the scenario, closes the window and writes the
// steady clock at the close (nanoseconds) on standard output;
// exit_time.sh takes the end of the process from its parent.
//
// Scenarios: idle, project (the project opened at start), open_dialog
// (Project > Open, cancelled), help_dialog (Help > Help, cancelled), after_go
// (a Go that ended), after_failure (the same, failed), after_check (Check
// Schema), suspended (closed while a Go waits suspended), running (closed
// while a long Go runs).

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "workbench/main_form.h"

namespace {

void CloseWindow(qelm::MainForm& form) {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  std::printf("%lld\n", static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
  std::fflush(stdout);
  form.close();
}

// Cancels the modal dialog that `open` shows, once it is up; the scenario
// fails (status 3) when none came up.
void CancelDialogOf(const std::function<void()>& open) {
  static bool shown = false;
  QTimer::singleShot(300, [] {
    QWidget* dialog = QApplication::activeModalWidget();
    shown = qobject_cast<QDialog*>(dialog) != nullptr;
    if (shown) dialog->close();
  });
  open();
  if (!shown) std::exit(3);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const std::string scenario = argc > 1 ? argv[1] : "idle";
  qelm::MainForm form({});
  if (argc > 2) form.openProjectAtStart(argv[2]);
  form.show();
  QTimer::singleShot(500, &form, [&form, scenario] {
    if (scenario == "open_dialog") {
      CancelDialogOf([&form] { form.findChild<QAction*>(QStringLiteral("mnuOpenProject"))->trigger(); });
    } else if (scenario == "help_dialog") {
      CancelDialogOf([&form] { form.mnuSubHelp_Click(); });
    } else if (scenario == "after_go") {
      form.mnuGo_Click();
    } else if (scenario == "after_check") {
      form.mnuCheckSchema_Click();
    } else if (scenario == "suspended" || scenario == "running") {
      if (scenario == "suspended") form.mnuSuspend_Click();
      QTimer::singleShot(300, &form, [&form] { CloseWindow(form); });
      form.mnuGo_Click();
      return;
    }
    QTimer::singleShot(300, &form, [&form] { CloseWindow(form); });
  });
  if (form.programEnded()) return form.exitCode();
  return QApplication::exec();
}
