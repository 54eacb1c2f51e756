#pragma once

// The windowed element boxes: each of the schema, source and result boxes
// shows a window of its element's full text, moves the window when the caret
// reaches its edges, merges the user's edits back, and may show the window
// escaped. The window's bounds live in the box's tag text.

#include <QPlainTextEdit>
#include <cstdint>
#include <functional>
#include <string>

#include "workbench/byte_text.h"

class QLabel;
class QLineEdit;

namespace qelm {

using Pos = std::int64_t;

// The full text behind an element box and its escape pair.
struct ElementBuffer {
  std::string text;
  std::string escapeChar = "^";
  std::string escapeSet;  // empty = escaping off
  bool edited = false;    // the user changed the text since it was loaded or saved
};

// The window a box shows, as its tag holds it ("start:end:total:line:lastLF").
struct WindowTag {
  Pos start = 1;
  Pos end = 0;
  Pos total = 0;
  Pos line = 0;
  Pos lastLF = 0;
};
// An empty or unreadable tag reads as a freshly loaded empty box.
WindowTag ParseTag(const QString& tag);
QString FormatTag(const WindowTag& tag);

// The controls of the control frame that show where the caret is.
struct PositionDisplay {
  QLineEdit* lines = nullptr;           // txtLines
  QLineEdit* positionInLine = nullptr;  // txtPositionInLine
  QLineEdit* globalPosition = nullptr;  // txtGlobalPosition
  QWidget* scroll = nullptr;            // picScroll
  QWidget* scrollBar = nullptr;         // shpScroll
  QLabel* escaped = nullptr;            // lblEscaped
  QWidget* hexButton = nullptr;         // cmdSetHex
  QWidget* wait = nullptr;              // lblWait
  QWidget* captions[3] = {};            // lblCaret: "Line", "Column", "Position"
};

// The window's owner disables its input while a box is re-windowed.
class WaitIndicator {
 public:
  virtual ~WaitIndicator() = default;
  virtual void UserWaitWarning() = 0;
  virtual void UserDontWait() = 0;
  virtual bool userMustWait() const = 0;
};

class TextBoxBuffer;

// An element box: shows a window of its element's text, as the toolkit's
// text, and routes its key, mouse and focus events to the buffer.
class ElementBox : public QPlainTextEdit {
  Q_OBJECT

 public:
  ElementBox(TextBoxBuffer& buffers, ElementBuffer& element, QWidget* parent);

  ElementBuffer& element() { return element_; }
  const ElementBuffer& element() const { return element_; }
  QString tag;
  // How line breaks of this box are written in bytes; follows the last window shown.
  LineEnd lineEnd = LineEnd::CrLf;

  // The box text as bytes (escaped when escaping is on); caret in and out as
  // a 0-based byte offset.
  std::string boxBytes(std::int64_t& caret) const;
  void setBoxBytes(const std::string& bytes, std::int64_t caret);
  // The caret as a 0-based offset into the box's own text.
  int caret() const { return textCursor().position(); }
  void setCaret(int position);
  int length() const { return document()->characterCount() - 1; }
  // Marks the element's text as edited by the user, or not (loaded, saved).
  void setEdited(bool edited);
  // Replaces the box text; no edit of the user's.
  void replaceText(const QString& text);
  // Called before the box shows a new window, with the window's first
  // position in the full text (the schema's colours start there).
  std::function<void(Pos start)> beforeNewWindow;

 signals:
  void editedChanged();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  TextBoxBuffer& buffers_;
  ElementBuffer& element_;
  bool replacing_ = false;
};

// What tbb_ReadState finds in a box (positions into the element's full text).
struct BoxState {
  Pos start = 1;
  Pos end = 0;
  Pos caretPos = 0;         // position of the character before the caret
  std::int64_t caretInBox = 0;  // 0-based, in the unescaped window
  std::string shown;        // the window, unescaped
  Pos total = 0;            // the full text's length after the window's edits
  Pos line = 0;
  Pos lastLF = 0;
};

enum SyncMode { kAroundCaret = 0, kTop = 1, kBottom = 2 };

// The buffer operations shared by the three element boxes.
class TextBoxBuffer {
 public:
  explicit TextBoxBuffer(WaitIndicator& wait) : wait_(wait) {}

  // Where the caret position is shown; set once the controls exist.
  PositionDisplay display;

  // The text box size limit L; windows span 2 x L / 3 characters (2 x L / 9 escaped).
  std::int64_t sizeLimit = 15000;

  void tbb_Load(ElementBox& box, std::string text);
  BoxState tbb_ReadState(const ElementBox& box) const;
  // Merges the box into its element's text and re-windows it (SyncMode);
  // around >= 0 puts the window around that 0-based text position instead
  // of the caret.
  void tbb_Sync(ElementBox& box, int mode, bool update, Pos around = -1);
  // Selects `count` characters of the full text from 1-based position
  // `first`, re-windowing the box when they lie outside its window.
  void tbb_Select(ElementBox& box, Pos first, Pos count);
  void tbb_ShowPosition(ElementBox& box);
  void tbb_UpdatePositionDisplay(const std::string& shown, const ElementBuffer& element, std::int64_t caretInBox,
                                 Pos start, Pos end, Pos total, Pos pos, Pos line, Pos lastLF);

  void tbb_KeyDown(ElementBox& box, int key, Qt::KeyboardModifiers modifiers);
  void tbb_KeyUp(ElementBox& box);
  void tbb_MouseUp(ElementBox& box);
  // Focus left a box (not merely disabled for a wait): forget the anchors.
  void focusLeft() {
    if (!wait_.userMustWait()) topAnchor_ = bottomAnchor_ = 0;
  }

 private:
  void sync(ElementBox& box) { tbb_Sync(box, kAroundCaret, true); }

  WaitIndicator& wait_;
  int topAnchor_ = 0;
  int bottomAnchor_ = 0;
  bool displayUpdated_ = false;
};

}  // namespace qelm
