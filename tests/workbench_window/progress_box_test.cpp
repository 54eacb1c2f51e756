/*
 * Checks the progress box in three layers. ComputeProgressBars finds where the bar splits for a
 * read position and file size, and ProgressCaption shortens a file name to the box's caption. A
 * real ProgressBox widget is then shown with both results and hidden again.
 */
#include "workbench/progress_box.h"

#include <QTest>

using namespace qelm;

class ProgressBoxTest : public QObject {
  Q_OBJECT

 private slots:
  void barsSplitAtTheReadPosition_data();
  void barsSplitAtTheReadPosition();
  void captionKeepsTheEndOfTheName_data();
  void captionKeepsTheEndOfTheName();
  void noEngineHidesTheBox();
};

void ProgressBoxTest::barsSplitAtTheReadPosition_data() {
  QTest::addColumn<int>("width");
  QTest::addColumn<int>("height");
  QTest::addColumn<int>("pos");
  QTest::addColumn<int>("size");
  QTest::addColumn<int>("x");
  QTest::addColumn<int>("h3");
  // x is width times pos over size, 3000 × 250 / 1000 = 750; h3 is a third of the height, 900 / 3
  // = 300.
  QTest::newRow("a quarter read") << 3000 << 900 << 250 << 1000 << 750 << 300;
  // A size of 0 is taken as 1, so pos 1 fills the whole width of 3000.
  QTest::newRow("size 0 counts as 1") << 3000 << 900 << 1 << 0 << 3000 << 300;
  // 5 × 1 / 2 = 2.5 lies halfway and goes to the even 2; 10 / 3 gives 3.
  QTest::newRow("half rounds to even") << 5 << 10 << 1 << 2 << 2 << 3;
  QTest::newRow("nothing read") << 3000 << 900 << 0 << 50 << 0 << 300;
}

void ProgressBoxTest::barsSplitAtTheReadPosition() {
  QFETCH(int, width);
  QFETCH(int, height);
  QFETCH(int, pos);
  QFETCH(int, size);
  const ProgressBars bars = ComputeProgressBars(width, height, pos, size);
  QTEST(bars.x, "x");
  QTEST(bars.h3, "h3");
}

void ProgressBoxTest::captionKeepsTheEndOfTheName_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("caption");
  QTest::newRow("worked example") << "C:\\work\\src\\input_file.txt" << "...c\\input_file.txt";
  QTest::newRow("19 characters whole") << "abcdefghijklmnopqrs" << "abcdefghijklmnopqrs";
  // From 20 characters on, the caption keeps the last 16 behind "...", so "abcdefghijklmnopqrst"
  // keeps "efghijklmnopqrst".
  QTest::newRow("20 characters cut") << "abcdefghijklmnopqrst" << "...efghijklmnopqrst";
  // An empty name gives a fixed caption instead of a shortened one.
  QTest::newRow("none") << "" << "Vantor is silent ... ";
}

void ProgressBoxTest::captionKeepsTheEndOfTheName() {
  QFETCH(QString, name);
  QFETCH(QString, caption);
  QCOMPARE(QString::fromStdString(ProgressCaption(name.toStdString())), caption);
}

void ProgressBoxTest::noEngineHidesTheBox() {
  QWidget window;
  ProgressBox box(&window);
  box.setGeometry(0, 0, 200, 60);  // 3000 x 900 twips
  box.showProgress(250, 1000, "C:\\work\\src\\input_file.txt");
  QVERIFY(box.isVisibleTo(&window));
  QCOMPARE(box.bars().x, 750);
  QCOMPARE(box.caption(), std::string("...c\\input_file.txt"));
  box.hideProgress();
  QVERIFY(!box.isVisibleTo(&window));
}

QTEST_MAIN(ProgressBoxTest)
#include "progress_box_test.moc"
