#include "log/log_stream.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "support/os_expectations.h"
#include "support/temp_folder.h"

namespace vor {
namespace {

using test::ReadFileBytes;
using test::TempFolder;

TEST(LogStream, StoresEachLineFeedAsCrLfAndNothingElseChanges) {
  TempFolder folder;
  const std::string path = folder.path() + "/log.csv";
  LogStream log;
  ASSERT_EQ(log.Open(path), 0);
  EXPECT_TRUE(log.IsOpen());
  log.Write(std::string("\nA\r\nB\n\n", 7));
  log.Write(std::string("\0\r\x80\xFF", 4));
  log.Write("");
  log.Close();
  EXPECT_FALSE(log.IsOpen());
  EXPECT_EQ(ReadFileBytes(path), std::string("\r\nA\r\r\nB\r\n\r\n\0\r\x80\xFF", 15));
}

TEST(LogStream, AppendsToAnExistingFile) {
  TempFolder folder;
  const std::string path = folder.path() + "/log.csv";
  for (const char* text : {"one,", "two\n"}) {
    LogStream log;
    ASSERT_EQ(log.Open(path), 0);
    log.Write(text);
  }  // the destructor closes
  EXPECT_EQ(ReadFileBytes(path), "one,two\r\n");
}

TEST(LogStream, FlushWritesBufferedBytesOut) {
  TempFolder folder;
  const std::string path = folder.path() + "/log.csv";
  LogStream log;
  ASSERT_EQ(log.Open(path), 0);
  log.Write("x");
  log.Flush();
  EXPECT_EQ(ReadFileBytes(path), "x");
}

TEST(LogStream, OpenFailureGivesTheSystemErrorAndStaysNotOpen) {
  TempFolder folder;
  LogStream log;
  EXPECT_EQ(log.Open(folder.path() + "/missing/log.csv"), test::kErrorNoSuchFolder);
  EXPECT_FALSE(log.IsOpen());
  EXPECT_EQ(log.Open(folder.path()), test::kErrorLogIsFolder);
  log.Write("dropped");
  log.Flush();
  log.Close();
  EXPECT_FALSE(log.IsOpen());
}

}  // namespace
}  // namespace vor
