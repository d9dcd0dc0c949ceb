// The file service on this OS: only regular files are read, logs are opened without following a
// link or blocking, and only a log of this user's own is continued.
#include "platform/file_system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "support/temp_folder.h"

namespace vor {
namespace {

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// Closes the file when the handle goes; a null file is left alone, as unique_ptr does not call its
// deleter for null.
File Own(std::FILE* file) { return File(file, &std::fclose); }

// Creates the file or replaces what it held, and returns its path. The temporary stream closes at
// the end of its statement, so the bytes are in the file before the caller opens it.
std::string Write(const test::TempFolder& folder, const std::string& name,
                  const std::string& bytes) {
  const std::string path = folder.path() + "/" + name;
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

// What each of the three services gives for a path.
struct Outcomes {
  int read;    // ReadRegularFile with room for 16 bytes
  int open;    // OpenRegularFileForReading
  int append;  // OpenLogFileForAppending
};

// Runs the services in a fixed order, the two readers before the append. The append creates a
// missing file, so running it first would turn the expected ENOENT of both readers into 0.
Outcomes Try(const std::string& path) {
  Outcomes got{};
  std::string contents;
  // With a limit of 16 the 5-byte file is read whole, while the 17-byte one is a single byte too
  // large.
  got.read = ReadRegularFile(path, 16, contents);
  std::FILE* file = nullptr;
  got.open = OpenRegularFileForReading(path, file);
  EXPECT_EQ(file != nullptr, got.open == 0);
  if (file) std::fclose(file);
  // After a successful read-open, `file` still holds the address just closed. The check below
  // therefore also requires a failing append to set it to null.
  got.append = OpenLogFileForAppending(path, file);
  EXPECT_EQ(file != nullptr, got.append == 0);
  if (file) std::fclose(file);
  return got;
}

// One row of the table: `make` builds the path inside a fresh folder and returns it, and
// `expected` is compared field by field with what Try gives.
struct PathCase {
  const char* name;
  std::function<std::string(const test::TempFolder&)> make;  // "" skips the case
  Outcomes expected;
};

TEST(PlatformFileSystem, EachKindOfPathGivesItsOutcome) {
  // The two readers follow symbolic links and judge what stands at the end of them; the append
  // judges the link itself. That is why the rows for links to a regular file and to nothing differ
  // between the columns.
  const PathCase cases[] = {
      {"regular file", [](const test::TempFolder& f) { return Write(f, "a", "12345"); }, {0, 0, 0}},
      {"missing file, which a log creates",
       [](const test::TempFolder& f) { return f.path() + "/new"; }, {ENOENT, ENOENT, 0}},
      {"missing folder",
       [](const test::TempFolder& f) { return f.path() + "/no/file"; }, {ENOENT, ENOENT, ENOENT}},
      {"directory",
       [](const test::TempFolder& f) {
         std::filesystem::create_directory(f.path() + "/d");
         return f.path() + "/d";
       },
       {kErrorNotRegularFile, kErrorNotRegularFile, kErrorNotRegularFile}},
      {"FIFO without a writer or reader",
       [](const test::TempFolder& f) {
         // Nobody holds the other end, so a plain blocking open of this path would hang the test
         // instead of failing it.
         const std::string path = f.path() + "/fifo";
         EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
         return path;
       },
       {kErrorNotRegularFile, kErrorNotRegularFile, kErrorNotRegularFile}},
      {"character device", [](const test::TempFolder&) { return std::string("/dev/null"); },
       {kErrorNotRegularFile, kErrorNotRegularFile, kErrorNotRegularFile}},
      {"symbolic link to a regular file: read through, never appended through",
       [](const test::TempFolder& f) {
         std::filesystem::create_symlink(Write(f, "target", "x"), f.path() + "/link");
         return f.path() + "/link";
       },
       {0, 0, kErrorNotRegularFile}},
      {"dangling symbolic link: no log is created at its target",
       [](const test::TempFolder& f) {
         // A creating open that followed the link would make the file "nowhere", so the append
         // must refuse the link itself instead of reporting ENOENT.
         std::filesystem::create_symlink(f.path() + "/nowhere", f.path() + "/link");
         return f.path() + "/link";
       },
       {ENOENT, ENOENT, kErrorNotRegularFile}},
      {"symbolic link to a FIFO",
       [](const test::TempFolder& f) {
         EXPECT_EQ(::mkfifo((f.path() + "/fifo").c_str(), 0600), 0);
         std::filesystem::create_symlink(f.path() + "/fifo", f.path() + "/link");
         return f.path() + "/link";
       },
       {kErrorNotRegularFile, kErrorNotRegularFile, kErrorNotRegularFile}},
      {"another user's file: read, but no log of it",
       [](const test::TempFolder& f) {
         const std::string path = Write(f, "theirs", "x");
         // Without root the file stays the user's own and the expected kErrorNotOwned could not
         // occur, so the empty path makes the loop pass over this row.
         if (::geteuid() != 0) return std::string();  // only root can give a file away
         // Giving the file away as root keeps permissions out of the result: root can still open
         // it, and only the owner differs.
         EXPECT_EQ(::chown(path.c_str(), 65534, 65534), 0);
         return path;
       },
       {0, 0, kErrorNotOwned}},
      {"larger than the reader takes",
       [](const test::TempFolder& f) { return Write(f, "big", std::string(17, 'x')); },
       {kErrorTooLarge, 0, 0}},
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each row, since several rows use the same names, such as "link" and "fifo",
    // and creating one twice would fail.
    test::TempFolder folder;
    const std::string path = c.make(folder);
    if (path.empty()) {
      std::printf("skipped \"%s\": needs root\n", c.name);
      continue;
    }
    const Outcomes got = Try(path);
    EXPECT_EQ(got.read, c.expected.read) << FileErrorText(got.read);
    EXPECT_EQ(got.open, c.expected.open) << FileErrorText(got.open);
    EXPECT_EQ(got.append, c.expected.append) << FileErrorText(got.append);
  }
}

TEST(PlatformFileSystem, ReadTakesAFileOfExactlyTheLimitWhole) {
  test::TempFolder folder;
  for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{16384},
                                 std::size_t{16385}, std::size_t{100000}}) {
    const std::string bytes(size, 'q');
    // Old contents show that a read replaces the string instead of appending to it; at size 0 it
    // must end up empty with a limit of 0.
    std::string contents = "old";
    EXPECT_EQ(ReadRegularFile(Write(folder, "f", bytes), size, contents), 0) << size;
    EXPECT_EQ(contents, bytes);
    // `size - 1` is unsigned and would wrap to the largest limit at 0, so the too-large half of
    // the test starts at size 1.
    if (size == 0) continue;
    EXPECT_EQ(ReadRegularFile(Write(folder, "f", bytes), size - 1, contents), kErrorTooLarge);
    // A file over the limit leaves no partial contents: the whole text read just before must be
    // gone too.
    EXPECT_EQ(contents, "");
  }
}

TEST(PlatformFileSystem, ReadThatFailsGivesTheSystemsReason) {
  // A regular file whose first read fails: address 0 is never mapped.
  std::string contents;
  EXPECT_EQ(ReadRegularFile("/proc/self/mem", 1 << 20, contents), EIO);
  EXPECT_EQ(contents, "");
}

TEST(PlatformFileSystem, LogContinuesItsFileAndAFifoLogNeverBlocks) {
  test::TempFolder folder;
  const std::string path = Write(folder, "log", "old,");
  std::FILE* raw = nullptr;
  ASSERT_EQ(OpenLogFileForAppending(path, raw), 0);
  File log = Own(raw);
  std::fputs("new", log.get());
  // Closing writes out whatever stdio still buffers, so the file is complete before it is read
  // back.
  log.reset();
  EXPECT_EQ(test::ReadFileBytes(path), "old,new");

  // With a reader present the FIFO could be opened for writing; it is refused all the same.
  const std::string fifo = folder.path() + "/fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // No writer exists yet, so this must return without waiting for one.
  ASSERT_EQ(OpenRegularFileForReading(fifo, raw), kErrorNotRegularFile);
  // O_NONBLOCK lets the read end open although no writer is there.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_EQ(OpenLogFileForAppending(fifo, raw), kErrorNotRegularFile);
  // The pointer must be null after a refusal, not the address of a file closed earlier.
  EXPECT_EQ(raw, nullptr);
  ::close(reader);
}

TEST(PlatformFileSystem, SameFileThroughTwoNames) {
  test::TempFolder folder;
  // Both files hold the same byte, so a comparison by contents would wrongly take them for one
  // file.
  const std::string a = Write(folder, "a", "1");
  const std::string b = Write(folder, "b", "1");
  std::filesystem::create_hard_link(a, folder.path() + "/hard");
  std::filesystem::create_symlink(a, folder.path() + "/soft");
  const auto open = [](const std::string& path) {
    std::FILE* file = nullptr;
    EXPECT_EQ(OpenRegularFileForReading(path, file), 0) << path;
    return Own(file);
  };
  const File fa = open(a);
  // A second open gives a separate FILE and descriptor, so a match has to come from the file
  // behind them.
  const File fa_again = open(a);
  const File fb = open(b);
  const File hard = open(folder.path() + "/hard");
  const File soft = open(folder.path() + "/soft");
  const File dotted = open(folder.path() + "/./a");
  EXPECT_TRUE(IsSameFile(fa.get(), fa_again.get()));
  EXPECT_TRUE(IsSameFile(fa.get(), hard.get()));
  EXPECT_TRUE(IsSameFile(fa.get(), soft.get()));
  EXPECT_TRUE(IsSameFile(fa.get(), dotted.get()));
  EXPECT_FALSE(IsSameFile(fa.get(), fb.get()));
  EXPECT_FALSE(IsSameFile(fa.get(), nullptr));
  // Two nulls do not count as the same file, so a caller may pass a file that is not open and get
  // false.
  EXPECT_FALSE(IsSameFile(nullptr, nullptr));

  // A file opened for appending can be compared with one opened for reading, here through the hard
  // link's name.
  std::FILE* raw = nullptr;
  ASSERT_EQ(OpenLogFileForAppending(a, raw), 0);
  const File log = Own(raw);
  EXPECT_TRUE(IsSameFile(log.get(), hard.get()));
}

TEST(PlatformFileSystem, ErrorTextsNameTheReason) {
  EXPECT_EQ(FileErrorText(kErrorNotRegularFile), "not a regular file");
  EXPECT_EQ(FileErrorText(kErrorNotOwned), "owned by another user");
  EXPECT_EQ(FileErrorText(kErrorTooLarge), "file too large");
  // Codes other than the program's own get the system's text.
  EXPECT_EQ(FileErrorText(ENOENT), std::strerror(ENOENT));
}

}  // namespace
}  // namespace vor
