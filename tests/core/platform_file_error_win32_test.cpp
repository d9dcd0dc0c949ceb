// The error codes reported for failed C stdio calls on Windows: the system's own, which its
// error texts know, not the C runtime's errno numbering.
#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/file_system.h"
#include "support/temp_folder.h"

namespace vor {
namespace {

TEST(FileError, AWriteTheSystemRefusesGivesTheSystemsCode) {
  test::TempFolder folder;
  const std::filesystem::path path = std::filesystem::path(folder.path()) / "read_only";
  std::ofstream(path) << "x";
  // The runtime takes the stream for writable; the system opened the file for reading only.
  const int fd = _wopen(path.c_str(), _O_RDONLY | _O_BINARY);
  ASSERT_GE(fd, 0);
  std::FILE* file = _fdopen(fd, "wb");
  ASSERT_NE(file, nullptr);
  std::setvbuf(file, nullptr, _IONBF, 0);  // as the logs are written
  ClearFileError();
  EXPECT_EQ(std::fwrite("y", 1, 1, file), 0u);
  const int error = LastFileError();
  std::fclose(file);
  EXPECT_EQ(error, static_cast<int>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(FileErrorText(error), SystemErrorText(ERROR_ACCESS_DENIED));
}

TEST(FileError, AFullDiskWhichTheRuntimeGivesByErrnoAloneIsTheSystemsDiskFull) {
  ClearFileError();
  errno = ENOSPC;
  EXPECT_EQ(LastFileError(), static_cast<int>(ERROR_DISK_FULL));
}

}  // namespace
}  // namespace vor
