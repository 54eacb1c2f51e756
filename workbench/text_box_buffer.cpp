/*
 * Keeps each element box showing only a window of its element's full text. The window's bounds,
 * the text's length and the line count before the window live in the box's tag string. tbb_Sync
 * reads the box back, unescaping it when the element has an escape set. It then splices that
 * window into the full text, picks a new window by mode and writes it into the box, escaped if
 * needed. tbb_ReadState and tbb_UpdatePositionDisplay turn the same state into line, column and
 * position figures and a scroll marker. TextBoxBuffer, fed by the box's events, re-windows at
 * window edges or past sizeLimit.
 */
#include "workbench/text_box_buffer.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <utility>

#include "workbench/escaping.h"
#include "workbench/twips.h"

namespace qelm {

namespace {

constexpr char kCR = '\r';
constexpr char kLF = '\n';

bool Has(const std::string& text, char c) { return text.find(c) != std::string::npos; }

// A CR that is not the first half of a CR LF pair cannot be shown plainly.
bool HasLoneCR(const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] == kCR && (i + 1 == text.size() || text[i + 1] != kLF)) return true;
  return false;
}

// Line feeds among the first `count` characters, and the 1-based position of
// the last of them (0 when none).
std::pair<Pos, Pos> LineFeedsBefore(const std::string& text, Pos count) {
  Pos n = 0;
  Pos last = 0;
  // count may exceed the text; the scan stops at its end. Example: "ab\ncd\n" with count 4 gives
  // {1, 3}.
  const Pos limit = std::min<Pos>(count, static_cast<Pos>(text.size()));
  for (Pos i = 0; i < limit; ++i) {
    if (text[static_cast<std::size_t>(i)] == kLF) {
      ++n;
      last = i + 1;
    }
  }
  return {n, last};
}

// A document's raw text marks block breaks with U+2029, so all three characters count as breaks.
bool IsLineBreak(QChar c) { return c == u'\n' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator; }

}  // namespace

// A part count other than five, or any part that is not an integer, yields the default tag.
WindowTag ParseTag(const QString& tag) {
  const QStringList parts = tag.split(u':');
  WindowTag t;
  if (parts.size() != 5) return t;
  Pos values[5];
  for (int i = 0; i < 5; ++i) {
    bool ok = false;
    values[i] = parts[i].toLongLong(&ok);
    if (!ok) return WindowTag{};
  }
  return {values[0], values[1], values[2], values[3], values[4]};
}

QString FormatTag(const WindowTag& t) {
  return QStringLiteral("%1:%2:%3:%4:%5").arg(t.start).arg(t.end).arg(t.total).arg(t.line).arg(t.lastLF);
}

ElementBox::ElementBox(TextBoxBuffer& buffers, ElementBuffer& element, QWidget* parent)
    : QPlainTextEdit(parent), buffers_(buffers), element_(element) {
  setLineWrapMode(QPlainTextEdit::NoWrap);
  // Replacing the box text clears the document's modified flag; only the
  // user's typing sets it.
  connect(document(), &QTextDocument::modificationChanged, this, [this](bool modified) {
    if (modified && !replacing_) setEdited(true);
  });
}

void ElementBox::replaceText(const QString& text) {
  replacing_ = true;
  setPlainText(text);
  replacing_ = false;
}

void ElementBox::setEdited(bool edited) {
  if (element_.edited == edited) return;
  element_.edited = edited;
  emit editedChanged();
}

std::string ElementBox::boxBytes(std::int64_t& caret) const {
  return BoxToBytes(document()->toRawText(), lineEnd, caret);
}

void ElementBox::setBoxBytes(const std::string& bytes, std::int64_t caret) {
  // The line end is detected from the new bytes before conversion, so this window and the next
  // boxBytes call use the same line end.
  lineEnd = DetectLineEnd(bytes, lineEnd);
  replaceText(BytesToBox(bytes, lineEnd, caret));
  setCaret(static_cast<int>(caret));
}

void ElementBox::setCaret(int position) {
  QTextCursor cursor = textCursor();
  cursor.setPosition(std::clamp(position, 0, length()));
  setTextCursor(cursor);
}

void ElementBox::keyPressEvent(QKeyEvent* event) {
  // The buffer sees the key before the box acts on it, so it reads the caret from before the move,
  // and any re-windowing happens first.
  buffers_.tbb_KeyDown(*this, event->key(), event->modifiers());
  QPlainTextEdit::keyPressEvent(event);
}

void ElementBox::keyReleaseEvent(QKeyEvent* event) {
  QPlainTextEdit::keyReleaseEvent(event);
  // A held key syncs once, on its final release.
  if (!event->isAutoRepeat()) buffers_.tbb_KeyUp(*this);
}

