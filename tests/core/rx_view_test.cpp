// The received-data view as the receiver builds it, byte by byte and read by read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/dlg_core.h"
#include "serial/rx_view.h"
#include "support/dlg_state.h"
#include "support/fake_view.h"

namespace vor {
namespace {

// count_after is m_nRxCount after the last byte, which need not be the number of bytes received:
// the count goes back to 0 on reaching loglim, so 20 letters at loglim 20 leave 0 and a 21st
// leaves 1.
struct ViewCase {
  const char* name;
  std::int32_t loglim;
  std::int32_t linefeed;
  std::string bytes;  // received one at a time
  std::u16string view;
  std::uint32_t count_after;
};

class RxViewTest : public testing::TestWithParam<ViewCase> {};

TEST_P(RxViewTest, ShowsNewestFirst) {
  const ViewCase& c = GetParam();
  test::FakeView view;
  DlgCore dlg(view);
  dlg.SetStartValues();
  test::ChangeSettings(dlg, [&](Settings& s) {
    s.logLim = c.loglim;
    s.linefeed = c.linefeed;
  });
  dlg.m_receiver.m_receiverThread.Claim();  // the test plays the receiver
  for (char ch : c.bytes) {
    // The cast makes \xFF arrive as 255 even where char is signed, which the HighBytesAsLatin1
    // case relies on.
    const auto byte = static_cast<std::uint8_t>(ch);
    dlg.TakeReceivedBytes(&byte, 1);
  }
  EXPECT_EQ(view.Control(IDC_RX_VIEW), c.view);
  EXPECT_EQ(dlg.m_receiver.m_nRxCount, c.count_after);
}

using namespace std::string_literals;

// Twenty letters at loglim 20 still show in full; the next byte starts a new view, so U stands
// alone. Going back from the newest byte, a NUL or two spaces in a row end the view: "a  b c"
// shows "c b " yet counts 6. A line break follows each linefeed + 1 groups, so linefeed 1 turns "1
// 2 3 4 5" into "5 4 ", "3 2 " and "1 ". The s suffix keeps a NUL in the string, where a plain
// literal would end at it.
INSTANTIATE_TEST_SUITE_P(
    Cases, RxViewTest,
    testing::Values(
        ViewCase{"TwentyLettersThenClear", 20, 20, "ABCDEFGHIJKLMNOPQRST", u"TSRQPONMLKJIHGFEDCBA ", 0},
        ViewCase{"TwentyFirstByteAlone", 20, 20, "ABCDEFGHIJKLMNOPQRSTU", u"U ", 1},
        ViewCase{"ThreeBytes", 20, 20, "ABC", u"CBA ", 3},
        ViewCase{"LoglimZeroShowsNewestOnly", 0, 20, "XYZ", u"Z ", 0},
        ViewCase{"NewestSpaceEmptiesView", 20, 20, "AB ", u"", 3},
        ViewCase{"TwoSpacesEndTheView", 20, 20, "a  b c", u"c b ", 6},
        ViewCase{"NulNewestEmptiesView", 20, 20, "AB\0"s, u"", 3},
        ViewCase{"AfterNulOnlyNewer", 20, 20, "AB\0CD"s, u"DC ", 5},
        ViewCase{"LinefeedOne", 20, 1, "1 2 3 4 5", u"5 4 \r\n3 2 \r\n1 ", 9},
        ViewCase{"LinefeedMinusOneBreaksFirst", 20, -1, "A B", u"\r\nB A ", 3},
        ViewCase{"LinefeedBelowMinusOneNeverBreaks", 20, -5, "1 2 3", u"3 2 1 ", 5},
        ViewCase{"NegativeLoglimIsHugeUnsigned", -1, 20, "ABCDE", u"EDCBA ", 5},
        ViewCase{"HighBytesAsLatin1", 20, 20, "\xB5\xFF", u"\u00FF\u00B5 ", 2}),
    [](const testing::TestParamInfo<ViewCase>& info) { return std::string(info.param.name); });

TEST(RxView, OneReadOfManyBytesGivesTheSameScreenAsSingleBytes) {
  const std::string stream = "12 34 \0AB CD EF 0123456789 ZZ   Q R S T U V W X Y Z 1 2 3 4"s;
  test::FakeView single_view;
  test::FakeView chunk_view;
  DlgCore single(single_view);
  DlgCore chunked(chunk_view);
  for (DlgCore* d : {&single, &chunked}) {
    d->SetStartValues();
    test::ChangeSettings(*d, [](Settings& s) {
      s.logLim = 7;
      s.linefeed = 2;
    });
  }
  single.m_receiver.m_receiverThread.Claim();  // the test plays both receivers
  chunked.m_receiver.m_receiverThread.Claim();
  for (char ch : stream) {
    const auto byte = static_cast<std::uint8_t>(ch);
    single.TakeReceivedBytes(&byte, 1);
  }
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(stream.data());
  // The 13th byte is the space after CD. The count starts over on byte 7, inside this read, and
  // stands at 6 when it ends, so the second read must carry it on and start over on its own first
  // byte.
  chunked.TakeReceivedBytes(bytes, 13);
  chunked.TakeReceivedBytes(bytes + 13, stream.size() - 13);
  EXPECT_EQ(chunk_view.Control(IDC_RX_VIEW), single_view.Control(IDC_RX_VIEW));
  EXPECT_EQ(chunked.m_receiver.m_nRxCount, single.m_receiver.m_nRxCount);
  EXPECT_EQ(chunked.m_receiver.m_strRxText.Kept(), single.m_receiver.m_strRxText.Kept());
  // One hand-over per read, not per byte.
  EXPECT_EQ(chunk_view.ControlHistory(IDC_RX_VIEW).size(), 2u);
}

// With logLim out of reach, only kRxTextBound limits the text. The bytes hold no space and so form
// one group, which makes the expected size exact: kRxTextBound characters and the closing space.
TEST(RxView, HugeLoglimKeepsTheCountExactAndTheViewBounded) {
  test::FakeView view;
  DlgCore dlg(view);
  dlg.SetStartValues();
  test::ChangeSettings(dlg, [](Settings& s) {
    s.logLim = 0x7FFFFFFF;
    s.linefeed = 20;
  });
  dlg.m_receiver.m_receiverThread.Claim();  // the test plays the receiver
  std::vector<std::uint8_t> bytes(3 * kRxTextBound, 'A');
  // The single B marks the newest byte, so a text trimmed at the wrong end would not begin with
  // it.
  bytes.back() = 'B';
  for (std::size_t at = 0; at < bytes.size(); at += 256) {
    // The last read takes only what is left, so it stays inside the vector when the size is no
    // multiple of 256.
    dlg.TakeReceivedBytes(bytes.data() + at, std::min<std::size_t>(256, bytes.size() - at));
  }
  EXPECT_EQ(dlg.m_receiver.m_nRxCount, bytes.size());
  const std::u16string shown = view.Control(IDC_RX_VIEW);
  ASSERT_EQ(shown.size(), kRxTextBound + 1);
  EXPECT_EQ(shown.front(), u'B');
  EXPECT_EQ(shown.back(), u' ');
  // The kept text may run past what is shown before it is trimmed, but not beyond twice the bound.
  EXPECT_LE(dlg.m_receiver.m_strRxText.Kept().size(), 2 * kRxTextBound);
}

}  // namespace
}  // namespace vor
