// The log writer under storage that stalls, fills up or goes away: no thread that logs waits
// for it, and every byte that did not reach a file is reported.
#include <fcntl.h>
#include <poll.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

#include "core/connected_fixture.h"
#include "log/log_writer.h"
#include "platform/file_system.h"

namespace vor::test {
namespace {

using std::chrono::milliseconds;
using Bytes = std::vector<std::uint8_t>;

// The descriptor this process holds open on a path, or -1.
int OpenDescriptorOf(const std::string& path) {
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    const auto target = std::filesystem::read_symlink(entry.path(), error);
    if (!error && target == std::filesystem::path(path)) {
      return std::stoi(entry.path().filename().string());
    }
  }
  return -1;
}

// Storage that stops taking data: a FIFO whose reader reads nothing until Drain, put in place
// of a log's open file. The pipe holds a single page.
class StalledStorage {
 public:
  StalledStorage(const std::string& folder, int replaced_fd) {
    const std::string path = folder + "/stall.fifo";
    EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
    reader_ = open(path.c_str(), O_RDONLY | O_NONBLOCK);
    const int writer = open(path.c_str(), O_WRONLY);
    fcntl(writer, F_SETPIPE_SZ, 4096);
    EXPECT_GE(dup2(writer, replaced_fd), 0);
    close(writer);
  }
  ~StalledStorage() { Drain(); }

  // The reader takes everything until the last writer has closed; returns what it read.
  std::string Drain() {
    std::string got;
    if (reader_ < 0) return got;
    for (;;) {
      pollfd p{reader_, POLLIN, 0};
      if (poll(&p, 1, 10000) <= 0) break;
      char buffer[65536];
      const ssize_t n = read(reader_, buffer, sizeof buffer);
      if (n <= 0) break;
      got.append(buffer, static_cast<std::size_t>(n));
    }
    close(reader_);
    reader_ = -1;
    return got;
  }

 private:
  int reader_ = -1;
};

class LogWriterTest : public ConnectedFixture {
 protected:
  std::size_t DeviceBytesWithin(milliseconds wait) { return pty.ReadExactly(1 << 20, wait).size(); }

  bool PaneShowed(const std::u16string& text) const {
    for (const auto& shown : view.PaneHistory(0)) {
      if (shown == text) return true;
    }
    return false;
  }
};

TEST_F(LogWriterTest, StalledStorageHoldsUpNeitherTheTickNorTheReceiverNorTheDisconnect) {
  SetList({{0x01}}, true, false);
  Connect(1);
  const int bin_fd = OpenDescriptorOf(ToUtf8(dlg.BinFile()));
  ASSERT_GE(bin_fd, 0);
  StalledStorage storage(logs.path(), bin_fd);

  // A flood far beyond what the pipe takes: the receiver must go on reading it.
  std::atomic<bool> flood_done{false};
  std::thread device([&] {
    const Bytes chunk(4096, 'A');
    for (int i = 0; i < 64; ++i) pty.Write(chunk);
    flood_done = true;
  });
  // The ticks go on sending while the storage stalls, and their intervals go on being shown.
  const std::size_t shown_before = view.ControlHistory(IDC_INTERVAL).size();
  std::size_t ticks = DeviceBytesWithin(milliseconds(1500));
  EXPECT_GT(ticks, 20u);
  EXPECT_GT(view.ControlHistory(IDC_INTERVAL).size(), shown_before + 20);
  EXPECT_TRUE(WaitFor([&] { return flood_done.load(); }, std::chrono::seconds(20)));
  device.join();

  const auto started = std::chrono::steady_clock::now();
  dlg.OnDisconnect();
  ticks += DeviceBytesWithin(milliseconds(1000));
  // Not a timing figure: without the writer the disconnect never returns while the storage stalls.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
  // What the writer still held is reported; the RAW log's records waited behind the stall too.
  const std::u16string pane = view.Pane(0);
  ASSERT_EQ(pane.rfind(dlg.CurrentSettings().port + u"を切断しました．", 0), 0u) << ToUtf8(pane);
  const std::u16string bin_part = dlg.BinFile() + u"に書き込めなかったデータ: ";
  const std::size_t at = pane.find(bin_part);
  ASSERT_NE(at, std::u16string::npos) << ToUtf8(pane);
  std::size_t end = 0;
  const std::string counts = ToUtf8(pane.substr(at + bin_part.size()));
  const unsigned long long lost = std::stoull(counts, &end);
  const std::string stalled_part = "Byte（止まった書き込みの中: ";
  ASSERT_EQ(counts.compare(end, stalled_part.size(), stalled_part), 0) << counts;
  const unsigned long long stalled = std::stoull(counts.substr(end + stalled_part.size()));
  // The storage returns: the stalled write goes through, and what the pipe took then and what
  // was reported lost make up at least the flood; what was lost never reached the storage.
  // The log that did not stall is closed by the storage thread once the storage returns, not
  // by the disconnect, whose close could stall on the same storage.
  const std::string raw_path = ToUtf8(dlg.RawFile());
  EXPECT_GE(OpenDescriptorOf(raw_path), 0);
  const std::string stored = storage.Drain();
  EXPECT_TRUE(WaitFor([&] { return OpenDescriptorOf(raw_path) < 0; }));
  EXPECT_GE(stored.size() + lost, 64u * 4096u);
  // Nothing is counted twice: at most the flood and a stamp record (elapsed seconds below
  // 1000 s, clock text) for each tick.
  EXPECT_LE(stored.size() + lost, 64u * 4096u + ticks * std::string("999.999999,14:05:09,").size());
  EXPECT_GE(stored.size(), stalled);
}

// A small file system of its own, for the log folder to fill up.
class SmallFileSystem {
 public:
  explicit SmallFileSystem(const std::string& folder) : folder_(folder) {
    mounted_ = mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") == 0;
  }
  ~SmallFileSystem() {
    if (mounted_) umount(folder_.c_str());
  }
  bool mounted() const { return mounted_; }

