/*
 * Tests the console sink through its plain text box, its file and its pending buffer.
 * console_AppendToBox adds engine text to a box and cuts the box to a recent tail behind a notice
 * naming the saved file. Console keeps engine writes in pending and writes them to its file once
 * they pass a size threshold or the hold time has passed. A file error goes to onFailure and into
 * the box, and the text stays pending. AppendFile appends to whichever name it is given, and it
 * opens the file again after close.
 */
#include "workbench/console_sink.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QTest>

#include "common/file_io.h"
#include "tests/support/temp_folder.h"

using namespace qelm;

namespace {

// %1 becomes the console file path; the test expects this notice in front of the kept tail
// whenever the box is cut.
const QString kNotice = QStringLiteral(
    "Upper part of console has been cut,\nbut all output is saved in file:\n%1\n"
    "independently on what is displayed on console.\n\n");

}  // namespace

class ConsoleSinkTest : public QObject {
  Q_OBJECT

 private slots:
  void boxKeepsItsRecentPart_data();
  void boxKeepsItsRecentPart();
  void caretGoesToTheLastLine();
  void engineWritesAreBufferedThenFlushedInOrder();
  void failingFileIsReportedAndTextStaysPending();
  void appendFileFollowsTheNameAndReopensAfterClose();
  void flushClosesTheFileSoADeletedOneIsMadeAgain();
};

void ConsoleSinkTest::boxKeepsItsRecentPart_data() {
  QTest::addColumn<int>("before");
  QTest::addColumn<int>("written");
  QTest::addColumn<bool>("cut");
  // With a limit of 20000, 15000 + 5000 = 20000 is not over it, so nothing is cut; 21000 is over
  // it, and so is a single write of 20001 into an empty box.
  QTest::newRow("fits") << 15000 << 5000 << false;
  QTest::newRow("box and text past the limit") << 15000 << 6000 << true;
  QTest::newRow("one write past the limit") << 0 << 20001 << true;
}

void ConsoleSinkTest::boxKeepsItsRecentPart() {
  QFETCH(int, before);
  QFETCH(int, written);
  QFETCH(bool, cut);
  QPlainTextEdit box;
  const QString old(before, u'o');
  box.setPlainText(old);
  QString text;
  // The letters cycle from a to z, so a tail taken from the wrong place gives a different string
  // even when its length is right.
  for (int i = 0; i < written; ++i) text += QChar(u'a' + i % 26);
  console_AppendToBox(text.toStdString(), &box, 20000, "/tmp/console.txt");
  // When cut, the box holds the notice and then the last 10000 characters of old plus new text,
  // half of the limit passed.
  const QString expected = cut ? kNotice.arg("/tmp/console.txt") + (old + text).right(10000) : old + text;
  QCOMPARE(box.toPlainText(), expected);
}

void ConsoleSinkTest::caretGoesToTheLastLine() {
  QPlainTextEdit box;
  // CRLF pairs come out as single line feeds, and the box reads "x\ny\n".
  console_AppendToBox("x\r\ny\r\n", &box, 20000, "c");
  QCOMPARE(box.toPlainText(), QStringLiteral("x\ny\n"));
  // Position 2 is the start of "y", the last line holding text, not the empty line after the final
  // break.
  QCOMPARE(box.textCursor().position(), 2);
  console_AppendToBox("zz", &box, 20000, "c");
  // After "zz" is added, the text is "x\ny\nzz", and 4 is the start of "zz".
  QCOMPARE(box.textCursor().position(), 4);
}

