// The log queue's ring keeps writing the same few pages while the writer keeps up.
#include <sys/resource.h>

#include <string>

#include <gtest/gtest.h>

#include "log/log_queue.h"

namespace vor {
namespace {

long MinorFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

TEST(LogQueuePages, AnEmptiedRingIsWrittenFromItsStartSoNoFreshPageIsTouched) {
  LogQueue queue(64u << 20);
  queue.Open();
  const std::string record(400, 'x');  // about what one tick and its answer log at Step 1
  LogEntryHeader header;
  std::string payload;
  ASSERT_TRUE(queue.Push(header, {record}));
  ASSERT_TRUE(queue.Pop(header, payload));
  const long before = MinorFaults();
  // 40 MB through the ring: walked along, it would touch some 10 000 fresh pages.
  for (int i = 0; i < 100000; ++i) {
    ASSERT_TRUE(queue.Push(header, {record}));
    ASSERT_TRUE(queue.Pop(header, payload));
  }
  EXPECT_LT(MinorFaults() - before, 100);
}

}  // namespace
}  // namespace vor