 private:
  std::string folder_;
  bool mounted_;
};

TEST_F(LogWriterTest, FullFileSystemIsReportedAtOnceAndTheLossCountedExactly) {
  if (geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
  SmallFileSystem small(logs.path());
  if (!small.mounted()) GTEST_SKIP() << "this machine does not let the test mount a tmpfs";
  Connect(1000);
  constexpr std::size_t kFlood = 1 << 20;
  Bytes flood(kFlood, 'A');
  flood.back() = 'Z';
  ASSERT_TRUE(pty.Write(flood));
  ASSERT_TRUE(WaitFor([&] { return view.Control(IDC_RX_VIEW).rfind(u"Z", 0) == 0; }));
  const std::u16string failure =
      u"ログファイルに書き込めませんでした．" + dlg.BinFile() + FromUtf8(" (" + FileErrorText(ENOSPC) + ")");
  ASSERT_TRUE(WaitFor([&] { return PaneShowed(failure); }));
  dlg.OnDisconnect();
  view.RunPosted();
  const auto posted = view.Messages();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].text, failure);
  EXPECT_EQ(posted[0].icon, MessageIcon::Warning);

  const std::size_t on_disk = ReadFileBytes(ToUtf8(dlg.BinFile())).size();
  EXPECT_LT(on_disk, kFlood);
  EXPECT_EQ(view.Pane(0), dlg.CurrentSettings().port + u"を切断しました．" + dlg.BinFile() +
                              FormatText("に書き込めなかったデータ: %zuByte", kFlood - on_disk));
}

TEST_F(LogWriterTest, RemovedLogFolderIsReportedAndItsBytesCountedAsLost) {
  Connect(1000);
  std::filesystem::remove_all(logs.path());
  ASSERT_TRUE(pty.Write({'O', 'K'}));
  const std::u16string failure = u"ログファイルに書き込めませんでした．" + dlg.BinFile() +
                                 FromUtf8(" (" + FileErrorText(kErrorRemoved) + ")");
  ASSERT_TRUE(WaitFor([&] { return PaneShowed(failure); }));
  dlg.OnDisconnect();
  view.RunPosted();
  ASSERT_EQ(view.Messages().size(), 2u);  // the RAW log's header was lost as well
  EXPECT_EQ(view.Pane(0), dlg.CurrentSettings().port + u"を切断しました．" + dlg.RawFile() +
                              u"に書き込めなかったデータ: 3Byte．" + dlg.BinFile() +
                              u"に書き込めなかったデータ: 2Byte");
}

