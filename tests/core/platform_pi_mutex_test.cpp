#include "platform/pi_mutex.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <unistd.h>

#include <mutex>

namespace vor {
namespace {

// A priority-inheriting mutex of glibc holds its owner's thread id in its lock word, which the
// kernel needs to boost the owner; a plain one holds 1.
int LockWordWhileHeld(std::mutex& mutex) {
  std::lock_guard<std::mutex> hold(mutex);
  return mutex.native_handle()->__data.__lock & 0x3FFFFFFF;
}

TEST(PiMutex, HolderOfTheMutexIsKnownToTheKernel) {
  std::mutex plain;
  EXPECT_EQ(LockWordWhileHeld(plain), 1);
  std::mutex inheriting;
  UsePriorityInheritance(inheriting);
  EXPECT_EQ(LockWordWhileHeld(inheriting), static_cast<int>(gettid()));
  // Still an ordinary mutex to its users.
  EXPECT_TRUE(inheriting.try_lock());
  inheriting.unlock();
}

}  // namespace
}  // namespace vor
