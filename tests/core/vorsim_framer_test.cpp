// How the device simulator tells one command from the next and stamps each.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "vorsim/command_framer.h"

namespace {

using vorsim::Command;
using vorsim::CommandFramer;

constexpr std::int64_t kGapNs = 500'000;

// Reads `waiting` as the device loop does, `buffer` bytes at most per read and each read 1 us
// after the one before, starting at start_ns.
std::vector<Command> ReadAll(CommandFramer& framer, const std::string& waiting,
                             std::size_t buffer, std::int64_t start_ns) {
  std::vector<Command> got;
  std::int64_t now = start_ns;
  for (std::size_t at = 0; at < waiting.size(); now += 1000) {
    const std::size_t n = std::min(framer.ReadLimit(buffer), waiting.size() - at);
    for (Command& c : framer.Add(waiting.data() + at, n, now)) got.push_back(std::move(c));
    at += n;
  }
  return got;
}

TEST(VorsimFramer, WithAFixedSizeNoReadTakesBytesOfTwoCommands) {
  CommandFramer framer(kGapNs, 6);
  const auto got = ReadAll(framer, "AAAAAABBBBBBCCCCCC", 65536, 0);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].bytes, "AAAAAA");
  EXPECT_EQ(got[2].bytes, "CCCCCC");
  // Each command stamped by the read of its own first byte, not one stamp for all three.
  EXPECT_EQ(got[0].arrival_ns, 0);
  EXPECT_EQ(got[1].arrival_ns, 1000);
  EXPECT_EQ(got[2].arrival_ns, 2000);
  EXPECT_FALSE(framer.Deadline());
}

TEST(VorsimFramer, ACommandSplitOverReadsKeepsTheStampOfItsFirstByte) {
  CommandFramer framer(kGapNs, 6);
  EXPECT_EQ(framer.ReadLimit(65536), 6u);
  EXPECT_TRUE(framer.Add("AB", 2, 100).empty());
  EXPECT_EQ(framer.ReadLimit(65536), 4u);
  EXPECT_EQ(framer.ReadLimit(3), 3u);
  const auto got = framer.Add("CDEF", 4, 200);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].bytes, "ABCDEF");
  EXPECT_EQ(got[0].arrival_ns, 100);
  EXPECT_EQ(got[0].last_byte_ns, 200);
}

TEST(VorsimFramer, WithoutAFixedSizeTheGapEndsACommand) {
  CommandFramer framer(kGapNs, 0);
  EXPECT_EQ(framer.ReadLimit(65536), 65536u);
  EXPECT_TRUE(framer.Add("ABC", 3, 0).empty());
  EXPECT_TRUE(framer.Add("D", 1, kGapNs - 1).empty());  // within the gap: the same command
  EXPECT_EQ(framer.Deadline(), 2 * kGapNs - 1);
  EXPECT_FALSE(framer.Expire(2 * kGapNs - 2));
  const auto got = framer.Add("E", 1, 3 * kGapNs);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].bytes, "ABCD");
  EXPECT_EQ(got[0].arrival_ns, 0);
  const auto last = framer.Flush();
  ASSERT_TRUE(last);
  EXPECT_EQ(last->bytes, "E");
  EXPECT_EQ(last->arrival_ns, 3 * kGapNs);
}

TEST(VorsimFramer, AShortCommandEndsAtTheGapEvenWithAFixedSize) {
  CommandFramer framer(kGapNs, 6);
  EXPECT_TRUE(framer.Add("AB", 2, 0).empty());
  const auto expired = framer.Expire(kGapNs);
  ASSERT_TRUE(expired);
  EXPECT_EQ(expired->bytes, "AB");
  EXPECT_EQ(framer.ReadLimit(65536), 6u);
}

}  // namespace
