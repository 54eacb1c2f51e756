/*
 * Tests the conversion between file bytes and the text of an edit box. BytesToBox turns bytes into
 * a QString with each line end as "\n" and moves a byte caret to a box caret; BoxToBytes reverses
 * both. Valid UTF-8 becomes characters. Bytes that are not shown as text appear as 0xDC00 plus the
 * byte value, so 0xFF comes back as 0xDCFF. Such bytes include invalid or cut-off sequences, NUL,
 * line ends of the other kind, and the bytes of a paragraph separator. The class also checks
 * DetectLineEnd and HasMixedLineEnds and runs under QTest.
 */
#include "workbench/byte_text.h"

#include <QPlainTextEdit>
#include <QTest>
#include <random>
#include <string_view>

using namespace qelm;

namespace {

// A text with code units that are not characters (raw-byte carriers).
QString U(std::u16string_view units) { return QString::fromUtf16(units.data(), static_cast<qsizetype>(units.size())); }

}  // namespace

// Each private slot is one test; a slot ending in _data fills the table its namesake reads with
// QFETCH.
class ByteTextTest : public QObject {
  Q_OBJECT

 private slots:
  void boxShowsLineEndsAsBreaks_data();
  void boxShowsLineEndsAsBreaks();
  void caretFollowsTheText_data();
  void caretFollowsTheText();
  void anyBytesSurviveTheBox();
  void lineEndDetection();
};

void ByteTextTest::boxShowsLineEndsAsBreaks_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<int>("lineEnd");
  QTest::addColumn<QString>("box");
  const int crlf = int(LineEnd::CrLf), lf = int(LineEnd::Lf);
  QTest::newRow("crlf pairs") << QByteArray("a\r\nb") << crlf << QString("a\nb");
  QTest::newRow("bare lf") << QByteArray("a\nb") << lf << QString("a\nb");
  // A bare LF in CRLF text is carried as a byte, not shown as a break.
  QTest::newRow("bare lf in crlf text") << QByteArray("a\nb") << crlf << U(u"a\xDC0A" "b");
  // In LF text the CR before an LF is carried, and the LF alone is the break.
  QTest::newRow("cr in lf text") << QByteArray("a\r\nb") << lf << U(u"a\xDC0D\nb");
  QTest::newRow("utf8") << QByteArray("\xC3\xA9t\xC3\xA9") << crlf << U(u"\u00E9t\u00E9");
  QTest::newRow("invalid byte") << QByteArray("a\xFFz") << crlf << U(u"a\xDCFFz");
  QTest::newRow("truncated sequence") << QByteArray("\xE2\x82") << crlf << U(u"\xDCE2\xDC82");
  QTest::newRow("nul") << QByteArray("a\0b", 3) << crlf << U(u"a\xDC00" "b");
  QTest::newRow("paragraph separator") << QByteArray("\xE2\x80\xA9") << crlf
                                       << U(u"\xDCE2\xDC80\xDCA9");
}

void ByteTextTest::boxShowsLineEndsAsBreaks() {
  QFETCH(QByteArray, bytes);
  QFETCH(int, lineEnd);
  QFETCH(QString, box);
  std::int64_t caret = 0;
  const std::string text = bytes.toStdString();
  QCOMPARE(BytesToBox(text, LineEnd(lineEnd), caret), box);
  // The same caret goes through both directions, so both functions must accept the value the other
  // wrote.
  QCOMPARE(BoxToBytes(box, LineEnd(lineEnd), caret), text);
}

void ByteTextTest::caretFollowsTheText_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<int>("byteCaret");
  QTest::addColumn<int>("boxCaret");
  // Carets count bytes on one side and UTF-16 units on the other. "ab\r\n" is 4 bytes but 3 units;
  // é counts 1, a four-byte letter 2, and a caret past the end stops at the box length.
  QTest::newRow("after crlf") << QByteArray("ab\r\ncd") << 4 << 3;
  QTest::newRow("between cr and lf lands before the pair") << QByteArray("ab\r\ncd") << 3 << 2;
  QTest::newRow("after two-byte letter") << QByteArray("\xC3\xA9x") << 2 << 1;
  QTest::newRow("after four-byte letter") << QByteArray("\xF0\x9F\x98\x80x") << 4 << 2;
  QTest::newRow("past the end") << QByteArray("ab") << 9 << 2;
}

void ByteTextTest::caretFollowsTheText() {
  QFETCH(QByteArray, bytes);
  QFETCH(int, byteCaret);
  QFETCH(int, boxCaret);
  std::int64_t caret = byteCaret;
  const QString box = BytesToBox(bytes.toStdString(), LineEnd::CrLf, caret);
  QCOMPARE(caret, boxCaret);
  BoxToBytes(box, LineEnd::CrLf, caret);
  // Byte caret 3 lay between CR and LF and was moved before the pair, so it returns as 2. The
  // others return to their byte offset, clamped to the byte count: 9 becomes 2.
  QCOMPARE(caret, std::min<std::int64_t>(byteCaret == 3 ? 2 : byteCaret, bytes.size()));
}

// Random bytes pass through a real text box and come back unchanged.
void ByteTextTest::anyBytesSurviveTheBox() {
  // A fixed seed feeds the same 200 texts on every run.
  std::mt19937 random(20240611);
  // Line-end bytes, NUL, tab and parts of multi-byte sequences mix freely, so texts hold valid,
  // cut-off and mixed sequences.
  const char alphabet[] = {'a', '\r', '\n', '\0', '\t', '\xC3', '\xA9', '\xE2', '\x80', '\xA8', '\xFF', ' '};
  QPlainTextEdit edit;
  for (int round = 0; round < 200; ++round) {
    std::string text;
    const int length = static_cast<int>(random() % 40);
    for (int i = 0; i < length; ++i) text += alphabet[random() % sizeof alphabet];
    for (LineEnd lineEnd : {LineEnd::CrLf, LineEnd::Lf}) {
      std::int64_t caret = 0;
      edit.setPlainText(BytesToBox(text, lineEnd, caret));
      // toRawText gives BoxToBytes the document's own characters, not the converted ones
      // toPlainText returns.
      QCOMPARE(BoxToBytes(edit.document()->toRawText(), lineEnd, caret), text);
    }
  }
}

void ByteTextTest::lineEndDetection() {
  // Text with both kinds of line end yields CrLf here; text with no line end gets the default
  // back.
  QCOMPARE(DetectLineEnd("x\r\ny\nz", LineEnd::Lf), LineEnd::CrLf);
  QCOMPARE(DetectLineEnd("x\ny", LineEnd::CrLf), LineEnd::Lf);
  QCOMPARE(DetectLineEnd("xy", LineEnd::Lf), LineEnd::Lf);
  QVERIFY(HasMixedLineEnds("a\r\nb\nc"));
  QVERIFY(!HasMixedLineEnds("a\r\nb\r\nc"));
  // A trailing LF in LF-only text does not make it mixed.
  QVERIFY(!HasMixedLineEnds("a\nb\n"));
}

QTEST_MAIN(ByteTextTest)
#include "byte_text_test.moc"
