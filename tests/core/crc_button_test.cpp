/*
 * Runs the CRC button's handler on texts of comma-separated hex bytes: each test stores a text in
 * the shared state, calls OnCalcCrc, then reads the state and what the fake view recorded. On
 * success the command gains two items, two auxiliary fields get the same bytes and the pane
 * reports a count. Above 255 items a message box appears and the state stays as it was.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/dlg_core.h"
#include "app/text.h"
#include "support/fake_view.h"

namespace vor {
namespace {

// Items(3) gives "1,1,1": one digit per item and one comma fewer.
std::u16string Items(int count) {
  std::u16string text;
  for (int i = 0; i < count; ++i) text += i > 0 ? u",1" : u"1";
  return text;
}

struct CrcButtonCase {
  std::u16string before;
  std::u16string after;
  std::u16string low;
  std::u16string high;
  int count;
};

class CrcButtonTest : public testing::TestWithParam<CrcButtonCase> {};

TEST_P(CrcButtonTest, AppendsLowThenHighByteAndReports) {
  test::FakeView view;
  DlgCore dlg(view);
  dlg.m_shared.StoreBoundText(IDC_CMD, GetParam().before);
  dlg.OnCalcCrc();
  EXPECT_EQ(dlg.m_shared.Values().cmd, GetParam().after);
  EXPECT_EQ(dlg.m_shared.Values().aux[6], GetParam().low);
  EXPECT_EQ(dlg.m_shared.Values().aux[7], GetParam().high);
  // The reported count is of the bytes the CRC covers, without the two appended.
  EXPECT_EQ(view.Pane(0), FormatText("%dByteにCRC(2Byte)を付加しました", GetParam().count));
  EXPECT_EQ(view.UpdateDataCalls(true), 1);
  EXPECT_EQ(view.UpdateDataCalls(false), 1);
  EXPECT_TRUE(view.Messages().empty());
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(dlg.m_shared.Values().aux[i].empty()) << i;
}

// The separator is added whatever the text holds: an empty command gets a leading comma and, over
// zero bytes, FF,FF, while "12,34," counts 2 bytes and ends up with an empty item in the middle.
INSTANTIATE_TEST_SUITE_P(
    Texts, CrcButtonTest,
    testing::Values(CrcButtonCase{u"12,34,56,78,90", u"12,34,56,78,90,E9,53", u"E9", u"53", 5},
                    CrcButtonCase{u"12,34,56,78,90,E9,53", u"12,34,56,78,90,E9,53,00,00", u"00",
                                  u"00", 7},
                    CrcButtonCase{u"", u",FF,FF", u"FF", u"FF", 0},
                    CrcButtonCase{u"12,34,", u"12,34,,3E,21", u"3E", u"21", 2},
                    // The CRC covers 12 alone; the items go behind the whole text.
                    CrcButtonCase{u"12,,56", u"12,,56,14,3C", u"14", u"3C", 1},
                    // Typed items keep their spelling; only the appended ones are upper case.
                    CrcButtonCase{u"0x12,34", u"0x12,34,3E,21", u"3E", u"21", 2}));

// The second CRC runs over the five bytes plus the first CRC, low byte first, which leaves zero;
// the count rises from 5 to 7.
TEST(CrcButton, SecondClickAppendsZeros) {
  test::FakeView view;
  DlgCore dlg(view);
  dlg.m_shared.StoreBoundText(IDC_CMD, u"12,34,56,78,90");
  dlg.OnCalcCrc();
  dlg.OnCalcCrc();
  EXPECT_EQ(dlg.m_shared.Values().cmd, u"12,34,56,78,90,E9,53,00,00");
  EXPECT_EQ(view.PaneHistory(0),
            (std::vector<std::u16string>{FormatText("%dByteにCRC(2Byte)を付加しました", 5),
                                         FormatText("%dByteにCRC(2Byte)を付加しました", 7)}));
}

TEST(CrcButton, AcceptsTwoHundredFiftyFiveItems) {
  test::FakeView view;
  DlgCore dlg(view);
  dlg.m_shared.StoreBoundText(IDC_CMD, Items(255));
  dlg.OnCalcCrc();
  EXPECT_TRUE(view.Messages().empty());
  // Two commas and four hex digits are added, so 509 characters become 515.
  EXPECT_EQ(dlg.m_shared.Values().cmd.size(), Items(255).size() + 6);
  EXPECT_EQ(view.Pane(0), FormatText("%dByteにCRC(2Byte)を付加しました", 255));
}

TEST(CrcButton, RefusesTwoHundredFiftySixItemsAndChangesNothing) {
  for (const int count : {256, 300}) {
    test::FakeView view;
    DlgCore dlg(view);
    dlg.m_shared.StoreBoundText(IDC_CMD, Items(count));
    // Markers that a refused calculation must leave in place.
    dlg.m_shared.StoreBoundText(IDC_AUX_FIRST + 6, u"AA");
    dlg.m_shared.StoreBoundText(IDC_AUX_FIRST + 7, u"BB");
    dlg.OnCalcCrc();
    ASSERT_EQ(view.Messages().size(), 1u);
    EXPECT_EQ(view.Messages()[0].text,
              u"最大コマンドByte数を超えました．コマンドByte数を減らしてください.");
    EXPECT_EQ(view.Messages()[0].icon, MessageIcon::None);
    EXPECT_EQ(dlg.m_shared.Values().cmd, Items(count));
    EXPECT_EQ(dlg.m_shared.Values().aux[6], u"AA");
    EXPECT_EQ(dlg.m_shared.Values().aux[7], u"BB");
    EXPECT_TRUE(view.PaneHistory(0).empty());
    EXPECT_EQ(view.UpdateDataCalls(true), 1);
    EXPECT_EQ(view.UpdateDataCalls(false), 0);
  }
}

// The window's data exchange takes the state lock, so no view call may come with it held.
class LockCheckingView : public test::FakeView {
 public:
  // Filled in after the core is built, since the core's constructor needs the view first; Check
  // dereferences it.
  DlgCore* dlg = nullptr;
  int calls_with_lock_free = 0;
  int calls = 0;

  void Check() {
    ++calls;
    if (dlg->m_shared.m_lock.try_lock()) {
      dlg->m_shared.m_lock.unlock();
      ++calls_with_lock_free;
    }
  }
  void UpdateData(bool save) override {
    Check();
    test::FakeView::UpdateData(save);
  }
  void SetPaneText(int pane, std::u16string text) override {
    Check();
    test::FakeView::SetPaneText(pane, std::move(text));
  }
  void ShowMessageBox(const std::u16string& text, MessageIcon icon) override {
    Check();
    test::FakeView::ShowMessageBox(text, icon);
  }
};

TEST(CrcButton, CallsTheViewWithoutTheStateLock) {
  for (const int count : {5, 256}) {
    LockCheckingView view;
    DlgCore dlg(view);
    view.dlg = &dlg;
    dlg.m_shared.StoreBoundText(IDC_CMD, Items(count));
    dlg.OnCalcCrc();
    // Success makes three view calls (fetch, pane, push back) and a refusal two (fetch, message
    // box), so 2 is the floor for both and rules out a pass with nothing probed.
    EXPECT_GE(view.calls, 2);
    EXPECT_EQ(view.calls_with_lock_free, view.calls);
  }
}

}  // namespace
}  // namespace vor
