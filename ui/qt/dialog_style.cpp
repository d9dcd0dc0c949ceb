/*
 * Derives the indicator size and label gap of a check box from the font of the widget being
 * measured, and leaves other metrics, or a call without a widget, to the wrapped style.
 */
#include "ui/qt/dialog_style.h"

#include <QApplication>
#include <QWidget>

#include "ui/qt/dialog_units.h"

namespace vor {

namespace {
constexpr int kBoxUnitsHigh = 8;  // one character height
constexpr int kGapUnitsWide = 2;  // half an average character
}  // namespace

// The style is passed by name to get a fresh instance: QProxyStyle takes ownership of a style
// object given to it, and the application's own must not be taken.
DialogStyle::DialogStyle() : QProxyStyle(QApplication::style()->name()) {}

int DialogStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                             const QWidget* widget) const {
  if (widget != nullptr) {
    const DialogUnits units(widget->fontMetrics());
    switch (metric) {
      case PM_IndicatorWidth:
      case PM_IndicatorHeight:
        // Width and height both come from the vertical unit, which keeps the box square: with a
        // font 16 pixels high, 8 units give 16 pixels.
        return units.Size(0, kBoxUnitsHigh).height();
      case PM_CheckBoxLabelSpacing:
        return units.Size(kGapUnitsWide, 0).width();
      default:
        break;
    }
  }
  return QProxyStyle::pixelMetric(metric, option, widget);
}

}  // namespace vor
