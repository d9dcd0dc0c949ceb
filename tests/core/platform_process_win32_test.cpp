// Processor affinity, executable path and the monotonic counter on Windows.
#include <windows.h>

#include <filesystem>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/executable_path.h"
#include "platform/monotonic_counter.h"
#include "platform/processor_affinity.h"

namespace vor {
namespace {

// Bit n of the mask stands for processor n. The call insists on a place for the system's mask too,
// which is not used here.
DWORD_PTR ProcessMask() {
  DWORD_PTR process = 0;
  DWORD_PTR system = 0;
  EXPECT_TRUE(GetProcessAffinityMask(GetCurrentProcess(), &process, &system));
  return process;
}

TEST(ProcessorAffinity, ConfinesToProcessorZeroWhenAllowed) {
  const DWORD_PTR before = ProcessMask();
  const bool zero_allowed = (before & 1) != 0;
  EXPECT_EQ(ConfineToFirstProcessor(), zero_allowed);
  // With processors 0 to 3 allowed (mask 0xF) the mask must become 1; with 0xE bit 0 is clear, so
  // 0xE must stay.
  EXPECT_EQ(ProcessMask(), zero_allowed ? DWORD_PTR{1} : before);
  if (zero_allowed) {
    // A thread started afterwards runs there too (its mask is what setting one gives back).
    DWORD_PTR thread_mask = 0;
    // A failing call would give 0, so 1 proves both success and inheritance. The join comes before
    // the mask is read.
    std::thread([&thread_mask] { thread_mask = SetThreadAffinityMask(GetCurrentThread(), 1); }).join();
    EXPECT_EQ(thread_mask, DWORD_PTR{1});
  }
  // Later tests share this process and need its old mask.
  SetProcessAffinityMask(GetCurrentProcess(), before);
}

TEST(ExecutablePath, IsTheRunningTestProgram) {
  const std::string path = ExecutablePath();
  ASSERT_GT(path.size(), 3u);
  // A drive letter, then colon and backslash: the path is absolute. The size check above keeps
  // substr in range.
  EXPECT_EQ(path.substr(1, 2), ":\\") << path;
  EXPECT_EQ(path.substr(path.rfind('\\') + 1), "core_tests.exe");
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::u8path(path)));
}

TEST(MonotonicCounter, IsThePerformanceCounter) {
  LARGE_INTEGER frequency{};
  QueryPerformanceFrequency(&frequency);
  EXPECT_EQ(MonotonicCounterFrequency(), frequency.QuadPart);
}

}  // namespace
}  // namespace vor