void ElementBox::mouseReleaseEvent(QMouseEvent* event) {
  // Runs after the base handler, so the click has already moved the caret.
  QPlainTextEdit::mouseReleaseEvent(event);
  buffers_.tbb_MouseUp(*this);
}

void ElementBox::focusOutEvent(QFocusEvent* event) {
  buffers_.focusLeft();
  QPlainTextEdit::focusOutEvent(event);
}

// The tag describes an empty window before the first character, so tbb_Sync's merge has nothing to
// replace; kTop then shows the first window.
void TextBoxBuffer::tbb_Load(ElementBox& box, std::string text) {
  box.element().text = std::move(text);
  box.setEdited(false);
  box.tag = FormatTag({1, 0, static_cast<Pos>(box.element().text.size()), 0, 0});
  box.replaceText(QString());
  tbb_Sync(box, kTop, true);
}

// Reads the box without changing the element; the caret goes through the byte conversion and the
// unescaping.
BoxState TextBoxBuffer::tbb_ReadState(const ElementBox& box) const {
  const ElementBuffer& element = box.element();
  BoxState s;
  std::int64_t caret = box.caret();
  const std::string bytes = box.boxBytes(caret);
  s.shown = element.escapeSet.empty() ? bytes
                                      : ascii_Unescape(bytes, element.escapeChar, element.escapeSet, caret);
  s.caretInBox = caret;
  const WindowTag tag = ParseTag(box.tag);
  s.start = tag.start;
  s.end = tag.end;
  s.line = tag.line;
  s.lastLF = tag.lastLF;
  // The 1-based position of the character before the caret. Example: a window from 101 with caret
  // offset 0 gives 100.
  s.caretPos = s.start + s.caretInBox - 1;
  // The window's edits change the total by the amount they grew. Example: total 1000, window
  // 101..200 (100 characters), now 103 characters long, gives 1003.
  s.total = static_cast<Pos>(s.shown.size()) + tag.total - (s.end - s.start + 1);
  return s;
}

void TextBoxBuffer::tbb_Sync(ElementBox& box, int mode, bool update, Pos around) {
  wait_.UserWaitWarning();
  ElementBuffer& element = box.element();
  BoxState s = tbb_ReadState(box);

  // Merge the window back; a tag that does not fit the text is clamped.
  std::string& full = element.text;
  const Pos length = static_cast<Pos>(full.size());
  const Pos head = std::clamp<Pos>(s.start - 1, 0, length);
  const Pos tail = std::clamp<Pos>(s.end, head, length);
  full.replace(static_cast<std::size_t>(head), static_cast<std::size_t>(tail - head), s.shown);
  const Pos total = static_cast<Pos>(full.size());

  // Half-width of the window: a sizeLimit of 15000 gives 5000 characters, or 1667 when escaping is
  // on.
  const double k = element.escapeSet.empty() ? 3.0 : 9.0;
  const Pos span = static_cast<Pos>(std::nearbyint(static_cast<double>(sizeLimit) / k));
  // around is used only with kAroundCaret and is clamped to the text's length.
  Pos caretPos = around >= 0 && mode <= kAroundCaret ? std::min<Pos>(around, static_cast<Pos>(full.size())) : s.caretPos;
  Pos start = 0;
  Pos end = 0;
  if (mode <= kAroundCaret) {
    start = caretPos - span;
    end = caretPos + span;
  } else if (mode == kTop) {
    caretPos = 0;
    start = 1;
    end = 2 * span;
  } else {
    caretPos = total;
    end = total;
    start = total - 2 * span;
  }
  start = std::max<Pos>(start, 1);
  end = std::min(end, total);
  auto at = [&](Pos p) { return full[static_cast<std::size_t>(p - 1)]; };
  // A window may not split a CR LF pair: a start on the LF takes its CR in, and an end on the CR
  // takes its LF.
  if (start > 1 && start <= total && at(start - 1) == kCR && at(start) == kLF) --start;
  if (end >= 1 && end < total && at(end) == kCR && at(end + 1) == kLF) ++end;

  const std::int64_t shownBefore = around >= 0 ? end - start + 1 : static_cast<std::int64_t>(s.shown.size());
  // The number of window characters before the caret. Example: caretPos 6000 with start 1000 gives
  // 5001.
  std::int64_t caretInBox = std::clamp<std::int64_t>(caretPos - start + 1, 0, std::max<std::int64_t>(shownBefore, 0));
  const std::string shown =
      end >= start ? full.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(end - start + 1))
                   : std::string();

  // Characters a plain box would lose switch escaping on for this element.
  if (Has(shown, '\0') && !Has(element.escapeSet, '\0')) element.escapeSet += '\0';
  if (!Has(element.escapeSet, kCR) && (HasLoneCR(shown) || HasMixedLineEnds(shown))) {
    element.escapeSet += kCR;
    PairLineEnds(element.escapeSet);
  }

  std::int64_t boxCaret = caretInBox;
  const std::string boxBytes = element.escapeSet.empty()
                                   ? shown
                                   : ascii_Escape(shown, element.escapeChar, element.escapeSet, boxCaret);
  if (box.beforeNewWindow) box.beforeNewWindow(start);
  box.setBoxBytes(boxBytes, boxCaret);

  // line is 1 plus the line feeds before the window; lastLF is the position of the last of them,
  // or 0 when there are none.
  const auto [lineFeeds, lastLF] = LineFeedsBefore(full, start - 1);
  const WindowTag tag{start, end, total, 1 + lineFeeds, lastLF};
  box.tag = FormatTag(tag);
  if (update) {
    tbb_UpdatePositionDisplay(shown, element, caretInBox, start, end, total, caretPos + 1, tag.line, tag.lastLF);
    displayUpdated_ = true;
  }
  wait_.UserDontWait();
}

