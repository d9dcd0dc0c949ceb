// The main window's geometry follows the dialog units of its font.
#include <cmath>

#include <QFontDatabase>
#include <QFontMetrics>

#include "ui/window_template.h"
#include "window_fixture.h"

namespace vor::test {
namespace {

using LayoutTest = WindowTest;

struct UnitRect {
  int x, y, cx, cy;
};

// A horizontal unit is a quarter of the average character width, a vertical unit an eighth of
// the character height; each edge is rounded to the nearest pixel.
QRect ToPixels(const QFont& font, UnitRect r) {
  const QFontMetrics metrics(font);
  const double ux = metrics.averageCharWidth() / 4.0;
  const double uy = metrics.height() / 8.0;
  const long left = std::lround(r.x * ux);
  const long top = std::lround(r.y * uy);
  const long right = std::lround((r.x + r.cx) * ux);
  const long bottom = std::lround((r.y + r.cy) * uy);
  return QRect(int(left), int(top), int(right - left), int(bottom - top));
}

TEST_F(LayoutTest, FontIsANinePointJapaneseFace) {
  const QFont font = Dlg().font();
  EXPECT_EQ(font.pointSize(), 9);
  ASSERT_TRUE(QFontDatabase::hasFamily(font.family())) << font.family().toStdString();
  if (font.family() != QStringLiteral(u"ＭＳ ゴシック")) {
    EXPECT_TRUE(QFontDatabase::families(QFontDatabase::Japanese).contains(font.family()));
    const QFontMetrics metrics(font);
    EXPECT_EQ(metrics.horizontalAdvance(QLatin1Char('i')),
              metrics.horizontalAdvance(QLatin1Char('W')))
        << "not monospaced: " << font.family().toStdString();
  }
}

TEST_F(LayoutTest, ControlsSitAtTheirDialogUnits) {
  const QWidget* client = Dlg().Control(1000)->parentWidget();
  int placed = 0;
  for (const DialogControl& control : MainDialogTemplate().controls) {
    if (control.id == kNoControlId) continue;
    // Places are in the client area, also for the radios that lie inside their group box.
    const QWidget* widget = Dlg().Control(control.id);
    ASSERT_NE(widget, nullptr) << control.id;
    EXPECT_EQ(QRect(widget->mapTo(client, QPoint(0, 0)), widget->size()),
              ToPixels(Dlg().font(), {control.x, control.y, control.cx, control.cy}))
        << control.id;
    ++placed;
  }
  EXPECT_EQ(placed, 20);  // 1000 to 1019, the hidden ones too
}

TEST_F(LayoutTest, ClientAreaHasTheTemplateSizeAndTheWindowIsFixed) {
  ShowActive();
  const QWidget* client = Dlg().Control(1000)->parentWidget();
  EXPECT_EQ(client->size(), ToPixels(Dlg().font(), {0, 0, 296, 277}).size());
  EXPECT_EQ(Dlg().minimumSize(), Dlg().maximumSize());
  EXPECT_EQ(Dlg().size(), Dlg().minimumSize());
}

TEST_F(LayoutTest, StatusBarRunsAlongTheBottomBelowTheView) {
  ShowActive();
  const QWidget* client = Dlg().Control(1000)->parentWidget();
  const QRect bar = Dlg().m_wndStatusBar.geometry();
  EXPECT_EQ(Dlg().m_wndStatusBar.parentWidget(), client);
  EXPECT_EQ(bar.left(), 0);
  EXPECT_EQ(bar.width(), client->width());
  EXPECT_EQ(bar.bottom(), client->height() - 1);
  EXPECT_GT(bar.top(), Dlg().Control(1000)->geometry().bottom());
  EXPECT_TRUE(Dlg().m_wndStatusBar.isVisible());

  EXPECT_EQ(Dlg().m_wndStatusBar.Pane(1)->width(), 50);
  // Pane 0 takes what pane 1 leaves.
  EXPECT_GT(Dlg().m_wndStatusBar.Pane(0)->width(), client->width() / 2);
  EXPECT_LT(Dlg().m_wndStatusBar.Pane(0)->geometry().right(),
            Dlg().m_wndStatusBar.Pane(1)->geometry().left());
}

}  // namespace
}  // namespace vor::test
