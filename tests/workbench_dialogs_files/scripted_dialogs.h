#pragma once

// A dialog service for tests: answers come from queues and from a script
// that drives the workbench's own dialogs; nothing ever blocks.

#include <QFont>
#include <QStringList>

#include <deque>
#include <functional>

#include "workbench/dialog_service.h"

class ScriptedDialogs : public DialogService {
 public:
  ScriptedDialogs();
  ~ScriptedDialogs() override;

  void message(QWidget* parent, const QString& text, const QString& title) override;
  Answer question(QWidget* parent, const QString& text, const QString& title, bool withCancel) override;
  bool input(QWidget* parent, const QString& prompt, const QString& title, QString& value) override;
  QString openFileName(QWidget* parent, const QString& title, const QString& folder, const QString& filter) override;
  QString saveFileName(QWidget* parent, const QString& title, const QString& folder, const QString& filter) override;
  bool chooseFont(QWidget* parent, QFont& font) override;
  int exec(QDialog* dialog) override;

  // Every message box text, in order.
  QStringList messages;
  // Answers of the file dialogs, taken in turn (empty = cancel); what they were asked.
  std::deque<QString> fileAnswers;
  QStringList fileRequests;  // "folder|filter" per file dialog
  // The font dialog: true = OK with fontAnswer.
  bool fontOk = false;
  QFont fontAnswer;
  QFont fontOffered;
  // Drives a modal dialog of the workbench; returns its result code. Without
  // a script the dialog is cancelled.
  std::function<int(QDialog*)> script;
  int execCount = 0;

 private:
  QString nextFile(const QString& folder, const QString& filter);
};
