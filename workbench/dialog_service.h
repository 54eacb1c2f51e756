#pragma once

// Every modal window of the workbench (message boxes, input boxes, file and
// font dialogs, its own dialogs) goes through this service, so that tests
// script the answers and never block.

#include <QFont>
#include <QString>

class QWidget;
class QDialog;

class DialogService {
 public:
  enum class Answer { Ok, Cancel, Yes, No };

  virtual ~DialogService() = default;
  // A message box with one OK button.
  virtual void message(QWidget* parent, const QString& text, const QString& title) = 0;
  // A Yes / No (/ Cancel when withCancel) question.
  virtual Answer question(QWidget* parent, const QString& text, const QString& title, bool withCancel) = 0;
  // An input box; returns false on cancel.
  virtual bool input(QWidget* parent, const QString& prompt, const QString& title, QString& value) = 0;
  // File dialogs; filter in the toolkit's form ("Text (*.txt);;All (*)"). Empty on cancel.
  virtual QString openFileName(QWidget* parent, const QString& title, const QString& folder,
                               const QString& filter) = 0;
  virtual QString saveFileName(QWidget* parent, const QString& title, const QString& folder,
                               const QString& filter) = 0;
  virtual bool chooseFont(QWidget* parent, QFont& font) = 0;
  // Runs one of the workbench's own modal dialogs; returns QDialog::DialogCode.
  virtual int exec(QDialog* dialog) = 0;
};

// The service in force; the interactive one unless a test installed another.
DialogService& Dialogs();
// Installs a service (tests); nullptr restores the interactive one.
void SetDialogs(DialogService* service);
