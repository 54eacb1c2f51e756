#pragma once

// Shared helpers of the workbench tests: a scripted dialog service that
// records every modal window instead of showing it.

#include <QDialog>
#include <QStringList>
#include <deque>
#include <utility>

#include "workbench/dialog_service.h"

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
