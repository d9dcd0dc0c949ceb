#pragma once
// Dialog templates give positions in dialog units of the dialog's font: a horizontal unit is a
// quarter of the font's average character width, a vertical unit an eighth of its height.
#include <QFontMetrics>
#include <QRect>
#include <QSize>

namespace vor {

class DialogUnits {
 public:
  explicit DialogUnits(const QFontMetrics& metrics);

  // Each edge is converted on its own and rounded, so controls that touch in units touch in
  // pixels too.
  QRect Rect(int x, int y, int cx, int cy) const;
  QSize Size(int cx, int cy) const;

 private:
  int ToPixelsX(int units) const;
  int ToPixelsY(int units) const;

  int base_x_;
  int base_y_;
};

}  // namespace vor
