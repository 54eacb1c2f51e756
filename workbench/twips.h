#pragma once

// The window's layout rules are written in twips; the screen has 15 twips
// per pixel.

#include <QRect>
#include <QWidget>
#include <cmath>

namespace qelm {

inline constexpr int kTwipsPerPixel = 15;

inline int ToPixels(double twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }
inline int ToTwips(int pixels) { return pixels * kTwipsPerPixel; }

// A widget's geometry in twips, relative to its parent.
struct TwipsRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

inline TwipsRect GeometryInTwips(const QWidget* widget) {
  const QRect r = widget->geometry();
  return {ToTwips(r.x()), ToTwips(r.y()), ToTwips(r.width()), ToTwips(r.height())};
}

inline void SetGeometryInTwips(QWidget* widget, const TwipsRect& r) {
  widget->setGeometry(ToPixels(r.left), ToPixels(r.top), ToPixels(r.width), ToPixels(r.height));
}

}  // namespace qelm
