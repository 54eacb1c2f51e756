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
  enum class Answer { Ok, Cancel, Yes, No, Save, Discard };

  virtual ~DialogService() = default;
  // A message box with one OK button.
  virtual void message(QWidget* parent, const QString& text, const QString& title) = 0;
  // A Yes / No (/ Cancel when withCancel) question.
  virtual Answer question(QWidget* parent, const QString& text, const QString& title, bool withCancel) = 0;
  // Save / Discard / Cancel about unsaved edits. Unless a service shows its
  // own buttons, this is question() with Yes = Save and No = Discard.
  virtual Answer saveDiscardCancel(QWidget* parent, const QString& text, const QString& title);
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

// Message and question texts are cut to this many characters before any
// service sees them: a box is laid out with its whole text.
inline constexpr int kMessageBoxLimit = 2000;

// The service in force (the interactive one unless a test installed
// another), behind a gate that cuts message and question texts.
DialogService& Dialogs();
// Installs a service (tests); nullptr restores the interactive one.
void SetDialogs(DialogService* service);
