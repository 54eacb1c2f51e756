#pragma once

// Shared helpers of the workbench tests: a scripted dialog service that
// records every modal window instead of showing it.

#include <QDialog>
#include <QDir>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStringList>
#include <deque>
#include <fstream>
#include <memory>
#include <string>
#include <utility>

#include "common/file_io.h"
#include "workbench/dialog_service.h"
#include "workbench/main_form.h"
#include "tests/support/temp_folder.h"

class ScriptedDialogs : public DialogService {
 public:
  ScriptedDialogs() { SetDialogs(this); }
  ~ScriptedDialogs() override { SetDialogs(nullptr); }

  QStringList messages;   // texts of message boxes and questions, in order
  std::deque<Answer> answers;  // answers to questions; No when none is left
  std::deque<std::pair<bool, QString>> inputs;  // answers to input boxes; cancel when none
  std::deque<QString> files;  // answers to file dialogs; cancel when none
  QStringList prompts;    // prompts of input boxes and titles of file dialogs
  bool fontAccepted = false;
  QFont font;

  void message(QWidget*, const QString& text, const QString&) override { messages << text; }
  Answer question(QWidget*, const QString& text, const QString&, bool) override {
    messages << text;
    return Take(answers, Answer::No);
  }
  bool input(QWidget*, const QString& prompt, const QString&, QString& value) override {
    prompts << prompt;
    auto [ok, text] = Take(inputs, std::pair<bool, QString>{false, {}});
    if (ok) value = text;
    return ok;
  }
  QString openFileName(QWidget*, const QString& title, const QString&, const QString&) override {
    prompts << title;
    return Take(files, QString());
  }
  QString saveFileName(QWidget*, const QString& title, const QString&, const QString&) override {
    prompts << title;
    return Take(files, QString());
  }
  bool chooseFont(QWidget*, QFont& chosen) override {
    if (fontAccepted) chosen = font;
    return fontAccepted;
  }
  int exec(QDialog*) override { return QDialog::Rejected; }

 private:
  template <typename T>
  static T Take(std::deque<T>& queue, T fallback) {
    if (queue.empty()) return fallback;
    T value = std::move(queue.front());
    queue.pop_front();
    return value;
  }
};

// The schema of the parenthesis example: words are copied, "(" and ")"
// become "[" and "]", and a word between them becomes "*".
inline const std::string kParenSchema =
    "Example\r\n\\\\\r\n-r  \"(\".s  >paren  :\"[\"\r\n    .w  .&\r\n"
    "paren  \")\".s  <  :\"]\"\r\n    .w  :\"*\"\r\n-  .eot  .end\r\n";

// A fresh application folder (QELM_HOME) with an "Examples" folder, scripted
// dialogs, and main windows whose program end is only recorded.
struct WorkbenchApp {
  tralvex::testing_support::TempFolder dir;
  ScriptedDialogs dialogs;
  int endedWith = -1;

  explicit WorkbenchApp(bool examples = true) {
    qputenv("QELM_HOME", QByteArray::fromStdString(dir.path()));
    if (examples) QDir(folder()).mkpath(QStringLiteral("Examples/help"));
  }
  ~WorkbenchApp() { qunsetenv("QELM_HOME"); }

  QString folder() const { return QString::fromStdString(dir.path()); }
  QString filePath(const QString& name) const { return folder() + "/" + name; }
  std::string path(const std::string& name) const { return dir / name; }
  void write(const std::string& name, const std::string& text) const {
    std::ofstream(path(name), std::ios::binary) << text;
  }
  std::string read(const std::string& name) const { return tralvex::read_f(path(name)); }

  // The qelm program itself, offscreen, with this folder as its application
  // folder; false unless it ended normally within a minute.
  bool runProgram(QProcess& qelm, const QStringList& arguments) const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QELM_HOME"), folder());
    qelm.setProcessEnvironment(environment);
    qelm.start(QStringLiteral(QELM_PROGRAM), arguments);
    return qelm.waitForFinished(60000) && qelm.exitStatus() == QProcess::NormalExit;
  }

  // The window as start-up leaves it (before the first timer tick).
  std::unique_ptr<qelm::MainForm> created(const QStringList& words = {}) {
    auto form = std::make_unique<qelm::MainForm>(words);
    form->setProgramEnder([this](int code) { endedWith = code; });
    return form;
  }
  // The window after its first timer tick.
  std::unique_ptr<qelm::MainForm> started(const QStringList& words = {}) {
    auto form = created(words);
    form->Timer2_Timer();
    return form;
  }
};

// Everything written to the console so far.
inline QString ConsoleText(qelm::MainForm& form) {
  form.console().console_Flush("");
  return form.txtConsole->toPlainText();
}
