/*
 * Exercises TextBoxBuffer against one ElementBox on a bench of plain widgets: tbb_Load puts a
 * window of an element's text into the box, while tbb_KeyDown and tbb_Sync move that window or
 * write the box back into the element. Each result is read from the box's tag, the bytes the box
 * shows, the position readouts and the element's whole text. The expected tags show that the first
 * three tag fields are the window's 1-based first and last byte and the text's length. In these
 * tests a window is two thirds of the size limit, so 300 gives 200 bytes, 30 gives 20 and 15000
 * gives 10000.
 */
#include "workbench/text_box_buffer.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "workbench/twips.h"

using namespace qelm;

namespace {

// Keeps the wait state in a single flag, so the buffer's warnings and its check for them work
// without a real indicator.
class FakeWait : public WaitIndicator {
 public:
  bool waiting = false;
  void UserWaitWarning() override { waiting = true; }
  void UserDontWait() override { waiting = false; }
  bool userMustWait() const override { return waiting; }
};

// One element box with the position display it updates.
struct Bench {
  QWidget window;
  QLineEdit* lines = new QLineEdit(&window);
  QLineEdit* column = new QLineEdit(&window);
  QLineEdit* global = new QLineEdit(&window);
  QFrame* scroll = new QFrame(&window);
  QFrame* bar = new QFrame(scroll);
  QLabel* escaped = new QLabel(&window);
  QPushButton* hex = new QPushButton(&window);
  QLabel* wait = new QLabel(&window);
  FakeWait waitIndicator;
  TextBoxBuffer buffers{waitIndicator};
  ElementBuffer element;
  ElementBox* box = new ElementBox(buffers, element, &window);

  explicit Bench(std::int64_t limit) {
    buffers.sizeLimit = limit;
    // The display widgets receive the buffer's position readouts, the escape label and the scroll
    // bar these tests inspect.
    buffers.display = {lines, column, global, scroll, bar, escaped, hex, wait};
    // The scroll frame is given a height so the bar's place can be checked against it at the
    // text's end.
    scroll->setGeometry(0, 0, 16, 300);
  }
  // Puts the caret after `bytes` bytes of the window.
  void caretAfter(std::int64_t bytes) {
    std::int64_t ignored = 0;
    std::int64_t at = bytes;
    // BytesToBox turns the byte count in `at` into a caret position in the box, which need not
    // equal the byte count.
    BytesToBox(box->boxBytes(ignored), box->lineEnd, at);
    box->setCaret(static_cast<int>(at));
  }
  std::string shown() const {
    std::int64_t caret = 0;
    return box->boxBytes(caret);
  }
};

// Digits cycle 0 to 9, so the digit at offset i is i mod 10 and any shift of a window shows up in
// a substring comparison.
std::string Digits(std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += static_cast<char>('0' + i % 10);
  return text;
}

}  // namespace

class TextBoxBufferTest : public QObject {
  Q_OBJECT

 private slots:
  void windowFollowsTheCaret();
  void lineEndPairsStayTogether_data();
  void lineEndPairsStayTogether();
  void longTextLoadsItsStartAndCtrlEndShowsItsEnd();
  void unshowableCharactersSwitchEscapingOn_data();
  void unshowableCharactersSwitchEscapingOn();
  void typingPastTheLimitRewindowsOnKeyRelease();
  void upAtTheTopRewindowsAtOnceOrOnTheSecondPress();
  void editsKeepEveryOtherByte();
  void tagsReadBackAsWritten();
};

// Limit 300, no escaping: windows span 200 characters around the caret.
void TextBoxBufferTest::windowFollowsTheCaret() {
  Bench b(300);
  const std::string text = Digits(600);
  b.buffers.tbb_Load(*b.box, text);
  QCOMPARE(b.box->tag, QStringLiteral("1:200:600:1:0"));
  QCOMPARE(b.shown(), text.substr(0, 200));
  QCOMPARE(b.box->caret(), 0);

  b.box->setCaret(190);
  // The caret is at 0-based byte 190, which is byte 191 counting from 1. The new window starts 101
  // bytes before that, at 90, and ends at 290; the substring is `substr(89, 201)`, and the caret
  // sits at 191 - 90 = 101 in the box.
  b.buffers.tbb_KeyDown(*b.box, Qt::Key_Down, Qt::NoModifier);
  QCOMPARE(b.box->tag, QStringLiteral("90:290:600:1:0"));
  QCOMPARE(b.shown(), text.substr(89, 201));
  QCOMPARE(b.box->caret(), 101);
  QCOMPARE(b.global->text(), QStringLiteral("191"));
  // Moving the window leaves the element's text unchanged.
  QCOMPARE(b.element.text, text);
}

