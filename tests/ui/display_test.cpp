// Control characters in what the window shows: as their symbols, on one line where the place has
// one line, drawn by the window's fonts; and the panes' whole texts as tool tips.
#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTextLayout>

#include "ui/qt/control_pictures.h"
#include "window_fixture.h"

namespace vor::test {
namespace {

// Each row gives one input and its form in three places. For "OK\r\n" the one-line form shows both
// symbols, the edit form turns the CR LF pair into one break, and the message form breaks at the
// LF and shows the CR. In the second row LF comes before CR, which is no pair, so the edit form
// shows two symbols while the message form still breaks.
TEST(ControlPicturesTest, EachPlaceBreaksOnlyWhereItsLinesEnd) {
  const struct {
    const char16_t* text;
    const char16_t* one_line;
    const char16_t* edit_lines;
    const char16_t* message_lines;
  } cases[] = {
      {u"OK\r\n", u"OK\u240D\u240A", u"OK\n", u"OK\u240D\n"},
      {u"\n\rKO ", u"\u240A\u240DKO ", u"\u240A\u240DKO ", u"\n\u240DKO "},
      {u"a\tb\x1B\x7F", u"a\u2409b\u241B\u2421", u"a\u2409b\u241B\u2421", u"a\u2409b\u241B\u2421"},
      {u"\u0012 4 V x \u0090", u"\u2412 4 V x \u0090", u"\u2412 4 V x \u0090",
       u"\u2412 4 V x \u0090"},
      {u"カナ 1 ", u"カナ 1 ", u"カナ 1 ", u"カナ 1 "},
  };
  for (const auto& c : cases) {
    const QString text = QString::fromUtf16(c.text);
    EXPECT_EQ(OnOneLine(text), QString::fromUtf16(c.one_line)) << text.toStdString();
    EXPECT_EQ(AsEditLines(text), QString::fromUtf16(c.edit_lines)) << text.toStdString();
    EXPECT_EQ(AsMessageLines(text), QString::fromUtf16(c.message_lines)) << text.toStdString();
  }
  // 33 fits the 32 codes below U+0020 plus U+007F; U+0090 passes through unchanged in the table
  // above.
  EXPECT_EQ(ControlPictures().size(), 33);
}

// Laid out in `font` as the window draws it, every character has a glyph of some face of the
// font's families or their fallbacks: glyph 0 is the empty box of a face that lacks it.
QString CharactersWithoutGlyph(const QFont& font, const QString& text) {
  QString missing;
  // One layout for each character ties a missing glyph to that character. A QChar is one UTF-16
  // unit, which is enough for symbols such as U+240D.
  for (QChar c : text) {
    QTextLayout layout(QString(c), font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    // Stays false also when the layout yields no glyph run, so a character that draws nothing
    // counts as missing.
    bool drawn = false;
    for (const QGlyphRun& run : layout.glyphRuns()) {
      for (quint32 glyph : run.glyphIndexes()) drawn = drawn || glyph != 0;
    }
    if (!drawn) missing += c;
  }
  return missing;
}

using DisplayTest = WindowTest;

TEST_F(DisplayTest, FontsOfTheViewPanesAndMessageBoxesDrawEverySymbolTheyMayShow) {
  ShowActive();
  // Comparing with an empty string, rather than testing for emptiness, makes a failure print the
  // characters that lack a glyph.
  EXPECT_EQ(CharactersWithoutGlyph(Dlg().Control(IDC_RX_VIEW)->font(), ControlPictures()), QString())
      << Dlg().Control(IDC_RX_VIEW)->font().families().join(',').toStdString();
  EXPECT_EQ(CharactersWithoutGlyph(Dlg().m_wndStatusBar.Pane(0)->font(), ControlPictures()),
            QString());
  QMessageBox box(QMessageBox::NoIcon, QString(), QString(), QMessageBox::Ok, &Dlg());
  EXPECT_EQ(CharactersWithoutGlyph(box.font(), ControlPictures()), QString());
}

TEST_F(DisplayTest, PanesShowLineEndsAsSymbolsOnOneLineAndKeepTheirTexts) {
  ShowActive();
  const QLabel* pane = Dlg().m_wndStatusBar.Pane(0);
  // Measured before the text changes, as the reference for one line; a raw line feed in the label
  // would make the later hint taller.
  const int one_line = pane->sizeHint().height();
  const QString sent = QStringLiteral(u"O K \r \nを送信しました");
  Dlg().SetPaneText(0, sent.toStdU16String());
  // The pane keeps two forms: PaneText returns the text as it was set, with CR and LF, while the
  // label holds the symbols.
  EXPECT_EQ(Dlg().m_wndStatusBar.PaneText(0), sent);
  EXPECT_EQ(pane->text(), QStringLiteral(u"O K \u240D \u240Aを送信しました"));
  EXPECT_EQ(pane->sizeHint().height(), one_line);
  EXPECT_EQ(pane->toolTip(), pane->text());

  Dlg().SetPaneText(1, u"/dev/\npts/1");
  EXPECT_EQ(Dlg().m_wndStatusBar.PaneText(1), QStringLiteral("/dev/\npts/1"));
  EXPECT_EQ(Dlg().m_wndStatusBar.Pane(1)->text(), QStringLiteral(u"/dev/\u240Apts/1"));
}

TEST_F(DisplayTest, NarrowPaneOffersItsWholeTextAsToolTipAndALongMessageLeavesItInPlace) {
  ShowActive();
  const QLabel* port = Dlg().m_wndStatusBar.Pane(1);
  const QRect place = port->geometry();
  Dlg().SetPaneText(1, u"/dev/pts/1");
  // Only the first line is compared, so the tip may carry more lines below it.
  EXPECT_EQ(port->toolTip().split(u'\n').value(0), QStringLiteral("/dev/pts/1"));
  // A pane's text is never markup, also when it looks like it.
  Dlg().SetPaneText(1, u"<b>COM1</b>");
  EXPECT_TRUE(port->toolTip().contains(QStringLiteral("&lt;b&gt;COM1&lt;/b&gt;")))
      << port->toolTip().toStdString();

  const std::u16string path(200, u'p');
  Dlg().SetPaneText(0, u"ログファイルを生成しました．/" + path);
  // Lets a pending layout pass run first; otherwise the geometry below could be the old one and
  // the comparison would prove nothing.
  QCoreApplication::processEvents();
  EXPECT_EQ(Dlg().m_wndStatusBar.Pane(0)->toolTip(),
            QString::fromStdU16String(u"ログファイルを生成しました．/" + path));
  EXPECT_EQ(port->geometry(), place);
  EXPECT_EQ(port->width(), 50);
}

TEST_F(DisplayTest, MessageBoxBreaksItsLinesOnlyAtLineFeeds) {
  bool inspected = false;
  // Registered before the box opens, because ShowMessageBox returns only after the box is closed.
  // The click on OK closes it, and the flag catches the case that no box opened.
  WhenModalOpens([&](QWidget* modal) {
    inspected = true;
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral(u"コマンドファイルを読み込めませんでした．/tmp/a\u240Db.cmd\n"
                                          u"No such file or directory"));
    box->button(QMessageBox::Ok)->click();
  });
  Dlg().ShowMessageBox(u"コマンドファイルを読み込めませんでした．/tmp/a\rb.cmd\nNo such file or directory",
                       MessageIcon::None);
  EXPECT_TRUE(inspected);
}

}  // namespace
}  // namespace vor::test
