// A long list spills into the user's temporary folder, not the drive's root, and leaves nothing
// there once the report is done with it.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "spill_file.h"

namespace vor::report {
namespace {

std::size_t FilesIn(const std::filesystem::path& folder) {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++n;
  return n;
}

TEST(ReportSpillWin32, SpillsIntoTheTemporaryFolderAndLeavesNothing) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("report-spill-" + std::to_string(GetCurrentProcessId()));
  std::filesystem::remove_all(folder);
  ASSERT_TRUE(std::filesystem::create_directory(folder));
  wchar_t before[MAX_PATH + 1];
  ASSERT_GT(GetEnvironmentVariableW(L"TMP", before, MAX_PATH + 1), 0u);
  ASSERT_TRUE(SetEnvironmentVariableW(L"TMP", (folder.wstring() + L"\\").c_str()));
  {
    SpillFile spill;
    constexpr int kEntries = 100000;  // far more than one piece held in memory
    for (int i = 0; i < kEntries; ++i) spill.Put(i);
    EXPECT_EQ(FilesIn(folder), 1u);
    SpillReader reader(spill);
    int wrong = 0;
    for (int i = 0; i < kEntries; ++i) wrong += reader.Get<int>() != i;
    EXPECT_EQ(wrong, 0);
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_EQ(spill.Error(), "");
  }
  SetEnvironmentVariableW(L"TMP", before);
  EXPECT_EQ(FilesIn(folder), 0u);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace vor::report
