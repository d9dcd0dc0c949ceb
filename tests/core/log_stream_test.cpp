/*
 * Exercises a log stream against real files in a temporary folder, reading each file back to
 * compare its bytes. Turning line feeds into CR LF is a separate step that appends to a string;
 * writing to an open stream stores its bytes as given. Failures come back as codes, from opening
 * or beside the count of bytes written, and a stream that failed to open can still be written to
 * and closed without harm.
 */
#include "log/log_stream.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/file_system.h"
#include "support/temp_folder.h"

namespace vor {
namespace {

using test::ReadFileBytes;
using test::TempFolder;

TEST(LogStoredForm, EachLineFeedBecomesCrLfAndNothingElseChanges) {
  std::string stored;
  // The lengths are explicit because the next input starts with a NUL. These 7 bytes hold 4 line
  // feeds, so they take 7 + 4 = 11 stored; the next 4 gain nothing, which makes 15.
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
  // Read back before Close, so bytes left in a stdio buffer would fail here.
  EXPECT_EQ(ReadFileBytes(path), "x");
  EXPECT_EQ(log.Close(), 0);
  EXPECT_FALSE(log.IsOpen());
}

TEST(LogStream, OpenFailuresGiveTheReasonAndStayNotOpen) {
  TempFolder folder;
  const std::string target = folder.path() + "/target.csv";
  ASSERT_EQ(LogStream().Open(target), 0);
  const std::string link = folder.path() + "/link.csv";
  ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
  const std::string fifo = folder.path() + "/fifo.csv";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::string path;
    int error;
    bool reader_waits = false;  // a FIFO: whether a reader has it open
  };
  // A FIFO is not a regular file whether a reader waits on it or not.
  const Case cases[] = {
      {folder.path() + "/missing/log.csv", ENOENT},
      {folder.path(), kErrorNotRegularFile},
      {link, kErrorNotRegularFile},
      {fifo, kErrorNotRegularFile},
      {fifo, kErrorNotRegularFile, true},
  };
  int reader = -1;
  for (const Case& c : cases) {
    // Opened only for the last case, so the FIFO case before it runs with no reader.
    if (c.reader_waits && reader < 0) reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    LogStream log;
    EXPECT_EQ(log.Open(c.path), c.error) << c.path;
    EXPECT_FALSE(log.IsOpen());
    EXPECT_EQ(log.Write("dropped").written, 0u);
    EXPECT_EQ(log.Close(), 0);
  }
  if (reader >= 0) close(reader);
  // Still empty, so opening the link did not lead a write to its target.
  EXPECT_EQ(ReadFileBytes(target), "");
}

TEST(LogStream, AnotherUsersFileIsNotTaken) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give a file to another user";
  TempFolder folder;
  const std::string path = folder.path() + "/theirs.csv";
  ASSERT_EQ(LogStream().Open(path), 0);
  ASSERT_EQ(chown(path.c_str(), 12345, 12345), 0);
  LogStream log;
  // Root may write to any file, so this refusal comes from the ownership check and not from
  // permissions.
  EXPECT_EQ(log.Open(path), kErrorNotOwned);
}

TEST(LogStream, WriteToARemovedFileIsAFailure) {
  TempFolder folder;
  const std::string path = folder.path() + "/log.csv";
  LogStream log;
  ASSERT_EQ(log.Open(path), 0);
  // The open descriptor outlives the name, so the system alone would still accept the write.
  ASSERT_EQ(unlink(path.c_str()), 0);
  const LogWriteResult result = log.Write("lost");
  EXPECT_EQ(result.written, 0u);
  EXPECT_EQ(result.error, kErrorRemoved);
}

}  // namespace
}  // namespace vor
