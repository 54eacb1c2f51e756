// The layout rules at several window sizes, in twips.

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "workbench/main_form.h"
#include "workbench/progress_box.h"
#include "workbench/twips.h"
#include "workbench_fixture.h"

using namespace qelm;

namespace {

QRect Twips(int left, int top, int width, int height) {
  return {ToPixels(left), ToPixels(top), ToPixels(width), ToPixels(height)};
}

}  // namespace

class MainFormLayoutTest : public QObject {
  Q_OBJECT

 private slots:
  void controlsFollowTheWindow();
};

void MainFormLayoutTest::controlsFollowTheWindow() {
  WorkbenchApp app;
  auto form = app.started();
  form->show();
  QVERIFY(QTest::qWaitForWindowExposed(form.get()));

  // 15000 x 10500 twips: both rules apply.
  form->resize(1000, 700);
  QCOMPARE(form->tabElements->geometry(), Twips(60, 60, 14700, 6940));
  QCOMPARE(form->txtSchema->geometry(), Twips(240, 520, 14130, 6380));
  QCOMPARE(form->txtConsole->geometry(), form->txtSchema->geometry());
  QCOMPARE(form->picScroll->geometry(), Twips(14385, 520, 240, 6380));
  QCOMPARE(form->fraControl->geometry(), Twips(60, 7005, 14700, 2760));
  QCOMPARE(form->txtHelp2->geometry(), form->tabElements->geometry());
  QCOMPARE(form->txtProjectFile->geometry(), Twips(1080, 150, 11070, 300));
  QCOMPARE(form->btnEnd->geometry(), Twips(12225, 150, 2400, 330));
  QCOMPARE(form->lblSteps->geometry().x(), ToPixels(120 + 3 * 3037));
  QCOMPARE(form->picProgress->geometry().x(), form->btnEnd->geometry().x());
  // The caret boxes under their captions, in the order line, column, position.
  QLineEdit* caret[3] = {form->txtLines, form->txtPositionInLine, form->txtGlobalPosition};
  for (int k = 0; k < 3; ++k) {
    QCOMPARE(form->lblCaret[k]->geometry(), Twips(12225 + k * 800, 1440, 800, 240));
    QCOMPARE(caret[k]->geometry(), Twips(12225 + k * 800, 1680, 800, 300));
  }
  QCOMPARE(form->lblCaret[0]->text(), QStringLiteral("Line"));
  QCOMPARE(form->lblCaret[2]->text(), QStringLiteral("Position"));
  // Nothing in the frame overlaps the progress box, the run point or the failure line.
  for (QWidget* w : {static_cast<QWidget*>(form->picProgress), static_cast<QWidget*>(form->lblRunPoint),
                     static_cast<QWidget*>(form->lblFailure)})
    for (QWidget* other : form->fraControl->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (other != w) QVERIFY2(!w->geometry().intersects(other->geometry()), qPrintable(other->objectName()));

  // Without the control frame the tab strip takes its height.
  form->findChild<QAction*>("mnuControlFrame")->trigger();
  QVERIFY(form->fraControl->isHidden());
  QCOMPARE(form->tabElements->geometry(), Twips(60, 60, 14700, 9700));
  QCOMPARE(form->txtSchema->geometry(), Twips(240, 520, 14130, 9140));
  form->cmdHideControl->click();
  QCOMPARE(form->tabElements->geometry(), Twips(60, 60, 14700, 6940));

  // 18000 x 3750 twips: too low for the height rule, widths still follow.
  form->resize(1200, 250);
  QCOMPARE(form->tabElements->geometry(), Twips(60, 60, 17700, 6940));
  QCOMPARE(form->fraControl->geometry(), Twips(60, 7005, 17700, 2760));

  // 4500 x 3000 twips: below both minima, nothing moves.
  const QRect before = form->txtSchema->geometry();
  form->resize(300, 200);
  QVERIFY(ToTwips(form->width()) < 6320 && ToTwips(form->height()) < 4000);
  QCOMPARE(form->txtSchema->geometry(), before);
  QCOMPARE(form->tabElements->geometry(), Twips(60, 60, 17700, 6940));
}

QTEST_MAIN(MainFormLayoutTest)
#include "main_form_layout_test.moc"
