#include "ui/qt/dialog_units.h"

namespace vor {

namespace {

// value * numerator / denominator rounded to the nearest integer, halves away from zero; the
// values are never negative.
int ScaleRounded(int value, int numerator, int denominator) {
  return (2 * value * numerator + denominator) / (2 * denominator);
}

}  // namespace

DialogUnits::DialogUnits(const QFontMetrics& metrics)
    : base_x_(metrics.averageCharWidth()), base_y_(metrics.height()) {}

int DialogUnits::ToPixelsX(int units) const { return ScaleRounded(units, base_x_, 4); }

int DialogUnits::ToPixelsY(int units) const { return ScaleRounded(units, base_y_, 8); }

QRect DialogUnits::Rect(int x, int y, int cx, int cy) const {
  const int left = ToPixelsX(x);
  const int top = ToPixelsY(y);
  return QRect(left, top, ToPixelsX(x + cx) - left, ToPixelsY(y + cy) - top);
}

QSize DialogUnits::Size(int cx, int cy) const { return QSize(ToPixelsX(cx), ToPixelsY(cy)); }

}  // namespace vor
