/*
 * Turns the engine's reading progress into bar positions in twips and a short caption, keeps them,
 * and paints them on each update. showProgress must run before painting draws anything;
 * hideProgress turns drawing off and hides the box, so a repaint after it draws nothing until
 * showProgress runs again.
 */
#include "workbench/progress_box.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "workbench/byte_text.h"
#include "workbench/twips.h"

namespace qelm {

ProgressBars ComputeProgressBars(int width, int height, std::int32_t pos, std::int32_t size) {
  // A size below 1 counts as 1 so the division never is by zero; for example width 3000, pos 50,
  // size 200 gives x 750, and height 900 gives h3 300.
  const double total = size < 1 ? 1.0 : static_cast<double>(size);
  return {static_cast<int>(std::nearbyint(width * static_cast<double>(pos) / total)),
          static_cast<int>(std::nearbyint(height / 3.0))};
}

std::string ProgressCaption(const std::string& fileName) {
  if (fileName.empty()) return "Vantor is silent ... ";
  // A name of 19 characters is shown whole; a longer one keeps its last 16 behind "...", so the
  // caption is never longer than 19.
  if (fileName.size() > 19) return "..." + fileName.substr(fileName.size() - 16);
  return fileName;
}

void ProgressBox::showProgress(std::int32_t pos, std::int32_t size, const std::string& fileName) {
  drawing_ = true;
  show();
  // The widget's pixel size is converted to twips, so the bars are kept in twips and paintEvent
  // scales them back by 1 / kTwipsPerPixel.
  bars_ = ComputeProgressBars(ToTwips(width()), ToTwips(height()), pos, size);
  caption_ = ProgressCaption(fileName);
  update();
}

void ProgressBox::hideProgress() {
  drawing_ = false;
  hide();
}

void ProgressBox::paintEvent(QPaintEvent*) {
  if (!drawing_) return;
  QPainter painter(this);
  const double scale = 1.0 / kTwipsPerPixel;
  const double w = width();
  const double x = bars_.x * scale;
  // Three bars, at 10 twips, at h3 and at 2 × h3: blue from the left edge to x, grey from x to the
  // right edge.
  for (const int y : {10, bars_.h3, 2 * bars_.h3}) {
    const double py = y * scale;
    painter.setPen(QPen(QColor(0, 0, 255), 5));
    painter.drawLine(QPointF(0, py), QPointF(x, py));
    painter.setPen(QPen(QColor(64, 64, 64), 5));
    painter.drawLine(QPointF(x, py), QPointF(w, py));
  }
  painter.setPen(QPen(QColor(0, 0, 255), 1));
  painter.drawEllipse(QPointF(0, 0), 1, 1);
  // The caption lies in the band between the first two bars, on its own
  // background, in a font small enough for the band: no bar crosses it.
  const double top = 10 * scale + 3;
  const double band = bars_.h3 * scale - 3 - top;
  // A band under 4 pixels high gets no caption.
  if (band < 4) return;
  QFont font = painter.font();
  font.setPixelSize(std::max(4, static_cast<int>(band) - 1));
  painter.setFont(font);
  const QString caption = FromBytes(caption_);
  const QRectF area(2, top, w - 4, band);
  // Only the text's bounding box, cut to the band, is filled with the window colour, so the bars
  // outside it stay visible.
  const QRectF used = painter.boundingRect(area, Qt::AlignLeft | Qt::AlignVCenter, caption).intersected(area);
  painter.fillRect(used.adjusted(-1, 0, 1, 0), palette().color(QPalette::Window));
  painter.setPen(palette().color(QPalette::WindowText));
  painter.setClipRect(area);
  painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, caption);
}

}  // namespace qelm