// The writer alone, with room too small for what is handed over while the storage stalls.
TEST(LogWriterQueue, WhatDoesNotFitIsCountedNotWaitedFor) {
  TempFolder folder;
  std::mutex failures_lock;
  std::vector<LogFailure> failures;
  LogWriter writer(
      [&](const LogFailure& failure) {
        std::lock_guard<std::mutex> hold(failures_lock);
        failures.push_back(failure);
      },
      16384);
  auto bin = std::make_unique<LogStream>();
  const std::string bin_path = folder.path() + "/bin.csv";
  ASSERT_EQ(bin->Open(bin_path), 0);
  const int bin_fd = fileno(bin->Stream());
  writer.Start(std::make_unique<LogStream>(), std::move(bin), nullptr);
  StalledStorage storage(folder.path(), bin_fd);

  // A first record fills the pipe, so the writer stalls in its write.
  const std::string first(8000, 'x');
  writer.Append({}, first);
  std::this_thread::sleep_for(kLogFlushDelay + milliseconds(300));
  std::string sent = first;
  for (int i = 0; i < 20000; ++i) {
    const std::string record = std::to_string(i) + "\n";
    writer.Append({}, record);
    sent += std::to_string(i) + "\r\n";
  }
  // Still stalled when the writer hands these over.
  std::this_thread::sleep_for(kLogFlushDelay + milliseconds(300));
  std::string stored;
  std::thread reader([&] { stored = storage.Drain(); });
  const LogUnwritten unwritten = writer.Stop();
  reader.join();
  // Whole records in their order, some left out, and the count of what was left out exact.
  ASSERT_EQ(stored.compare(0, first.size(), first), 0);
  // Where a whole record stands in what was sent, at or after `from`: right after the first
  // block or after a line end, so that "1\r\n" is not found inside "21\r\n".
  auto whole_record = [&](const std::string& record, std::size_t from) {
    for (std::size_t i = sent.find(record, from); i != std::string::npos;
         i = sent.find(record, i + 1)) {
      if (i == first.size() || sent[i - 1] == '\n') return i;
    }
    return std::string::npos;
  };
  std::size_t at = first.size();
  for (std::size_t s = first.size(); s < stored.size();) {
    const std::size_t end = stored.find("\r\n", s);
    ASSERT_NE(end, std::string::npos);
    const std::size_t found = whole_record(stored.substr(s, end + 2 - s), at);
    ASSERT_NE(found, std::string::npos);
    at = found + (end + 2 - s);
    s = end + 2;
  }
  EXPECT_LT(stored.size(), sent.size());
  EXPECT_EQ(unwritten.lost[1] + stored.size(), sent.size());
  EXPECT_EQ(unwritten.lost[0], 0u);
  EXPECT_EQ(unwritten.in_stalled_write[1], 0u);
  std::lock_guard<std::mutex> hold(failures_lock);
  // Told once, however many records were left out.
  EXPECT_EQ(failures, (std::vector<LogFailure>{{LogFailure::Kind::kFellBehind, LogId::Bin, 0}}));
}

}  // namespace
}  // namespace vor::test

namespace vor::test {
namespace {

// Records that keep coming are written out while they come, not held until the stream pauses
// or the logs close: a kill in the middle of a long flood loses only the last moment of it.
TEST(LogWriterQueue, AStreamThatNeverPausesStillReachesTheFile) {
  TempFolder folder;
  LogWriter writer(nullptr);
  auto bin = std::make_unique<LogStream>();
  const std::string bin_path = folder.path() + "/bin.csv";
  ASSERT_EQ(bin->Open(bin_path), 0);
  writer.Start(std::make_unique<LogStream>(), std::move(bin), nullptr);
  std::atomic<bool> reached{false};
  std::atomic<std::uint64_t> appended{0};
  std::thread stream([&] {
    // Within any batch the writer takes, more comes; gives up after 10 s.
    for (int i = 0; i < 20000 && !reached.load(); ++i) {
      writer.Append({}, "x");
      ++appended;
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
  });
  std::error_code error;
  while (!reached.load() && appended < 20000) {
    reached.store(std::filesystem::file_size(bin_path, error) > 0);
    std::this_thread::sleep_for(milliseconds(1));
  }
  stream.join();
  EXPECT_TRUE(reached.load()) << "nothing reached the file during " << appended.load()
                               << " records";
  writer.Stop();
  EXPECT_EQ(std::filesystem::file_size(bin_path), appended.load());
}

}  // namespace
}  // namespace vor::test
