/*
 * Provides the workbench's modal windows and the switch between real and installed services.
 * InteractiveDialogs shows real toolkit boxes and file and font dialogs, and maps their buttons to
 * Answer values. SetDialogs stores another service, and InForce() picks that one or falls back to
 * the interactive singleton. Outside this file the service is reached through Dialogs(), a
 * CuttingGate that shortens message, question and input prompt texts to kMessageBoxLimit
 * characters. The gate then forwards to whichever service is in force at the moment of the call,
 * so installing or clearing a service takes effect at once.
 */
#include "workbench/dialog_service.h"

#include <QDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QHeaderView>
#include <QTreeView>
#include <QInputDialog>
#include <QMessageBox>
#include <algorithm>

namespace {

// The real modal windows. File dialogs are the toolkit's own (not the
// platform's), so that they look and behave the same everywhere.
class InteractiveDialogs : public DialogService {
 public:
  void message(QWidget* parent, const QString& text, const QString& title) override {
    QMessageBox::information(parent, title, text, QMessageBox::Ok);
  }

  // Yes and No map directly; any other result becomes Cancel, even when withCancel is false.
  Answer question(QWidget* parent, const QString& text, const QString& title, bool withCancel) override {
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
    if (withCancel) buttons |= QMessageBox::Cancel;
    switch (QMessageBox::question(parent, title, text, buttons)) {
      case QMessageBox::Yes:
        return Answer::Yes;
      case QMessageBox::No:
        return Answer::No;
      default:
        return Answer::Cancel;
    }
  }

  Answer saveDiscardCancel(QWidget* parent, const QString& text, const QString& title) override {
    // Save is the default button, so Enter answers Save; any result other than Save or Discard
    // becomes Cancel.
    switch (QMessageBox::question(parent, title, text, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                                  QMessageBox::Save)) {
      case QMessageBox::Save:
        return Answer::Save;
      case QMessageBox::Discard:
        return Answer::Discard;
      default:
        return Answer::Cancel;
    }
  }

  // value is both the text the box opens with and the output; it is replaced only on OK, so on
  // cancel it keeps what the caller passed.
  bool input(QWidget* parent, const QString& prompt, const QString& title, QString& value) override {
    bool ok = false;
    const QString answer = QInputDialog::getText(parent, title, prompt, QLineEdit::Normal, value, &ok);
    if (ok) value = answer;
    return ok;
  }

  QString openFileName(QWidget* parent, const QString& title, const QString& folder,
                       const QString& filter) override {
    return fileName(parent, title, folder, filter, QFileDialog::AcceptOpen);
  }

  QString saveFileName(QWidget* parent, const QString& title, const QString& folder,
                       const QString& filter) override {
    return fileName(parent, title, folder, filter, QFileDialog::AcceptSave);
  }

  // A detailed list wide enough that no column is cut.
  static QString fileName(QWidget* parent, const QString& title, const QString& folder, const QString& filter,
                          QFileDialog::AcceptMode mode) {
    QFileDialog dialog(parent, title, folder, filter);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(mode);
    // Only open mode requires an existing file; save mode accepts a new name.
    if (mode == QFileDialog::AcceptOpen) dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setViewMode(QFileDialog::Detail);
    // Grows to at least 960 x 560 but never shrinks a larger default: a 700 x 600 dialog becomes
    // 960 x 600.
    dialog.resize(std::max(dialog.width(), 960), std::max(dialog.height(), 560));
    // The toolkit restores the columns the user's last file dialog had,
    // however narrow: size, type and date take what their texts need, the
    // name the rest.
    if (auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
      QHeaderView* header = list->header();
      // With the last section not stretching, the date column does not absorb spare width; column
      // 0, the name, stretches instead, and the others fit their contents.
      header->setStretchLastSection(false);
      header->setSectionResizeMode(QHeaderView::ResizeToContents);
      header->setSectionResizeMode(0, QHeaderView::Stretch);
    }
    // A rejected dialog or an empty selection gives an empty string, which callers read as cancel.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().front();
  }

  bool chooseFont(QWidget* parent, QFont& font) override {
    bool ok = false;
    // font is replaced only on OK; on cancel it keeps its value.
    const QFont chosen = QFontDialog::getFont(&ok, font, parent);
    if (ok) font = chosen;
    return ok;
  }

  // Returns the dialog's own result code, normally QDialog::Accepted or Rejected.
  int exec(QDialog* dialog) override { return dialog->exec(); }
};

// The function-local static is built on first use and lives until the program ends.
InteractiveDialogs& Interactive() {
  static InteractiveDialogs service;
  return service;
}

// Null means nothing is installed. The pointer is not owned, and nothing here deletes it.
DialogService* installed = nullptr;

// Chosen anew on every call, so the gate never holds on to an old service.
DialogService& InForce() { return installed != nullptr ? *installed : Interactive(); }

// Forwards every call to the service in force, with message texts cut.
class CuttingGate : public DialogService {
 public:
  void message(QWidget* parent, const QString& text, const QString& title) override {
    // Only the text is cut; the title passes whole, and left() returns a shorter text unchanged.
    InForce().message(parent, text.left(kMessageBoxLimit), title);
  }
  Answer question(QWidget* parent, const QString& text, const QString& title, bool withCancel) override {
    return InForce().question(parent, text.left(kMessageBoxLimit), title, withCancel);
  }
  Answer saveDiscardCancel(QWidget* parent, const QString& text, const QString& title) override {
    return InForce().saveDiscardCancel(parent, text.left(kMessageBoxLimit), title);
  }
  bool input(QWidget* parent, const QString& prompt, const QString& title, QString& value) override {
    // The prompt is cut, while the value being edited passes through untouched.
    return InForce().input(parent, prompt.left(kMessageBoxLimit), title, value);
  }
  QString openFileName(QWidget* parent, const QString& title, const QString& folder,
                       const QString& filter) override {
    // File, font and exec calls pass through unchanged; they carry no long text.
    return InForce().openFileName(parent, title, folder, filter);
  }
  QString saveFileName(QWidget* parent, const QString& title, const QString& folder,
                       const QString& filter) override {
    return InForce().saveFileName(parent, title, folder, filter);
  }
  bool chooseFont(QWidget* parent, QFont& font) override { return InForce().chooseFont(parent, font); }
  int exec(QDialog* dialog) override { return InForce().exec(dialog); }
};

}  // namespace

// Used by services that do not override it; InteractiveDialogs shows real Save and Discard buttons
// instead. Yes becomes Save, No becomes Discard, and anything else becomes Cancel.
DialogService::Answer DialogService::saveDiscardCancel(QWidget* parent, const QString& text, const QString& title) {
  switch (question(parent, text, title, true)) {
    case Answer::Yes:
      return Answer::Save;
    case Answer::No:
      return Answer::Discard;
    default:
      return Answer::Cancel;
  }
}

// Returns the gate, never the installed service itself, so the cut applies to installed services
// as well.
DialogService& Dialogs() {
  static CuttingGate gate;
  return gate;
}

// Only the pointer is stored: the service must stay alive until it is replaced or
// SetDialogs(nullptr) is called.
void SetDialogs(DialogService* service) { installed = service; }
