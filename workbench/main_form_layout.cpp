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
constexpr int kFrameHeight = 2760;  // whole pixels keep the rules exact
// Width of the scroll indicator beside the page boxes; gui_ResizeControls reads it back from
// picScroll and keeps it while the boxes stretch.
constexpr int kScrollWidth = 240;
constexpr int kLabelLeft = 120;
constexpr int kLabelWidth = 900;
constexpr int kNameLeft = 1080;
constexpr int kRowHeight = 300;
constexpr int kButtonHeight = 330;
// Design width of End; layoutControlFrame reads it back from the button, and it becomes the width
// of the whole right column: progress, caret boxes, marks and browser.
constexpr int kEndWidth = 2400;
// Tops of the four name rows, 360 apart, so each 300-twip row has a 60-twip gap below it; End
// shares the first row's top.
constexpr int kNameTops[4] = {150, 510, 870, 1230};
// Left part: the name rows, the run point, the indicators, the failure line.
constexpr int kRunPointTop = 1620;
constexpr int kIndicatorTop = 1980;
constexpr int kFailureTop = 2340;
// Right part, below End: progress, the caret captions over their boxes
// (line, column, position), hex with the escape and wait marks, the browser.
constexpr int kProgressTop = 510;
constexpr int kProgressHeight = 900;
constexpr int kCaretCaptionTop = 1440;
constexpr int kCaptionHeight = 240;
// Caret boxes start where the 240-twip captions end (1440 + 240) and end at 1980; the marks row
// follows 30 later at 2010.
constexpr int kCaretTop = 1680;
constexpr int kHexTop = 2010;
constexpr int kBrowserTop = 2340;

}  // namespace

// Must run before the first layoutControlFrame, which reads End's width and the first caption's
// left back from the widgets placed here; the resize rules then fit everything to the real window.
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

// Each rule starts from the widgets' current geometry and changes it only past a size threshold,
// so below 4000 twips high or 6320 wide the last fitting stays in place.
void MainForm::gui_ResizeControls() {
  const int windowWidth = ToTwips(width());
  const int windowHeight = ToTwips(height());
  TwipsRect tab = GeometryInTwips(tabElements);
  TwipsRect boxes = GeometryInTwips(txtConsole);
  TwipsRect scroll = GeometryInTwips(picScroll);
  TwipsRect frame = GeometryInTwips(fraControl);

  if (windowHeight >= 4000) {
    // The frame's height is reserved only while it is shown. For example, 9000 high with the frame
    // shown gives 9000 - 800 - 2760 = 5440, so the frame top lands at 60 + 5440 + 5 = 5505.
    const int available = windowHeight - 800 - (fraControl->isHidden() ? 0 : frame.height);
    tab.top = 60;
    tab.height = available;
    boxes.top = scroll.top = 520;
    // Boxes start 460 below the tab top and keep 100 free at the bottom; at 4000 high with the
    // frame shown, 440 - 560 is negative and the floor of 10 applies.
    boxes.height = scroll.height = std::max(10, available - (520 - 60) - 100);
    frame.top = tab.top + available + 5;
  }
  if (windowWidth >= 6320) {
    tab.left = frame.left;
    tab.width = windowWidth - 300;
    boxes.left = tab.left + 180;
    // For example, a 12000-wide window gives a 11700-wide tab and 11700 - 240 - 60 - 240 - 30 =
    // 11130 for the boxes; the scroll indicator then goes 15 to their right, at 11385.
    boxes.width = tab.width - boxes.left - 60 - scroll.width - 30;
    scroll.left = boxes.left + boxes.width + 15;
    frame.width = tab.width;
  }
  SetGeometryInTwips(tabElements, tab);
  // All four page boxes share one rectangle and overlap; the page shown is the one raised by
  // gui_SetCurrentElementAndTabTo.
  for (QWidget* box : {static_cast<QWidget*>(txtConsole), static_cast<QWidget*>(txtSchema),
                       static_cast<QWidget*>(txtSource), static_cast<QWidget*>(txtResult)})
    SetGeometryInTwips(box, boxes);
  SetGeometryInTwips(picScroll, scroll);
  SetGeometryInTwips(fraControl, frame);
  if (windowWidth >= 6320) layoutControlFrame(frame.width);
  SetGeometryInTwips(txtHelp2, tab);
  // The console has no element box, so the position display is refreshed only for the other pages.
  if (ElementBox* current = currentElementBox()) buffers_.tbb_ShowPosition(*current);
}

