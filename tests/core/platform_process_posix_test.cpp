// Processor affinity, executable path and the monotonic counter.
#include <sched.h>
#include <sys/stat.h>

#include <string>

#include <gtest/gtest.h>

#include "platform/executable_path.h"
#include "platform/monotonic_counter.h"
#include "platform/processor_affinity.h"

namespace vor {
namespace {

// The mask is saved first and put back at the end, so tests that run later in this process keep
// their processors.
TEST(ProcessorAffinity, ConfinesToProcessorZeroWhenAllowed) {
  cpu_set_t before;
  ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
  const bool zero_allowed = CPU_ISSET(0, &before);

  // The result must be true exactly when processor 0 was in the old mask; otherwise nothing may
  // change, which the else branch checks.
  EXPECT_EQ(ConfineToFirstProcessor(), zero_allowed);
  cpu_set_t after;
  ASSERT_EQ(sched_getaffinity(0, sizeof after, &after), 0);
  if (zero_allowed) {
    EXPECT_EQ(CPU_COUNT(&after), 1);
    EXPECT_TRUE(CPU_ISSET(0, &after));
  } else {
    EXPECT_TRUE(CPU_EQUAL(&before, &after));
  }
  sched_setaffinity(0, sizeof before, &before);
}

TEST(ExecutablePath, IsTheRunningTestProgram) {
  const std::string path = ExecutablePath();
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.front(), '/');
  EXPECT_EQ(path.substr(path.rfind('/') + 1), "core_tests");
  struct stat file {}, self {};
  ASSERT_EQ(stat(path.c_str(), &file), 0);
  ASSERT_EQ(stat("/proc/self/exe", &self), 0);
  // An inode number is unique only within its device, so both must match before the two paths are
  // known to lead to the same file.
  EXPECT_EQ(file.st_ino, self.st_ino);
  EXPECT_EQ(file.st_dev, self.st_dev);
}

TEST(MonotonicCounter, CountsNanoseconds) { EXPECT_EQ(MonotonicCounterFrequency(), 1000000000); }

}  // namespace
}  // namespace vor
