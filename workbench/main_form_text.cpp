// The boxes' side of the window: fonts, the size limit, Clear Console, the
// hex and browser buttons, and the element access the project commands use.

#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <algorithm>

#include "common/numeric_text.h"
#include "tralvex/whole_number.h"
#include "workbench/browser_view.h"
#include "workbench/byte_text.h"
#include "workbench/dialog_service.h"
#include "workbench/file_dialogs.h"
#include "workbench/main_form.h"
#include "workbench/project_files.h"
#include "workbench/select_chars_dialog.h"

namespace qelm {

// Starts from the system fixed font, so that font is kept as it is when no family named Courier
// exists and it is already fixed pitch.
void MainForm::select_my_favorite_font() {
  // A fixed-pitch font: "Courier" where it is installed, else the system's
  // fixed font, else the first family the font database calls fixed pitch.
  const QStringList families = QFontDatabase::families();
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  const auto courier = std::find_if(families.begin(), families.end(),
                                    [](const QString& family) { return family.toUpper() == u"COURIER"; });
  // Copies the window's own font and changes only its family, so a family found in the list keeps
  // the window's size and other settings rather than the system font's.
  auto named = [this](const QString& family) {
    QFont chosen = this->font();
    chosen.setFamily(family);
    return chosen;
  };
  if (courier != families.end()) {
    font = named(*courier);
  } else if (!QFontInfo(font).fixedPitch()) {
    const auto fixed = std::find_if(families.begin(), families.end(),
                                    [](const QString& family) { return QFontDatabase::isFixedPitch(family); });
    if (fixed != families.end()) font = named(*fixed);
  }
  // The style flags are cleared so every box shows plain text, whichever of the three fonts was
  // picked.
  font.setBold(false);
  font.setItalic(false);
  font.setUnderline(false);
  font.setStrikeOut(false);
  windowFont_ = font;
  set_font_in_all_boxes();
}

void MainForm::set_font_in_all_boxes() {
  // The casts give the braced list one pointer type, which the range-for needs to deduce its
  // initializer list; the five boxes then share windowFont_.
  for (QPlainTextEdit* box : {static_cast<QPlainTextEdit*>(txtSource), static_cast<QPlainTextEdit*>(txtSchema),
                              static_cast<QPlainTextEdit*>(txtResult), txtHelp2, txtConsole})
    box->setFont(windowFont_);
}

void MainForm::select_fonts() {
  handle("exception when selecting a font.", [this] { dlg_SelectFont(windowFont_, this); });
}

void MainForm::mnuFont_Click() {
  handle("In menu Font.", [this] {
    select_fonts();
    // Only the current element box, or the console when no element box is current, takes the font
    // here; the other boxes keep theirs until set_font_in_all_boxes runs.
    QPlainTextEdit* current = currentElementBox();
    (current != nullptr ? current : txtConsole)->setFont(windowFont_);
  });
}

void MainForm::mnuClearConsole_Click() {
  handle("In menu Clear Console.", [this] { txtConsole->clear(); });
}

void MainForm::mnuTextBoxSizeLimit_Click() {
  handle("In menu Text Box Size Limit.", [this] {
    QString answer = QString::number(buffers_.sizeLimit);
    // The field opens with the current limit; a cancelled dialog or an empty answer leaves the
    // limit unchanged.
    if (!Dialogs().input(this, QStringLiteral("Limit (in bytes) can be input here"),
                         QStringLiteral("Text Boxes Size Limit"), answer) ||
        answer.isEmpty())
      return;
    const std::string text = ToBytes(answer);
    std::int32_t limit = 0;
    // A text ToWholeNumber cannot read is reported with the text entered, and the old limit stays.
    try {
      limit = tralvex::ToWholeNumber(text);
    } catch (...) {
      message("Cannot interpret size limit: " + text + "\r\n" + tralvex::CaughtError().ToString());
      return;
    }
    // Only limits of 10 or more are taken: "9" is refused with a message, "10" becomes the new
    // limit.
    if (limit > 9) buffers_.sizeLimit = limit;
    else message("Size limit is less than 10: " + text);
  });
}

void MainForm::cmdSetHex_Click() {
  handle("Unexpected exception at \"hex\" option.", [this] {
    ElementBox* current = currentElementBox();
    if (current == nullptr) return;
    ElementBuffer& element = current->element();
    UserWaitWarning();
    std::int64_t caret = current->caret();
    const std::string escaped =
        qelm::cmdSetHex(this, current->boxBytes(caret), caret, element.escapeChar, element.escapeSet);
    lblEscaped->hide();
    current->setBoxBytes(escaped, caret);
    UserDontWait();
    current->setFocus();
    // The buffers are synced with the box around the caret only after the replacement, so the
    // element's text follows the converted bytes.
    buffers_.tbb_Sync(*current, kAroundCaret, true);
  });
}

void MainForm::cmdViewInDefaultBrowser_Click() {
  handle("In View in Default Browser.", [this] {
    qelm::cmdViewInDefaultBrowser(this, appFolder_, st_.currentElement, [this]() -> std::string {
      ElementBox& current = box(st_.currentElement);
      // The box is synced before its text is read, so the browser shows edits that are still only
      // in the box.
      buffers_.tbb_Sync(current, kAroundCaret, true);
      return current.element().text;
    });
  });
}

void MainForm::mnuReadMeAndLicense_Click() {
  handle("In menu ReadMe.", [this] { qelm::mnuReadMeAndLicense(this, st_.examplesFolder); });
}

std::string MainForm::elementPath(ProjectElement element) const {
  // Any element other than Schema counts as Source; setElementPath, elementText and loadElement
  // make the same choice.
  return element == ProjectElement::Schema ? st_.schemaPath : st_.sourcePath;
}

void MainForm::setElementPath(ProjectElement element, const std::string& path) {
  (element == ProjectElement::Schema ? st_.schemaPath : st_.sourcePath) = path;
}

std::string MainForm::elementText(ProjectElement element) const {
  return element == ProjectElement::Schema ? st_.schema.text : st_.source.text;
}

void MainForm::loadElement(ProjectElement element, const std::string& text) {
  buffers_.tbb_Load(element == ProjectElement::Schema ? *txtSchema : *txtSource, text);
}

void MainForm::showNames(const NameFields& names) {
  txtProjectFile->setText(FromBytes(names.projectFile));
  txtUmbrellaPath->setText(FromBytes(names.umbrellaPath));
  txtUmbrellaPath->setVisible(names.umbrellaVisible);
  txtSchemaFile->setText(FromBytes(names.schemaFile));
  txtSourceFile->setText(FromBytes(names.sourceFile));
  // The three file name fields get a white base; the umbrella field's visibility follows
  // names.umbrellaVisible instead.
  for (QLineEdit* field : {txtProjectFile, txtSchemaFile, txtSourceFile}) {
    QPalette colours = field->palette();
    colours.setColor(QPalette::Base, Qt::white);
    field->setPalette(colours);
  }
}

}  // namespace qelm
