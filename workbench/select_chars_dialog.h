#pragma once

// The settings window of the escaped view ("Tune up hexadecimal text view")
// and the "hex" button flow that opens it.

#include <QDialog>

#include <cstdint>
#include <string>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace qelm {

class frmSelectCharsToEscape : public QDialog {
 public:
  // Opens on an element's escape character and escape set.
  frmSelectCharsToEscape(const std::string& escapeChar, const std::string& escapeSet, QWidget* parent = nullptr);

  // True after "&Apply"; escapeChar() and escapeSet() then hold the choice.
  bool applied() const { return applied_; }
  const std::string& escapeChar() const { return escapeChar_; }
  const std::string& escapeSet() const { return workingSet_; }

  QPlainTextEdit* txtCharsToCopyAndPaste;
  QPlainTextEdit* txtSelected;
  QLineEdit* txtEscapeChar;
  QPushButton* cmdAddToEscapees;
  QPushButton* cmdClose;
  QPushButton* cmdCancel;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void buildWindow();
  void escapeCharChanged();
  void showWorkingSet();
  void addSelection();
  void selectedEdited();
  void apply();

  std::string escapeChar_;
  std::string workingSet_;
  std::string workingChar_ = "^";
  bool updating_ = false;
  bool applied_ = false;
};

// The "hex" button: the box's text is unescaped with the element's pair, the
// settings window may change the pair, and the text comes back escaped with
// the new pair. caret (0-based, in the box's text) follows the text. The
// caller then puts the result and the caret into the box and syncs it.
std::string cmdSetHex(QWidget* parent, const std::string& boxText, std::int64_t& caret, std::string& escapeChar,
                      std::string& escapeSet);

}  // namespace qelm
