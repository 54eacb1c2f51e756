/*
 * Implements the scripted dialog service: it registers itself through SetDialogs on construction
 * and passes nullptr on destruction. Messages and questions are recorded in order, and every
 * question answers No. Input always declines. File dialogs take their answers in turn from
 * fileAnswers and log "folder|filter". The font dialog follows fontOk, and modal dialogs run
 * through script, or are rejected when no script is set.
 */
#include "scripted_dialogs.h"

#include <QDialog>

ScriptedDialogs::ScriptedDialogs() { SetDialogs(this); }

ScriptedDialogs::~ScriptedDialogs() { SetDialogs(nullptr); }

void ScriptedDialogs::message(QWidget*, const QString& text, const QString&) { messages << text; }

DialogService::Answer ScriptedDialogs::question(QWidget*, const QString& text, const QString&, bool) {
  messages << text;
  return Answer::No;
}

bool ScriptedDialogs::input(QWidget*, const QString&, const QString&, QString&) { return false; }

QString ScriptedDialogs::nextFile(const QString& folder, const QString& filter) {
  fileRequests << folder + QLatin1Char('|') + filter;
  // An empty queue gives an empty name, which a caller sees as a cancel.
  if (fileAnswers.empty()) return {};
  QString answer = fileAnswers.front();
  fileAnswers.pop_front();
  return answer;
}

QString ScriptedDialogs::openFileName(QWidget*, const QString&, const QString& folder, const QString& filter) {
  return nextFile(folder, filter);
}

QString ScriptedDialogs::saveFileName(QWidget*, const QString&, const QString& folder, const QString& filter) {
  return nextFile(folder, filter);
}

bool ScriptedDialogs::chooseFont(QWidget*, QFont& font) {
  fontOffered = font;
  if (fontOk) font = fontAnswer;
  return fontOk;
}

int ScriptedDialogs::exec(QDialog* dialog) {
  ++execCount;
  return script ? script(dialog) : QDialog::Rejected;
}
