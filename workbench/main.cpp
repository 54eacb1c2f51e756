// qelm: the workbench. Started with a schema and a source path it runs "&Go"
// on them once and ends; --project FILE opens that project in the window.

#include <QApplication>
#include <filesystem>
#include <system_error>

#include "workbench/command_line.h"
#include "workbench/main_form.h"

int main(int argc, char** argv) {
  std::error_code ec;
  const qelm::StartRequest request =
      qelm::ReadStartRequest({argv + 1, argv + argc}, std::filesystem::current_path(ec).string());
  if (const int status = qelm::AnswerAtOnce(request); status >= 0) return status;
  QApplication application(argc, argv);
  qelm::MainForm form(request.projectOption ? QStringList() : QApplication::arguments().mid(1));
  if (!request.project.empty()) form.openProjectAtStart(request.project);
  // QELM_SCREENSHOT names a PNG file that receives the window as it ends.
  const QString screenshot = qEnvironmentVariable("QELM_SCREENSHOT");
  if (!screenshot.isEmpty()) {
    form.setProgramEnder([&form, screenshot](int code) {
      form.grab().save(screenshot);
      QCoreApplication::exit(code);
    });
  }
  if (form.programEnded()) return form.exitCode();
  form.show();
  return QApplication::exec();
}