void TextBoxBufferTest::lineEndPairsStayTogether_data() {
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<int>("caret");  // bytes into the first window; -1 = just load
  QTest::addColumn<QString>("tag");
  // Bytes 1 to 199 are 'a', CR is byte 200 and LF is byte 201, so a 200-byte window would end
  // between them; the expected window ends at 201.
  const QByteArray endOnCR = QByteArray(199, 'a') + "\r\n" + QByteArray(100, 'b');
  QTest::newRow("end between CR and LF") << endOnCR << -1 << "1:201:301:1:0";
  // The CR is byte 50 and the LF byte 51. A caret after 151 bytes puts the window's start at 152 -
  // 101 = 51, on the LF, so the expected tag moves the start back to 50.
  const QByteArray startOnLF = QByteArray(49, 'a') + "\r\n" + QByteArray(300, 'b');
  QTest::newRow("start between CR and LF") << startOnLF << 151 << "50:251:351:1:0";
}

void TextBoxBufferTest::lineEndPairsStayTogether() {
  QFETCH(QByteArray, text);
  QFETCH(int, caret);
  QFETCH(QString, tag);
  Bench b(300);
  b.buffers.tbb_Load(*b.box, text.toStdString());
  if (caret >= 0) {
    b.caretAfter(caret);
    b.buffers.tbb_Sync(*b.box, kAroundCaret, true);
  }
  QCOMPARE(b.box->tag, tag);
  const std::string shown = b.shown();
  // A shown window never starts with an LF or ends with a CR.
  QVERIFY(shown.front() != '\n' && shown.back() != '\r');
  QCOMPARE(b.element.text, text.toStdString());
}

void TextBoxBufferTest::longTextLoadsItsStartAndCtrlEndShowsItsEnd() {
  Bench b(15000);
  const std::string text = Digits(30000);
  b.buffers.tbb_Load(*b.box, text);
  // 30000 bytes against a limit of 15000 load only the first 10000, and the scroll bar appears.
  QCOMPARE(b.box->length(), 10000);
  QCOMPARE(b.box->caret(), 0);
  QVERIFY(b.scroll->isVisibleTo(&b.window));

  b.buffers.tbb_KeyDown(*b.box, Qt::Key_End, Qt::ControlModifier);
  // Ctrl+End shows bytes 20000 to 30000, which is `substr(19999)`; the bar's bottom must meet the
  // frame's bottom to within a pixel.
  QCOMPARE(b.box->tag, QStringLiteral("20000:30000:30000:1:0"));
  QCOMPARE(b.shown(), text.substr(19999));
  const QRect bar = b.bar->geometry();
  QVERIFY(std::abs(bar.bottom() + 1 - b.scroll->height()) <= 1);
}

void TextBoxBufferTest::unshowableCharactersSwitchEscapingOn_data() {
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<QByteArray>("set");
  // NUL needs escaping, and CR/LF need it when the line ends are lone or mixed; a text using only
  // CRLF or only LF needs none, and the escape label shows only when the set is non-empty.
  QTest::newRow("nul") << QByteArray("a\0b", 3) << QByteArray("\0", 1);
  QTest::newRow("lone cr") << QByteArray("a\rb") << QByteArray("\r\n");
  QTest::newRow("cr at the end") << QByteArray("ab\r") << QByteArray("\r\n");
  QTest::newRow("mixed line ends") << QByteArray("a\r\nb\nc") << QByteArray("\r\n");
  QTest::newRow("crlf only") << QByteArray("a\r\nb") << QByteArray();
  QTest::newRow("lf only") << QByteArray("a\nb") << QByteArray();
}

