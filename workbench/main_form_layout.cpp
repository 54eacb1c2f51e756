// The window's layout rules, applied on every resize and whenever the
// control frame is shown or hidden. All figures are twips.

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QTabWidget>

#include "workbench/main_form.h"
#include "workbench/progress_box.h"
#include "workbench/twips.h"

namespace qelm {

namespace {

// Design geometry of the control frame and the window-position indicator.
constexpr int kFrameHeight = 2310;  // whole pixels keep the rules exact
constexpr int kScrollWidth = 240;
constexpr int kLabelLeft = 120;
constexpr int kLabelWidth = 900;
constexpr int kNameLeft = 1080;
constexpr int kRowHeight = 300;
constexpr int kButtonHeight = 330;
constexpr int kEndWidth = 2400;
constexpr int kNameTops[4] = {150, 510, 870, 1230};
constexpr int kIndicatorTop = 1890;
constexpr int kPositionTops[2] = {1560, 1890};
constexpr int kPositionWidths[3] = {900, 600, 900};

}  // namespace

void MainForm::placeControlsAtDesign() {
  SetGeometryInTwips(tabElements, {60, 60, 11700, 6000});
  SetGeometryInTwips(picScroll, {11500, 520, kScrollWidth, 5400});
  SetGeometryInTwips(fraControl, {60, 5900, 11700, kFrameHeight});
  for (int i = 0; i < 4; ++i) SetGeometryInTwips(lblElements[i], {kLabelLeft, kNameTops[i], kLabelWidth, kRowHeight});
  SetGeometryInTwips(btnEnd, {9000, kNameTops[0], kEndWidth, kButtonHeight});
  gui_ResizeControls();
}

void MainForm::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  gui_ResizeControls();
}

void MainForm::gui_ResizeControls() {
  const int windowWidth = ToTwips(width());
  const int windowHeight = ToTwips(height());
  TwipsRect tab = GeometryInTwips(tabElements);
  TwipsRect boxes = GeometryInTwips(txtConsole);
  TwipsRect scroll = GeometryInTwips(picScroll);
  TwipsRect frame = GeometryInTwips(fraControl);

  if (windowHeight >= 4000) {
    const int available = windowHeight - 800 - (fraControl->isHidden() ? 0 : frame.height);
    tab.top = 60;
    tab.height = available;
    boxes.top = scroll.top = 520;
    boxes.height = scroll.height = std::max(10, available - (520 - 60) - 100);
    frame.top = tab.top + available + 5;
  }
  if (windowWidth >= 6320) {
    tab.left = frame.left;
    tab.width = windowWidth - 300;
    boxes.left = tab.left + 180;
    boxes.width = tab.width - boxes.left - 60 - scroll.width - 30;
    scroll.left = boxes.left + boxes.width + 15;
    frame.width = tab.width;
  }
  SetGeometryInTwips(tabElements, tab);
  for (QWidget* box : {static_cast<QWidget*>(txtConsole), static_cast<QWidget*>(txtSchema),
                       static_cast<QWidget*>(txtSource), static_cast<QWidget*>(txtResult)})
    SetGeometryInTwips(box, boxes);
  SetGeometryInTwips(picScroll, scroll);
  SetGeometryInTwips(fraControl, frame);
  if (windowWidth >= 6320) layoutControlFrame(frame.width);
  SetGeometryInTwips(txtHelp2, tab);
  if (ElementBox* current = currentElementBox()) buffers_.tbb_ShowPosition(*current);
}

void MainForm::layoutControlFrame(int frameWidth) {
  const int endWidth = GeometryInTwips(btnEnd).width;
  const int nameWidth = frameWidth - kNameLeft - endWidth - 150;
  QLineEdit* names[4] = {txtProjectFile, txtUmbrellaPath, txtSchemaFile, txtSourceFile};
  for (int i = 0; i < 4; ++i) SetGeometryInTwips(names[i], {kNameLeft, kNameTops[i], nameWidth, kRowHeight});
  const int endLeft = kNameLeft + nameWidth + 75;
  SetGeometryInTwips(btnEnd, {endLeft, kNameTops[0], endWidth, kButtonHeight});

  const int labelLeft = GeometryInTwips(lblElements[0]).left;
  const int cell = (frameWidth - labelLeft - 30 - endWidth) / 4;
  SetGeometryInTwips(cmdHideControl, {labelLeft, kIndicatorTop, cell, kButtonHeight});
  SetGeometryInTwips(lblDebug, {labelLeft + cell, kIndicatorTop, cell, kButtonHeight});
  SetGeometryInTwips(lbllblException, {labelLeft + 2 * cell, kIndicatorTop, cell, kButtonHeight});
  const int clearWidth = cell / 3;
  SetGeometryInTwips(cmdException, {labelLeft + 3 * cell - clearWidth, kIndicatorTop, clearWidth, kButtonHeight});
  SetGeometryInTwips(lblSteps, {labelLeft + 3 * cell, kIndicatorTop, cell, kButtonHeight});

  SetGeometryInTwips(picProgress, {endLeft, 510, endWidth, 660});
  SetGeometryInTwips(cmdViewInDefaultBrowser, {endLeft, 1200, endWidth, kButtonHeight});
  QWidget* rows[2][3] = {{txtGlobalPosition, cmdSetHex, lblEscaped}, {txtPositionInLine, lblWait, txtLines}};
  for (int r = 0; r < 2; ++r) {
    int left = endLeft;
    for (int k = 0; k < 3; ++k) {
      SetGeometryInTwips(rows[r][k], {left, kPositionTops[r], kPositionWidths[k], kRowHeight});
      left += kPositionWidths[k];
    }
  }
}

}  // namespace qelm
