#include "log/log_stream.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/file_system.h"
#include "support/os_expectations.h"
#include "support/temp_folder.h"

namespace vor {
namespace {

using test::ReadFileBytes;
using test::TempFolder;

TEST(LogStoredForm, EachLineFeedBecomesCrLfAndNothingElseChanges) {
  std::string stored;
  AppendStoredForm(std::string("\nA\r\nB\n\n", 7), stored);
  AppendStoredForm(std::string("\0\r\x80\xFF", 4), stored);
  AppendStoredForm("", stored);
  EXPECT_EQ(stored, std::string("\r\nA\r\r\nB\r\n\r\n\0\r\x80\xFF", 15));
  EXPECT_EQ(StoredSize(std::string("\nA\r\nB\n\n", 7)), 11u);
}

TEST(LogStream, AppendsToAnExistingFile) {
  TempFolder folder;
  const std::string path = folder.path() + "/log.csv";
  for (const char* text : {"one,", "two\r\n"}) {
    LogStream log;
    ASSERT_EQ(log.Open(path), 0);
    EXPECT_EQ(log.Write(text).error, 0);
  }  // the destructor closes
  EXPECT_EQ(ReadFileBytes(path), "one,two\r\n");
}

TEST(LogStream, WritesReachTheFileAtOnce) {
  TempFolder folder;
  const std::string path = folder.path() + "/log.csv";
  LogStream log;
  ASSERT_EQ(log.Open(path), 0);
  const LogWriteResult result = log.Write("x");
  EXPECT_EQ(result.written, 1u);
  EXPECT_EQ(ReadFileBytes(path), "x");
  EXPECT_EQ(log.Close(), 0);
  EXPECT_FALSE(log.IsOpen());
}

TEST(LogStream, MissingFolderOrAFolderIsAFailureThatStaysNotOpen) {
  TempFolder folder;
  LogStream log;
  EXPECT_EQ(log.Open(folder.path() + "/missing/log.csv"), test::kErrorNoSuchFolder);
  EXPECT_FALSE(log.IsOpen());
  EXPECT_EQ(log.Open(folder.path()), kErrorNotRegularFile);
  EXPECT_FALSE(log.IsOpen());
  EXPECT_EQ(log.Write("dropped").written, 0u);
}

}  // namespace
}  // namespace vor
