// The framing of the log writer's entries, and the queue's count of what it did not take.
#include "log/log_entry.h"

#include <gtest/gtest.h>

#include <string>

namespace vor {
namespace {

using Sums = std::array<std::uint64_t, kLogCount>;

TEST(LogEntry, TheExchangeLogsBytesComeBackBesideTheOthers) {
  LogQueue queue(1024);
  queue.Open();
  // The third part goes to the exchange log. The test below reads its share of the sizes from
  // stored[2] and its bytes from bytes[2], after those of the RAW and BIN logs.
  ASSERT_TRUE(QueueLogBytes(queue, "#\n", {}, "record,answer_bytes\n"));
  ASSERT_TRUE(QueueLogBytes(queue, {}, {}, "1,,5,,,0\n"));
  LogEntryHeader header;
  std::string payload;
  ASSERT_TRUE(queue.Pop(header, payload));
  EXPECT_EQ(header.stored[0], 3u);
  EXPECT_EQ(header.stored[1], 0u);
  // Nineteen characters are counted as 21 less one carriage return's worth of text: 6 for
  // "record", 1 comma and 12 for "answer_bytes" make 19, and the line feed adds two stored bytes.
  EXPECT_EQ(header.stored[2], 21u);
  auto entry = ReadLogEntry(header, payload);
  ASSERT_TRUE(entry.has_value());
  EXPECT_EQ(entry->bytes[0], "#\n");
  EXPECT_EQ(entry->bytes[1], "");
  EXPECT_EQ(entry->bytes[2], "record,answer_bytes\n");
  ASSERT_TRUE(queue.Pop(header, payload));
  entry = ReadLogEntry(header, payload);
  ASSERT_TRUE(entry.has_value());
  EXPECT_EQ(entry->bytes[0], "");
  EXPECT_EQ(entry->bytes[2], "1,,5,,,0\n");
}

TEST(LogEntry, EachKindComesBackAsItWasQueuedWithItsStoredSizes) {
  LogQueue queue(1024);
  queue.Open();
  ASSERT_TRUE(QueueLogBytes(queue, "ab\n", std::string("x\0z", 3)));
  ASSERT_TRUE(QueueLogBytes(queue, {}, "only bin"));  // a part without any data
  // A task's parts come back joined as one text, "pqr", the empty one adding nothing. Its stored
  // sizes are the 5 and 6 given here, not measured from the text.
  ASSERT_TRUE(QueueLogTask(queue, {"p", "", "qr"}, {5, 6}));
  // Nothing for either log is no entry at all.
  ASSERT_TRUE(QueueLogBytes(queue, "", ""));

  LogEntryHeader header;
  std::string payload;
  ASSERT_TRUE(queue.Pop(header, payload));
  EXPECT_EQ(header.stored[0], 4u);  // the line feed is stored as two bytes
  EXPECT_EQ(header.stored[1], 3u);
  auto entry = ReadLogEntry(header, payload);
  ASSERT_TRUE(entry.has_value());
  EXPECT_FALSE(entry->is_task);
  EXPECT_EQ(entry->bytes[0], "ab\n");
  EXPECT_EQ(entry->bytes[1], std::string_view("x\0z", 3));

  ASSERT_TRUE(queue.Pop(header, payload));
  entry = ReadLogEntry(header, payload);
  ASSERT_TRUE(entry.has_value());
  EXPECT_EQ(entry->bytes[0], "");
  EXPECT_EQ(entry->bytes[1], "only bin");

  ASSERT_TRUE(queue.Pop(header, payload));
  EXPECT_EQ(header.stored[0], 5u);
  EXPECT_EQ(header.stored[1], 6u);
  entry = ReadLogEntry(header, payload);
  ASSERT_TRUE(entry.has_value());
  EXPECT_TRUE(entry->is_task);
  EXPECT_EQ(entry->task, "pqr");
  // Three entries were popped after four calls that returned true, so the call with two empty
  // parts succeeded without queueing anything.
  EXPECT_FALSE(queue.Pop(header, payload));
}

TEST(LogEntry, BytesNotFramedHereAreNoEntry) {
  LogEntryHeader header;
  header.type = 99;
  EXPECT_FALSE(ReadLogEntry(header, "abcdefgh").has_value());
  // A bytes entry whose size says more than its payload holds, or that is cut inside its size.
  LogQueue queue(1024);
  queue.Open();
  ASSERT_TRUE(QueueLogBytes(queue, "abcd", "e"));
  std::string payload;
  ASSERT_TRUE(queue.Pop(header, payload));
  // Two bytes short, the payload holds less than the sizes inside it claim.
  EXPECT_FALSE(ReadLogEntry(header, payload.substr(0, payload.size() - 2)).has_value());
  // Two bytes cannot hold even one four-byte size.
  EXPECT_FALSE(ReadLogEntry(header, payload.substr(0, 2)).has_value());
}

TEST(LogEntry, TheOpenQueueCountsWhatItRefusedAndTheClosedOneDropsUncounted) {
  // The ring has room for two headers and 24 bytes. The first entry takes a header, two sizes and
  // 3 bytes, so a header and 13 bytes remain. The task's 9 + 5 = 14 bytes miss by one, and the
  // next entry needs 8 + 8 = 16.
  constexpr std::size_t kEntry = sizeof(LogEntryHeader) + 2 * sizeof(std::uint32_t) + 4;
  LogQueue queue(2 * kEntry);
  EXPECT_FALSE(QueueLogBytes(queue, "ab", "cd")) << "a queue takes nothing before it opens";
  queue.Open();
  ASSERT_TRUE(QueueLogBytes(queue, "a\n", "b"));
  EXPECT_FALSE(QueueLogTask(queue, {"123456789", "01234"}, {7, 8})) << "one byte too many";
  EXPECT_FALSE(QueueLogBytes(queue, "abcd", "efgh")) << "does not fit beside the first";
  // The "ab" and "cd" offered before opening are not in these sums. What is left over adds the
  // entry still queued, 3 and 1 stored bytes, to what was refused.
  EXPECT_EQ(queue.RefusedStoredBytes(), (Sums{7 + 4, 8 + 4}));
  EXPECT_EQ(queue.LeftOverStoredBytes(), (Sums{7 + 4 + 3, 8 + 4 + 1}));

  queue.Close();
  EXPECT_FALSE(QueueLogBytes(queue, "x", "y"));
  EXPECT_EQ(queue.RefusedStoredBytes(), (Sums{7 + 4, 8 + 4}));
  // Opened again, it starts empty and with nothing counted.
  queue.Open();
  EXPECT_EQ(queue.LeftOverStoredBytes(), (Sums{0, 0}));
  LogEntryHeader header;
  std::string payload;
  EXPECT_FALSE(queue.Pop(header, payload));
}

}  // namespace
}  // namespace vor