// first is 1-based; a count below 1 still needs the character at first to be in the window.
void TextBoxBuffer::tbb_Select(ElementBox& box, Pos first, Pos count) {
  WindowTag tag = ParseTag(box.tag);
  const Pos last = first + std::max<Pos>(count, 1) - 1;
  if (first < tag.start || last > tag.end) {
    tbb_Sync(box, kAroundCaret, true, first - 1);
    tag = ParseTag(box.tag);
  }
  ElementBuffer& element = box.element();
  const Pos length = static_cast<Pos>(element.text.size());
  const Pos start = std::clamp<Pos>(tag.start, 1, length + 1);
  const Pos end = std::clamp<Pos>(tag.end, start - 1, length);
  const std::string shown = element.text.substr(static_cast<std::size_t>(start - 1),
                                                static_cast<std::size_t>(end - start + 1));
  // A text offset in the window, carried through the escaping and the box's own characters.
  auto inBox = [&](Pos position) {
    // Example: a window from 1001 and a position of 1010 give offset 9 before escaping.
    std::int64_t offset = std::clamp<Pos>(position - start, 0, static_cast<Pos>(shown.size()));
    const std::string bytes =
        element.escapeSet.empty() ? shown : ascii_Escape(shown, element.escapeChar, element.escapeSet, offset);
    BytesToBox(bytes, box.lineEnd, offset);
    return static_cast<int>(offset);
  };
  QTextCursor cursor = box.textCursor();
  cursor.setPosition(std::clamp(inBox(first), 0, box.length()));
  cursor.setPosition(std::clamp(inBox(first + count), 0, box.length()), QTextCursor::KeepAnchor);
  box.setTextCursor(cursor);
  box.ensureCursorVisible();
  tbb_ShowPosition(box);
}

void TextBoxBuffer::tbb_ShowPosition(ElementBox& box) {
  wait_.UserWaitWarning();
  const BoxState s = tbb_ReadState(box);
  tbb_UpdatePositionDisplay(s.shown, box.element(), s.caretInBox, s.start, s.end, s.total, s.caretPos + 1, s.line,
                            s.lastLF);
  wait_.UserDontWait();
}

void TextBoxBuffer::tbb_UpdatePositionDisplay(const std::string& shown, const ElementBuffer& element,
                                              std::int64_t caretInBox, Pos start, Pos end, Pos total, Pos pos,
                                              Pos line, Pos lastLF) {
  // The column counts from the last line feed before the caret: inside the window if there is one,
  // else the tag's lastLF. Example: a window from 101, lastLF 90, five characters before the caret
  // and no line feed give pos 106 and column 16.
  const auto [lineFeeds, lastInShown] = LineFeedsBefore(shown, caretInBox);
  const Pos lineStart = lineFeeds > 0 ? start - 1 + lastInShown : lastLF;
  line += lineFeeds;
  display.positionInLine->setText(QString::number(pos - lineStart));
  display.lines->setText(QString::number(line));
  display.globalPosition->setText(QString::number(pos));

  const Pos width = end - start + 1;
  if (width == total || static_cast<Pos>(shown.size()) == total) {
    display.scroll->hide();
  } else {
    display.scroll->show();
    const double h = ToTwips(display.scroll->height());
    // Top and height follow the window's place and width in the text, in twips. Near the bottom
    // the marker is pinned to the last 150 twips, and it is never shorter than 50.
    double top = total == 0 ? 0 : h * static_cast<double>(start - 1) / static_cast<double>(total);
    double height = total == 0 ? h : h * static_cast<double>(width) / static_cast<double>(total);
    if (top > h - 150) top = h - 150, height = 150;
    if (height < 50) height = 50;
    const int barWidth = ToTwips(display.scroll->width()) - 70;
    SetGeometryInTwips(display.scrollBar, {35, static_cast<int>(std::lround(top)), barWidth,
                                            static_cast<int>(std::lround(height))});
  }

  display.escaped->setText(FromBytes(element.escapeChar));
  display.escaped->setVisible(!element.escapeSet.empty());
  for (QWidget* w : {static_cast<QWidget*>(display.lines), static_cast<QWidget*>(display.positionInLine),
                     static_cast<QWidget*>(display.globalPosition), display.hexButton, display.wait})
    w->show();
  for (QWidget* caption : display.captions)
    if (caption != nullptr) caption->show();
}

