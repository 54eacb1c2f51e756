// qelm: the workbench. Started with a schema and a source path it runs "&Go"
// on them once and ends.

#include <QApplication>

#include "workbench/main_form.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  qelm::MainForm form(QApplication::arguments().mid(1));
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
