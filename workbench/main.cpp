// qelm: the workbench. Started with a schema and a source path it runs "&Go"
// on them once and ends; --project FILE opens that project in the window.

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "workbench/app_paths.h"
#include "workbench/command_line.h"
#include "workbench/main_form.h"
#include "workbench/schema_check_console.h"

namespace {

// The window's picture (docs). With QELM_SCREENSHOT_MENU naming one of its
// menus, that menu is opened first and the picture is taken of the screen,
// where the open menu lies over the window.
void SavePicture(qelm::MainForm& form, const QString& file) {
  form.gui_ShowProgress();
  const QString menuName = qEnvironmentVariable("QELM_SCREENSHOT_MENU");
  QMenu* menu = menuName.isEmpty() ? nullptr : form.findChild<QMenu*>(menuName);
  if (menu == nullptr) {
    form.grab().save(file);
    return;
  }
  const QRect item = form.menuBar()->actionGeometry(menu->menuAction());
  menu->popup(form.menuBar()->mapToGlobal(item.bottomLeft()));
  for (int i = 0; i < 20; ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(10);
  }
  const QRect area = form.frameGeometry().united(menu->geometry());
  QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).save(file);
  menu->hide();
}

}  // namespace

int main(int argc, char** argv) {
  std::error_code ec;
  const qelm::StartRequest request =
      qelm::ReadStartRequest({argv + 1, argv + argc}, std::filesystem::current_path(ec).string());
  if (const int status = qelm::AnswerAtOnce(request); status >= 0) return status;
  QApplication application(argc, argv);
  // A schema without the end of its free text would take the source for the schema.
  if (const auto refusal = qelm::RefusalOfCommandLine(QApplication::arguments().mid(1), qelm::ApplicationFolder());
      refusal && !request.projectOption) {
    std::fprintf(stderr, "%s\n", refusal->c_str());
    return 2;
  }
  qelm::MainForm form(request.projectOption ? QStringList() : QApplication::arguments().mid(1));
  if (!request.project.empty()) form.openProjectAtStart(request.project);
  // QELM_SCREENSHOT names a PNG file that receives the window as it ends.
  const QString screenshot = qEnvironmentVariable("QELM_SCREENSHOT");
  const QString go = qEnvironmentVariable("QELM_SCREENSHOT_GO");
  if (!screenshot.isEmpty() && go.isEmpty()) {
    form.setProgramEnder([&form, screenshot](int code) {
      form.grab().save(screenshot);
      QCoreApplication::exit(code);
    });
  }
  // QELM_SCREENSHOT_GO=N (pictures of the docs): once the window is up, Go
  // runs on the project; with N > 0 it runs suspended and the picture is
  // taken N steps after the first token of the source is selected, otherwise
  // when Go ends. Then the program ends.
  if (!screenshot.isEmpty() && !go.isEmpty()) {
    int steps = go.toInt();
    auto* stepper = new QTimer(&form);
    QObject::connect(stepper, &QTimer::timeout, &form, [&form, &steps, stepper, screenshot] {
      if (!form.engine() || !form.engine()->IsSuspended()) return;
      form.Timer2_Timer();
      if (!form.txtSource->textCursor().hasSelection() || steps-- > 0) {
        form.mnuStep_Click();
        return;
      }
      stepper->stop();
      SavePicture(form, screenshot);
      form.mnuStop_Click();
      QCoreApplication::exit(0);
    });
    const bool suspended = steps > 0;
    QTimer::singleShot(400, &form, [&form, suspended, stepper, screenshot] {
      if (suspended) {
        form.mnuSuspend_Click();
        stepper->start(40);
      }
      form.mnuGo_Click();
      if (suspended) return;
      SavePicture(form, screenshot);
      QCoreApplication::exit(0);
    });
  }
  if (form.programEnded()) return form.exitCode();
  form.show();
  return QApplication::exec();
}
