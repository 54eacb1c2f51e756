/*
 * Lets the user choose which bytes the hexadecimal text view escapes, and with which escape
 * character. cmdSetHex unescapes the box text with the current settings and runs the dialog
 * modally. It takes the new character and set only when Apply was pressed, then escapes the plain
 * text again. Inside the dialog, workingSet_ holds the set: adding a palette selection and editing
 * the escaped box both change it. showWorkingSet writes it back to the box, and updating_ keeps
 * that write from being read as an edit.
 */
#include "workbench/select_chars_dialog.h"

#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextCursor>

#include "workbench/dialog_service.h"
#include "workbench/escaping.h"

namespace qelm {

namespace {

// Codes 1..255 in the first row (tab, LF and CR shown as their letters), then
// a ruler for counting positions.
QString PaletteText() {
  QString text;
  for (int code = 1; code <= 255; ++code) {
    // Tab, LF and CR are shown as letters so the first row stays one line of 255 characters, with
    // code c at position c - 1.
    const char letter = code == 9 ? 't' : code == 10 ? 'n' : code == 13 ? 'r' : '\0';
    text += letter ? QChar(QLatin1Char(letter)) : QChar(static_cast<char16_t>(code));
  }
  text += QLatin1Char('\n');
  // 26 copies of ten digits give 260 columns, enough to number every position of the first row.
  for (int i = 0; i < 26; ++i) text += QStringLiteral("1234567890");
  return text;
}

// Codes up to 255 are the characters themselves (the palette's codes);
// anything above stands for its UTF-8 bytes, as in the element texts.
std::string Bytes(const QString& text) {
  std::string out;
  for (const QChar c : text) {
    // Example: "é" (U+00E9) is the single byte 0xE9, while "€" becomes its three UTF-8 bytes.
    if (c.unicode() <= 0xFF) {
      out.push_back(static_cast<char>(c.unicode()));
    } else {
      out += QString(c).toStdString();
    }
  }
  return out;
}

// The escape character is one ASCII character, so the escaped text stays
// readable in the boxes; anything else counts as none.
std::string EscapeCharOf(const QString& text) {
  if (text.size() != 1 || text[0].unicode() == 0 || text[0].unicode() > 0x7F) return {};
  return std::string(1, static_cast<char>(text[0].unicode()));
}

QFont Courier() {
  QFont font(QStringLiteral("Courier"));
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  return font;
}

}  // namespace

// buildWindow must run first because its connections let the setText below call escapeCharChanged.
// The explicit call covers the case where setText leaves the text unchanged and emits nothing.
frmSelectCharsToEscape::frmSelectCharsToEscape(const std::string& escapeChar, const std::string& escapeSet,
                                               QWidget* parent)
    : QDialog(parent), escapeChar_(escapeChar), workingSet_(escapeSet) {
  buildWindow();
  txtEscapeChar->setText(QString::fromStdString(escapeChar));
  escapeCharChanged();
}

void frmSelectCharsToEscape::buildWindow() {
  setWindowTitle(QStringLiteral("Tune up hexadecimal text view"));
  txtCharsToCopyAndPaste = new QPlainTextEdit(this);
  txtCharsToCopyAndPaste->setReadOnly(true);
  txtCharsToCopyAndPaste->setLineWrapMode(QPlainTextEdit::NoWrap);
  txtCharsToCopyAndPaste->setFont(Courier());
  txtCharsToCopyAndPaste->setPlainText(PaletteText());
  txtSelected = new QPlainTextEdit(this);
  txtSelected->setFont(Courier());
  txtEscapeChar = new QLineEdit(this);
  txtEscapeChar->setMaxLength(1);
  auto* lbllblEscapeChar = new QLabel(QStringLiteral("Escape character:"), this);
  auto* lbllblCopyAndPaste = new QLabel(QStringLiteral("Select characters from  the first row and"), this);
  auto* lbllblSelect2 = new QLabel(QStringLiteral("to upper text box."), this);
  auto* lbllblSelected = new QLabel(
      QStringLiteral("This characters will  be escaped.  (Zero and single CR are always if in text .) "
                     "Characters can be pasted here from text."),
      this);
  lbllblSelected->setWordWrap(true);
  cmdAddToEscapees = new QPushButton(QStringLiteral("add "), this);
  cmdClose = new QPushButton(QStringLiteral("&Apply"), this);
  cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
  // No button is auto default, so Return typed in the boxes presses none of them.
  for (QPushButton* b : {cmdAddToEscapees, cmdClose, cmdCancel}) b->setAutoDefault(false);

  auto* grid = new QGridLayout(this);
  grid->addWidget(lbllblSelected, 0, 0, 1, 4);
  grid->addWidget(txtSelected, 1, 0, 1, 4);
  grid->addWidget(lbllblEscapeChar, 2, 0);
  grid->addWidget(txtEscapeChar, 2, 1);
  grid->addWidget(lbllblCopyAndPaste, 3, 0, 1, 2);
  grid->addWidget(cmdAddToEscapees, 3, 2);
  grid->addWidget(lbllblSelect2, 3, 3);
  grid->addWidget(txtCharsToCopyAndPaste, 4, 0, 1, 4);
  grid->addWidget(cmdCancel, 5, 0);
  grid->addWidget(cmdClose, 5, 3);
  resize(720, 360);

  connect(txtEscapeChar, &QLineEdit::textChanged, this, [this] { escapeCharChanged(); });
  connect(txtSelected, &QPlainTextEdit::textChanged, this, [this] { selectedEdited(); });
  connect(cmdAddToEscapees, &QPushButton::clicked, this, [this] { addSelection(); });
  connect(cmdClose, &QPushButton::clicked, this, [this] { apply(); });
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmSelectCharsToEscape::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Once shown, the dialog is centred on its screen's available area when a screen is known.
  if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
}

void frmSelectCharsToEscape::escapeCharChanged() {
  workingChar_ = EscapeCharOf(txtEscapeChar->text());
  // When no usable character is typed, ^ is used only for showing the set; apply never takes it.
  if (workingChar_.empty()) workingChar_.assign(1, '^');  // not = "^": GCC 12 warns falsely (-Wrestrict)
  showWorkingSet();
}

void frmSelectCharsToEscape::showWorkingSet() {
  // Every character of the set is in the set, so each shows escaped.
  std::int64_t caret = static_cast<std::int64_t>(workingSet_.size());
  const std::string shown = ascii_Escape(workingSet_, workingChar_, workingSet_, caret);
  // updating_ stops selectedEdited, which textChanged calls, from reading this write back as an
  // edit.
  updating_ = true;
  txtSelected->setPlainText(QString::fromStdString(shown));
  txtSelected->moveCursor(QTextCursor::End);
  updating_ = false;
}

void frmSelectCharsToEscape::addSelection() {
  const QTextCursor cursor = txtCharsToCopyAndPaste->textCursor();
  const int start = cursor.selectionStart();
  const int length = cursor.selectionEnd() - start;
  // Only the first row holds characters: position p (0-based) shows code p + 1.
  if (length > 0 && length < 256 && start < 255 && start + length < 256) {
    for (int i = 1; i <= length; ++i) {
      const char c = static_cast<char>(start + i);
      if (workingSet_.find(c) == std::string::npos) workingSet_.push_back(c);
    }
  }
  PairLineEnds(workingSet_);
  showWorkingSet();
}

void frmSelectCharsToEscape::selectedEdited() {
  if (updating_) return;
  QString typed = txtSelected->toPlainText();
  typed.remove(QLatin1Char(' ')).remove(QLatin1Char('\t')).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
  std::int64_t caret = 0;  // the set is shown afresh with the caret at its end
  // The edited box replaces the whole set, and the box is then rewritten from it, so what was
  // typed is shown again in escaped form.
  workingSet_ = ascii_Unescape(Bytes(typed), workingChar_, workingSet_, caret);
  PairLineEnds(workingSet_);
  showWorkingSet();
}

void frmSelectCharsToEscape::apply() {
  const std::string chosen = EscapeCharOf(txtEscapeChar->text());
  // escapeChar_ changes only when the box holds a usable character. applied_ is what tells
  // cmdSetHex to take the new settings.
  if (!chosen.empty()) escapeChar_ = chosen;
  applied_ = true;
  accept();
}

std::string cmdSetHex(QWidget* parent, const std::string& boxText, std::int64_t& caret, std::string& escapeChar,
                      std::string& escapeSet) {
  // The box text is made plain with the settings it was escaped with, so it can be escaped again
  // under new ones. The same caret is handed to both conversions.
  const std::string plain = ascii_Unescape(boxText, escapeChar, escapeSet, caret);
  frmSelectCharsToEscape settings(escapeChar, escapeSet, parent);
  Dialogs().exec(&settings);
  // Cancel leaves applied_ false, and the plain text is then escaped again with the old settings.
  if (settings.applied()) {
    escapeChar = settings.escapeChar();
    escapeSet = settings.escapeSet();
  }
  return ascii_Escape(plain, escapeChar, escapeSet, caret);
}

}  // namespace qelm
