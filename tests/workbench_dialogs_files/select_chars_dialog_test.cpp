/*
 * Tests the dialog that picks the characters to escape in the hexadecimal text view, and
 * cmdSetHex, which runs that dialog and re-escapes the editor text. In the palette's first row,
 * position p holds code p+1, with tab, LF and CR shown as the letters t, n and r. AddFromPalette
 * selects positions there and presses the add button. The shown set writes each member as the
 * escape character followed by a letter or two hex digits, and text typed in that box is parsed
 * back into the set. ScriptedDialogs stands in for the dialog service, so the modal dialog opened
 * by cmdSetHex runs through a script.
 */
#include "workbench/select_chars_dialog.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

#include <gtest/gtest.h>

#include "scripted_dialogs.h"

namespace qelm {
namespace {

using namespace std::string_literals;

// Selects palette positions [start, start + length) (0-based) and presses "add ".
void AddFromPalette(frmSelectCharsToEscape& w, int start, int length) {
  QTextCursor cursor = w.txtCharsToCopyAndPaste->textCursor();
  cursor.setPosition(start);
  // The anchor stays at start, so exactly the positions start to start+length-1 are selected.
  cursor.setPosition(start + length, QTextCursor::KeepAnchor);
  w.txtCharsToCopyAndPaste->setTextCursor(cursor);
  w.cmdAddToEscapees->click();
}

TEST(SelectChars, PaletteHoldsEveryCodeInItsPosition) {
  ScriptedDialogs dialogs;
  frmSelectCharsToEscape w("^", "");
  const QString row = w.txtCharsToCopyAndPaste->toPlainText().section(QLatin1Char('\n'), 0, 0);
  // 255 positions for codes 1 to 255: position 64 holds 65 ("A") and position 254 holds 255.
  ASSERT_EQ(row.size(), 255);
  EXPECT_EQ(row[8], QLatin1Char('t'));
  EXPECT_EQ(row[9], QLatin1Char('n'));
  EXPECT_EQ(row[12], QLatin1Char('r'));
  EXPECT_EQ(row[64].unicode(), 65);
  EXPECT_EQ(row[254].unicode(), 255);
  EXPECT_TRUE(w.txtCharsToCopyAndPaste->isReadOnly());
  EXPECT_EQ(w.windowTitle(), "Tune up hexadecimal text view");
}

TEST(SelectChars, AddFromPalette) {
  ScriptedDialogs dialogs;
  frmSelectCharsToEscape w("^", "\t");
  // A tab is shown with its letter form, "^t".
  EXPECT_EQ(w.txtSelected->toPlainText(), "^t");
  AddFromPalette(w, 64, 2);  // "A" and "B"
  EXPECT_EQ(w.escapeSet(), "\tAB");
  // Letters with no short form are shown as hex: A as ^41.
  EXPECT_EQ(w.txtSelected->toPlainText(), "^t^41^42");
  // A character already in the set is not added again.
  AddFromPalette(w, 65, 1);  // already there
  EXPECT_EQ(w.escapeSet(), "\tAB");
  AddFromPalette(w, 12, 1);  // CR brings LF along
  EXPECT_EQ(w.escapeSet(), "\tAB\r\n");
  // Positions 250 to 255 run past the row, and nothing is added, not even the valid positions 250
  // to 254; the next add of 254 alone shows that 255 was not added here.
  AddFromPalette(w, 250, 6);  // reaches position 256: nothing is added
  AddFromPalette(w, 300, 3);  // the ruler row holds no characters
  EXPECT_EQ(w.escapeSet(), "\tAB\r\n");
  AddFromPalette(w, 254, 1);
  EXPECT_EQ(w.escapeSet(), "\tAB\r\n\xff");
}

TEST(SelectChars, TypingInTheSetBox) {
  ScriptedDialogs dialogs;
  frmSelectCharsToEscape w("^", "");
  w.txtSelected->setPlainText("xy");  // with an empty set the characters themselves join
  EXPECT_EQ(w.escapeSet(), "xy");
  // Plain characters are redisplayed in escaped form once they join the set.
  EXPECT_EQ(w.txtSelected->toPlainText(), "^78^79");
  w.txtSelected->setPlainText("^78 ^0a\r\n^t");  // escaped forms; blanks and line breaks are ignored
  EXPECT_EQ(w.escapeSet(), "x\n\t\r");
  w.txtSelected->setPlainText("");
  EXPECT_EQ(w.escapeSet(), "");
}

TEST(SelectChars, EscapeCharacterChangesTheShownSet) {
  ScriptedDialogs dialogs;
  frmSelectCharsToEscape w("^", "\t~");
  // "~" is code 0x7E and has no letter form.
  EXPECT_EQ(w.txtSelected->toPlainText(), "^t^7e");
  w.txtEscapeChar->setText("~");
  // When "~" is the escape character, "~" itself is shown doubled as "~~".
  EXPECT_EQ(w.txtSelected->toPlainText(), "~t~~");
  w.txtEscapeChar->setText("");
  // An empty escape box falls back to the earlier escape character for display.
  EXPECT_EQ(w.txtSelected->toPlainText(), "^t^7e");
}

// Close applies the edited escape character and set; Cancel leaves applied() false.
TEST(SelectChars, ApplyAndCancel) {
  ScriptedDialogs dialogs;
  {
    frmSelectCharsToEscape w("^", "\t");
    w.txtEscapeChar->setText("~");
    AddFromPalette(w, 64, 1);
    w.cmdClose->click();
    EXPECT_TRUE(w.applied());
    EXPECT_EQ(w.escapeChar(), "~");
    EXPECT_EQ(w.escapeSet(), "\tA");
  }
  {
    frmSelectCharsToEscape w("^", "\t");
    w.txtEscapeChar->setText("");  // an empty box keeps the escape character
    w.cmdClose->click();
    EXPECT_EQ(w.escapeChar(), "^");
  }
  {
    frmSelectCharsToEscape w("^", "\t");
    AddFromPalette(w, 64, 1);
    w.cmdCancel->click();
    EXPECT_FALSE(w.applied());
  }
}

TEST(HexButton, ReEscapesTheBoxWithTheNewPair) {
  ScriptedDialogs dialogs;
  std::string esc = "^";
  std::string set;
  // caret is a position in the box text and is updated by reference.
  std::int64_t caret = 2;  // after "a\t"
  // The script returns the dialog's own result, so exec reports what the Close button set.
  dialogs.script = [](QDialog* dialog) {
    auto* w = dynamic_cast<frmSelectCharsToEscape*>(dialog);
    AddFromPalette(*w, 8, 1);  // tab
    w->cmdClose->click();
    return w->result();
  };
  // The new set escapes the tab, and the escape character inside the text is doubled. The caret
  // moves from 2 to 3 because the tab now takes two characters.
  EXPECT_EQ(cmdSetHex(nullptr, "a\tb^", caret, esc, set), "a^tb^^");
  EXPECT_EQ(set, "\t");
  EXPECT_EQ(caret, 3);

  // Emptying the set turns escaping off: the box gets the plain text back.
  dialogs.script = [](QDialog* dialog) {
    auto* w = dynamic_cast<frmSelectCharsToEscape*>(dialog);
    w->txtSelected->setPlainText("");
    w->cmdClose->click();
    return w->result();
  };
  // The old escaped text is decoded back to plain text, and the caret goes back from 3 to 2.
  EXPECT_EQ(cmdSetHex(nullptr, "a^tb^^", caret, esc, set), "a\tb^");
  EXPECT_EQ(set, "");
  EXPECT_EQ(caret, 2);

  dialogs.script = nullptr;  // cancelled: the pair stays
  set = "\t";
  EXPECT_EQ(cmdSetHex(nullptr, "a^tb", caret, esc, set), "a^tb");
  EXPECT_EQ(set, "\t");
  // Each of the three calls opened the dialog exactly once.
  EXPECT_EQ(dialogs.execCount, 3);
}

}  // namespace
}  // namespace qelm