void MainForm::layoutControlFrame(int frameWidth) {
  const int endWidth = GeometryInTwips(btnEnd).width;
  // Frame 11700 and End 2400 give names 8070 wide, and End moves to 1080 + 8070 + 75 = 9225,
  // ending 75 short of the frame's right edge.
  const int nameWidth = frameWidth - kNameLeft - endWidth - 150;
  QLineEdit* names[4] = {txtProjectFile, txtUmbrellaPath, txtSchemaFile, txtSourceFile};
  for (int i = 0; i < 4; ++i) SetGeometryInTwips(names[i], {kNameLeft, kNameTops[i], nameWidth, kRowHeight});
  const int endLeft = kNameLeft + nameWidth + 75;
  SetGeometryInTwips(btnEnd, {endLeft, kNameTops[0], endWidth, kButtonHeight});

  const int labelLeft = GeometryInTwips(lblElements[0]).left;
  // Four equal cells across the frame minus End's width; integer division drops the remainder,
  // e.g. (11700 - 120 - 30 - 2400) / 4 = 2287.
  const int cell = (frameWidth - labelLeft - 30 - endWidth) / 4;
  SetGeometryInTwips(cmdHideControl, {labelLeft, kIndicatorTop, cell, kButtonHeight});
  SetGeometryInTwips(lblDebug, {labelLeft + cell, kIndicatorTop, cell, kButtonHeight});
  SetGeometryInTwips(lbllblException, {labelLeft + 2 * cell, kIndicatorTop, cell, kButtonHeight});
  const int clearWidth = cell / 3;
  // The clear button covers the last third of the exception caption's cell and ends where the
  // steps cell begins.
  SetGeometryInTwips(cmdException, {labelLeft + 3 * cell - clearWidth, kIndicatorTop, clearWidth, kButtonHeight});
  SetGeometryInTwips(lblSteps, {labelLeft + 3 * cell, kIndicatorTop, cell, kButtonHeight});

  const int leftWidth = endLeft - 75 - labelLeft;
  SetGeometryInTwips(lblRunPoint, {labelLeft, kRunPointTop, leftWidth, kRowHeight});
  SetGeometryInTwips(lblFailure, {labelLeft, kFailureTop, leftWidth, kButtonHeight});

  SetGeometryInTwips(picProgress, {endLeft, kProgressTop, endWidth, kProgressHeight});
  SetGeometryInTwips(cmdViewInDefaultBrowser, {endLeft, kBrowserTop, endWidth, kButtonHeight});
  // The right column is split into three equal columns of caption, caret box and mark; End 2400
  // makes each 800 wide.
  const int third = endWidth / 3;
  QWidget* caret[3] = {txtLines, txtPositionInLine, txtGlobalPosition};
  QWidget* marks[3] = {cmdSetHex, lblEscaped, lblWait};
  for (int k = 0; k < 3; ++k) {
    SetGeometryInTwips(lblCaret[k], {endLeft + k * third, kCaretCaptionTop, third, kCaptionHeight});
    SetGeometryInTwips(caret[k], {endLeft + k * third, kCaretTop, third, kRowHeight});
    SetGeometryInTwips(marks[k], {endLeft + k * third, kHexTop, third, kRowHeight});
  }
}

}  // namespace qelm
