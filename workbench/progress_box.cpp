#include "workbench/progress_box.h"

#include <QPainter>
#include <cmath>

#include "workbench/byte_text.h"
#include "workbench/twips.h"

namespace qelm {

ProgressBars ComputeProgressBars(int width, int height, std::int32_t pos, std::int32_t size) {
  const double total = size < 1 ? 1.0 : static_cast<double>(size);
  return {static_cast<int>(std::nearbyint(width * static_cast<double>(pos) / total)),
          static_cast<int>(std::nearbyint(height / 3.0))};
}

std::string ProgressCaption(const std::string& fileName) {
  if (fileName.empty()) return "Vantor is silent ... ";
  if (fileName.size() > 19) return "..." + fileName.substr(fileName.size() - 16);
  return fileName;
}

void ProgressBox::showProgress(std::int32_t pos, std::int32_t size, const std::string& fileName) {
  drawing_ = true;
  show();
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
  for (const int y : {10, bars_.h3, 2 * bars_.h3}) {
    const double py = y * scale;
    painter.setPen(QPen(QColor(0, 0, 255), 5));
    painter.drawLine(QPointF(0, py), QPointF(x, py));
    painter.setPen(QPen(QColor(64, 64, 64), 5));
    painter.drawLine(QPointF(x, py), QPointF(w, py));
  }
  painter.setPen(QPen(QColor(0, 0, 255), 1));
  painter.drawEllipse(QPointF(0, 0), 1, 1);
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawText(QRectF(0, 0, w, height()), Qt::AlignLeft | Qt::AlignTop, FromBytes(caption_));
}

}  // namespace qelm