void ConsoleSinkTest::engineWritesAreBufferedThenFlushedInOrder() {
  const tralvex::testing_support::TempFolder dir;
  QPlainTextEdit box;
  Console console(&box);
  console.file = dir / "console.txt";
  putout sink(console, [] { QFAIL("the program must not end"); });

  // With the hold an hour ahead, small writes only grow pending, and no file is created yet.
  console.holdUntil(Console::Now() + 3600);
  sink.writes("one ");
  sink.writes("two ");
  QCOMPARE(console.pending, std::string("one two "));
  QVERIFY(!tralvex::PathExists(console.file));

  // Pending is grown directly past the threshold, so the next write sends all of it, in order, to
  // the file.
  console.pending += std::string(1000, '.');  // past the flush threshold
  sink.writes("three");
  QVERIFY(console.pending.empty());
  QCOMPARE(tralvex::read_f(console.file), "one two " + std::string(1000, '.') + "three");

  // Once the hold time has passed, the write reaches the box, and its CRLF is shown as a line
  // feed.
  console.holdUntil(0);  // the flush time has passed
  sink.writes("\r\nfour");
  QVERIFY(box.toPlainText().endsWith(QStringLiteral("three\nfour")));
}

void ConsoleSinkTest::failingFileIsReportedAndTextStaysPending() {
  const tralvex::testing_support::TempFolder dir;
  QPlainTextEdit box;
  Console console(&box);
  // The folder does not exist, so opening the file for appending fails.
  console.file = dir / "missing/console.txt";
  std::string location;
  console.onFailure = [&](const tralvex::EngineError&, const std::string& where) { location = where; };
  console.console_WriteLine("kept");
  // The line is kept with its CRLF so a later flush can still write it.
  QCOMPARE(console.pending, std::string("kept\r\n"));
  const std::string expected = "Exception 75 Path/File access error\r\nin OpenAndAppendToFile\r\n"
                               "when opening file \r\n" + console.file + "\r\nwhen saving console " + console.file;
  QCOMPARE(location, expected);
  QVERIFY(box.toPlainText().startsWith(QStringLiteral("Exception 75 Path/File access error\n")));
}

void ConsoleSinkTest::appendFileFollowsTheNameAndReopensAfterClose() {
  const tralvex::testing_support::TempFolder dir;
  const std::string first = dir / "first.txt";
  const std::string second = dir / "second.txt";
  AppendFile out;
  out.OpenAndAppendToFile(first, "a");
  out.OpenAndAppendToFile(first, "b");
  // Each append is checked on disk while the object stays open, so nothing is held in memory.
  QCOMPARE(tralvex::read_f(first), std::string("ab"));  // each append is on disk at once
  out.OpenAndAppendToFile(second, "c");
  out.OpenAndAppendToFile(first, "d");
  QCOMPARE(tralvex::read_f(first), std::string("abd"));
  QCOMPARE(tralvex::read_f(second), std::string("c"));
  out.close();
  QVERIFY(QFile::remove(QString::fromStdString(first)));
  // After close and removal, the append creates a new file holding only "e".
  out.OpenAndAppendToFile(first, "e");
  QCOMPARE(tralvex::read_f(first), std::string("e"));
}

void ConsoleSinkTest::flushClosesTheFileSoADeletedOneIsMadeAgain() {
  const tralvex::testing_support::TempFolder dir;
  QPlainTextEdit box;
  Console console(&box);
  console.file = dir / "console.txt";
  console.holdUntil(Console::Now() + 3600);
  console.console_WriteBuffered(std::string(1001, 'a'));
  console.console_WriteBuffered(std::string(1001, 'b'));
  // Each write over 1000 characters goes to the file at once, even while the hold time lies ahead.
  QCOMPARE(tralvex::read_f(console.file), std::string(1001, 'a') + std::string(1001, 'b'));
  console.console_WriteLine("end");
  QVERIFY(QFile::remove(QString::fromStdString(console.file)));
  console.console_WriteBuffered(std::string(1001, 'c'));
  // The file holds only the c's, so "end" was written before the removal, and the next flush
  // created the file again.
  QCOMPARE(tralvex::read_f(console.file), std::string(1001, 'c'));
}

QTEST_MAIN(ConsoleSinkTest)
#include "console_sink_test.moc"