// Ignored while the user must wait. The box's base handler still runs afterwards, so the key also
// acts on the re-windowed box.
void TextBoxBuffer::tbb_KeyDown(ElementBox& box, int key, Qt::KeyboardModifiers modifiers) {
  if (wait_.userMustWait()) return;
  const int caret = box.caret();
  const int length = box.length();
  if ((modifiers & ~Qt::KeypadModifier) == Qt::ControlModifier) {
    // Applies to Ctrl alone or with the keypad flag. Ctrl+PageUp and Ctrl+PageDown put the caret
    // at the box's edge and re-centre the window there. Ctrl+Home and Ctrl+End jump to the text's
    // first or last window.
    topAnchor_ = bottomAnchor_ = 0;
    switch (key) {
      case Qt::Key_PageUp:
        box.setCaret(0);
        sync(box);
        break;
      case Qt::Key_PageDown:
        box.setCaret(length);
        sync(box);
        break;
      case Qt::Key_End:
        tbb_Sync(box, kBottom, true);
        break;
      case Qt::Key_Home:
        tbb_Sync(box, kTop, true);
        break;
      default:
        break;
    }
    return;
  }
  // Whether a line break lies in [from, to) of the box text.
  auto breakBetween = [&box](int from, int to) {
    const QString text = box.document()->toRawText();
    for (int i = from; i < to && i < text.size(); ++i)
      if (IsLineBreak(text[i])) return true;
    return false;
  };
  switch (key) {
    case Qt::Key_Left:
      topAnchor_ = bottomAnchor_ = 0;
      // At the window's edge, re-windowing around the caret gives the arrow text to move into.
      if (caret == 0) sync(box);
      break;
    case Qt::Key_Right:
      topAnchor_ = bottomAnchor_ = 0;
      if (caret == length) sync(box);
      break;
    case Qt::Key_Up:
    case Qt::Key_PageUp: {
      bottomAnchor_ = 0;
      // The window moves when the caret is on the box's first line (at most 159 with no break
      // before it). It also moves when the previous Up left the caret where it was. topAnchor_
      // stores caret + 1, so 0 means there is no anchor.
      const bool firstLine = caret <= 159 && !breakBetween(0, caret);
      if (firstLine || caret + 1 == topAnchor_) {
        sync(box);
        topAnchor_ = 0;
      } else {
        topAnchor_ = caret + 1;
      }
      break;
    }
    case Qt::Key_Down:
    case Qt::Key_PageDown: {
      topAnchor_ = 0;
      // Mirrors the Up case: the caret is within 160 of the end with no break after it, or the
      // previous Down did not move it.
      const bool lastLine = length - caret < 160 && !breakBetween(caret, length);
      if (lastLine || caret + 1 == bottomAnchor_) {
        sync(box);
        bottomAnchor_ = 0;
      } else {
        bottomAnchor_ = caret + 1;
      }
      break;
    }
    default:
      topAnchor_ = bottomAnchor_ = 0;
      break;
  }
}

// displayUpdated_ is cleared first, so only a sync made here skips the separate position refresh.
// A box that the user's edits grew past sizeLimit is re-windowed.
void TextBoxBuffer::tbb_KeyUp(ElementBox& box) {
  if (wait_.userMustWait()) return;
  displayUpdated_ = false;
  if (box.length() > sizeLimit) sync(box);
  if (!displayUpdated_) tbb_ShowPosition(box);
}

void TextBoxBuffer::tbb_MouseUp(ElementBox& box) {
  if (wait_.userMustWait()) return;
  // Same rule as key release: a box over sizeLimit is re-windowed; otherwise only the position
  // display is refreshed.
  if (box.length() > sizeLimit) sync(box);
  else tbb_ShowPosition(box);
}

}  // namespace qelm
