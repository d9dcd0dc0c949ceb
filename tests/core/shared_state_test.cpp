#include "app/shared_state.h"

#include <gtest/gtest.h>

#include <string>

namespace vor {
namespace {

BoundValues Distinct() {
  BoundValues values;
  values.mode = 1;
  values.checks = {0, 1};
  for (std::size_t i = 0; i < values.texts.size(); ++i) {
    values.texts[i] = u"T" + std::u16string(1, static_cast<char16_t>(u'0' + i));
  }
  return values;
}

bool operator==(const BoundValues& a, const BoundValues& b) {
  return a.mode == b.mode && a.checks == b.checks && a.texts == b.texts;
}

TEST(SharedState, BoundValuesComeBackAsTheyWereStored) {
  SharedState shared;
  shared.StoreBoundValues(Distinct());
  EXPECT_TRUE(shared.TakeBoundValues() == Distinct());
  const SharedValues values = shared.Values();
  EXPECT_EQ(values.loop, 0);
  EXPECT_EQ(values.add_crc, 1);
  EXPECT_EQ(values.cmd, u"T0");
  EXPECT_EQ(values.aux[7], u"T8");
}

// Each bound control reaches its own member and no other; a control that is not bound, none.
TEST(SharedState, EachControlStoresIntoItsOwnMember) {
  SharedState shared;
  shared.StoreBoundValues(Distinct());
  for (std::size_t i = 0; i < kBoundTextEdits.size(); ++i) {
    BoundValues expected = Distinct();
    expected.texts[i] = u"new";
    shared.StoreBoundText(kBoundTextEdits[i], u"new");
    EXPECT_TRUE(shared.TakeBoundValues() == expected) << kBoundTextEdits[i];
    shared.StoreBoundValues(Distinct());
  }
  for (std::size_t i = 0; i < kBoundCheckBoxes.size(); ++i) {
    BoundValues expected = Distinct();
    expected.checks[i] = 7;
    shared.StoreBoundCheck(kBoundCheckBoxes[i], 7);
    EXPECT_TRUE(shared.TakeBoundValues() == expected) << kBoundCheckBoxes[i];
    shared.StoreBoundValues(Distinct());
  }
  for (const int unbound : {IDC_RX_VIEW, IDC_MANUAL_MODE, IDC_SEND, IDC_CMD_LINE}) {
    shared.StoreBoundText(unbound, u"new");
    shared.StoreBoundCheck(unbound, 7);
    EXPECT_TRUE(shared.TakeBoundValues() == Distinct()) << unbound;
  }
}

// A tick takes a staging made during an earlier tick's write; ending the older staging leaves it
// pending.
TEST(SharedState, OnlyTheStagingATickWroteStopsBeingPending) {
  SharedState shared;
  const std::uint8_t first[] = {0x12, 0x34};
  const std::uint8_t second[] = {0x56};
  shared.StageCommand(first, 2, [](std::uint64_t) {});
  double elapsed_ms = 0.0;
  const TxJob job = shared.TakeTickJob(2000, 1000, elapsed_ms);
  EXPECT_EQ(elapsed_ms, 2000.0);
  ASSERT_EQ(job.kind, TxJob::Kind::kManual);
  EXPECT_EQ(job.count, 2u);
  EXPECT_EQ(job.bytes[1], 0x34);
  shared.StageCommand(second, 1, [](std::uint64_t) {});
  shared.EndStaging(job.staging);
  EXPECT_EQ(shared.Values().tx_pending, 1);
  const TxJob next = shared.TakeTickJob(3000, 1000, elapsed_ms);
  EXPECT_EQ(next.count, 1u);
  shared.EndStaging(next.staging);
  EXPECT_EQ(shared.Values().tx_pending, 0);
}

// A list of two one-byte lines from the file named, sent in auto mode.
void LoadTwoLines(SharedState& shared, std::u16string file) {
  CommandList list;
  list.count = 2;
  list.lengths[0] = list.lengths[1] = 1;
  {
    PiLock texts(shared.m_listTextsLock);
    shared.ReplaceList(list, file);
  }
  shared.SetAutoMode();
}

// A line that did not go out is sent again, unless a newer list took the place of its own.
TEST(SharedState, UnsentLineIsPutBackOnlyIntoItsOwnList) {
  SharedState shared;
  LoadTwoLines(shared, u"a.cmd");
  double elapsed_ms = 0.0;
  const TxJob job = shared.TakeTickJob(0, 1000, elapsed_ms);
  ASSERT_EQ(job.kind, TxJob::Kind::kAuto);
  EXPECT_EQ(shared.Values().cmd_index, 1u);
  shared.PutBackUnsent(job);
  EXPECT_EQ(shared.Values().cmd_index, 0u);

  // The old list's line 1 is in a write while a newer list is loaded and its line 1 sent.
  const TxJob old_line = shared.TakeTickJob(0, 1000, elapsed_ms);
  LoadTwoLines(shared, u"b.cmd");
  {
    PiLock texts(shared.m_listTextsLock);
    EXPECT_FALSE(shared.IsCurrentList(old_line.list_generation));
  }
  shared.TakeTickJob(0, 1000, elapsed_ms);
  shared.PutBackUnsent(old_line);
  EXPECT_EQ(shared.Values().cmd_index, 1u);
  EXPECT_EQ(shared.Values().cmd_file, u"b.cmd");
}

}  // namespace
}  // namespace vor
