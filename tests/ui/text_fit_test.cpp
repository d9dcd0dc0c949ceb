// Every text that the window shows on a control fits the room the control gives it, at the
// normal scale, at twice the scale and at 144 dpi.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOption>

#include "ui/qt/about_dlg.h"
#include "window_fixture.h"

namespace vor::test {
namespace {

struct Room {
  QString shown;
  QRectF text;  // where the control puts its text, in the control's coordinates
  QRectF room;  // what of the control's area shows the text
};

QRectF TextBox(const QFont& font, const QString& text, const QRect& inside, Qt::Alignment align) {
  const QFontMetricsF metrics(font);
  QSizeF size(metrics.horizontalAdvance(text), metrics.height());
  QRectF box(QPointF(), size);
  box.moveCenter(QRectF(inside).center());
  if (align & Qt::AlignLeft) box.moveLeft(inside.left());
  if (align & Qt::AlignRight) box.moveRight(inside.left() + inside.width());
  if (align & Qt::AlignTop) box.moveTop(inside.top());
  return box;
}

// Where each kind of control puts its text, asked of the style that draws it.
std::optional<Room> TextRoom(const QWidget* widget) {
  const QRectF whole(QPointF(), QSizeF(widget->size()));
  if (auto* box = qobject_cast<const QCheckBox*>(widget)) {
    QStyleOptionButton option;
    option.initFrom(box);
    option.text = box->text();
    const QRect contents = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
    return Room{box->text(),
                TextBox(box->font(), box->text(), contents, Qt::AlignLeft | Qt::AlignVCenter),
                QRectF(contents) & whole};
  }
  if (auto* button = qobject_cast<const QPushButton*>(widget)) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const QRect contents =
        button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    return Room{button->text(), TextBox(button->font(), button->text(), contents, Qt::AlignCenter),
                QRectF(contents) & whole};
  }
  if (auto* label = qobject_cast<const QLabel*>(widget)) {
    if (label->text().isEmpty()) return std::nullopt;
    return Room{label->text(),
                TextBox(label->font(), label->text(), label->contentsRect(), label->alignment()),
                QRectF(label->contentsRect())};
  }
  if (auto* group = qobject_cast<const QGroupBox*>(widget)) {
    QStyleOptionGroupBox option;
    option.initFrom(group);
    option.text = group->title();
    option.textAlignment = group->alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    option.lineWidth = 1;
    const QRect label = group->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                       QStyle::SC_GroupBoxLabel, group);
    return Room{group->title(), TextBox(group->font(), group->title(), label, Qt::AlignCenter),
                whole};
  }
  return std::nullopt;
}

QString Describe(const QRectF& r) {
  return QStringLiteral("%1x%2 at %3,%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

// The texts that stick out of their room, named by control and text.
QStringList ClippedTexts(const QWidget* window) {
  QStringList clipped;
  for (const QWidget* widget : window->findChildren<QWidget*>()) {
    // The status panes have a width of their own and show their whole text as a tool tip.
    if (!widget->isVisible() || qobject_cast<const QStatusBar*>(widget->parentWidget())) continue;
    const std::optional<Room> room = TextRoom(widget);
    if (!room) continue;
    // A fraction of a pixel is lost to rounding, not to a stroke.
    const QRectF tolerant = room->room.adjusted(-0.5, -0.5, 0.5, 0.5);
    if (!tolerant.contains(room->text)) {
      clipped << QStringLiteral("%1 \"%2\": text %3 in %4")
                     .arg(widget->objectName(), room->shown, Describe(room->text),
                          Describe(room->room));
    }
  }
  return clipped;
}

using TextFitTest = WindowTest;

TEST_F(TextFitTest, EveryShownControlTextFitsItsRoom) {
  ShowActive();
  EXPECT_EQ(ClippedTexts(&Dlg()), QStringList()) << "main window";
  bool inspected = false;
  WhenModalOpens([&](QWidget* about) {
    inspected = true;
    EXPECT_EQ(ClippedTexts(about), QStringList()) << "About box";
    static_cast<QDialog*>(about)->accept();
  });
  Dlg().OnAbout();
  EXPECT_TRUE(inspected);
}

// The same test in a program of its own for each scale, as the scale is fixed at start. At
// 144 dpi the fonts grow in pixels and the window with them; at a scale factor the window keeps
// its size in pixels of the scale and the glyphs lose their hinting.
TEST(TextFitAtScaleTest, TextsFitAtTwiceTheScaleAndAt144Dpi) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QFile screen(dir.filePath(QStringLiteral("screen144.json")));
  ASSERT_TRUE(screen.open(QIODevice::WriteOnly));
  screen.write(R"({"screens": [{"name": "144 dpi", "x": 0, "y": 0, "width": 1920, "height": 1080,
                   "logicalDpi": 144, "logicalBaseDpi": 144, "dpr": 1}]})");
  screen.close();
  const struct {
    const char* variable;
    QString value;
  } scales[] = {
      {"QT_SCALE_FACTOR", QStringLiteral("2")},
      {"QT_SCALE_FACTOR", QStringLiteral("1.5")},
      {"QT_QPA_PLATFORM", QStringLiteral("offscreen:configfile=") + screen.fileName()},
  };
  for (const auto& scale : scales) {
    const std::string name = scale.variable + ("=" + scale.value.toStdString());
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QString::fromLatin1(scale.variable), scale.value);
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--gtest_filter=TextFitTest.*:LayoutTest.FontIsANinePointJapaneseFace")});
    ASSERT_TRUE(program.waitForFinished(60000)) << name;
    const QString output = QString::fromUtf8(program.readAll());
    EXPECT_EQ(program.exitCode(), 0) << name << "\n" << output.toStdString();
    EXPECT_TRUE(output.contains(QLatin1String("[  PASSED  ] 2 tests"))) << name << "\n"
                                                                       << output.toStdString();
  }
}

}  // namespace
}  // namespace vor::test
