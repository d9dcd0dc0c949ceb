#pragma once
// The toolkit's style with check boxes laid out in dialog units of the control's font, as the
// template's sizes assume: the box is one line of text high and wide, the text begins half a
// character after it. The style's own box and gap are fixed pixel sizes, which at 9 points leave
// less room for the text than the template's sizes were made for, and scale with the screen
// but not with the font.
#include <QProxyStyle>

namespace vor {

class DialogStyle : public QProxyStyle {
  Q_OBJECT

 public:
  // Based on the application's style, whatever it is.
  DialogStyle();

  int pixelMetric(PixelMetric metric, const QStyleOption* option,
                  const QWidget* widget) const override;
};

}  // namespace vor