void TextBoxBufferTest::unshowableCharactersSwitchEscapingOn() {
  QFETCH(QByteArray, text);
  QFETCH(QByteArray, set);
  Bench b(15000);
  b.buffers.tbb_Load(*b.box, text.toStdString());
  QCOMPARE(b.element.escapeSet, set.toStdString());
  QCOMPARE(b.escaped->isVisibleTo(&b.window), !set.isEmpty());
  b.buffers.tbb_Sync(*b.box, kAroundCaret, true);
  QCOMPARE(b.element.text, text.toStdString());
}

void TextBoxBufferTest::typingPastTheLimitRewindowsOnKeyRelease() {
  // Typing 25 characters into 10 would exceed the limit of 30; the box stays within it, and a sync
  // returns every typed character.
  Bench b(30);  // windows of 20
  b.buffers.tbb_Load(*b.box, "0123456789");
  b.box->setCaret(10);
  const QString typed = QStringLiteral("abcdefghijklmnopqrstuvwxy");
  QTest::keyClicks(b.box, typed);
  QVERIFY(b.box->length() <= 30);
  b.buffers.tbb_Sync(*b.box, kAroundCaret, false);
  QCOMPARE(b.element.text, "0123456789" + typed.toStdString());
}

void TextBoxBufferTest::upAtTheTopRewindowsAtOnceOrOnTheSecondPress() {
  Bench b(300);
  b.buffers.tbb_Load(*b.box, Digits(600));
  // In a text without line breaks, Up at the top moves the window at once, to bytes 1 to 100, with
  // the caret at 0.
  b.buffers.tbb_KeyDown(*b.box, Qt::Key_Up, Qt::NoModifier);
  QCOMPARE(b.box->tag, QStringLiteral("1:100:600:1:0"));
  QCOMPARE(b.box->caret(), 0);

  std::string lines;
  for (int i = 0; i < 30; ++i) lines += "line " + std::to_string(i) + "\r\n";
  b.buffers.tbb_Load(*b.box, lines);
  const QString loaded = b.box->tag;
  b.caretAfter(50);  // not the first line
  b.buffers.tbb_KeyDown(*b.box, Qt::Key_Up, Qt::NoModifier);
  // In a text with line breaks, the first Up after this caret leaves the window unchanged and the
  // second moves it to bytes 1 to 150.
  QCOMPARE(b.box->tag, loaded);
  b.buffers.tbb_KeyDown(*b.box, Qt::Key_Up, Qt::NoModifier);
  QCOMPARE(b.box->tag, QStringLiteral("1:150:%1:1:0").arg(lines.size()));
}

// Bytes that are not UTF-8 pass through an edit and a re-window unchanged.
void TextBoxBufferTest::editsKeepEveryOtherByte() {
  Bench b(15000);
  // The text mixes bytes that are not UTF-8 with a CRLF; all of them must survive an edit and a
  // sync.
  const std::string text = "ab\xFF\xFE\xC3\xA9" "cd\r\nef";
  b.buffers.tbb_Load(*b.box, text);
  QTest::keyClick(b.box, Qt::Key_X);
  b.buffers.tbb_Sync(*b.box, kBottom, true);
  QCOMPARE(b.element.text, "x" + text);
  QCOMPARE(b.column->text(), QString::number(2 + 1));  // after "ef" on the second line
  QCOMPARE(b.lines->text(), QStringLiteral("2"));
}

void TextBoxBufferTest::tagsReadBackAsWritten() {
  const WindowTag tag{90, 290, 600, 3, 75};
  const WindowTag read = ParseTag(FormatTag(tag));
  QCOMPARE(read.start, 90);
  QCOMPARE(read.lastLF, 75);
  // An empty or malformed tag parses to start 1 with every other field 0.
  QCOMPARE(FormatTag(ParseTag(QString())), QStringLiteral("1:0:0:0:0"));
  QCOMPARE(FormatTag(ParseTag(QStringLiteral("1:x:3:0:0"))), QStringLiteral("1:0:0:0:0"));
}

QTEST_MAIN(TextBoxBufferTest)
#include "text_box_buffer_test.moc"
