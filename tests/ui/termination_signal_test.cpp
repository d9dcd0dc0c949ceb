// A logout, a closed terminal or Ctrl-C (SIGTERM, SIGHUP, SIGINT) ends the program as closing
// its window does: the connection is torn down, every byte received is in the BIN log, and the
// exit status is 0.
#include <signal.h>
#include <sys/ioctl.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <QProcess>

#include "program_copy.h"
#include "support/flood_device.h"
#include "support/pty_pair.h"
#include "window_fixture.h"

namespace vor::test {
namespace {

// Waits until the program has read everything the device sent.
bool ProgramHasReadAll(const PtyPair& pty) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  for (int waiting = 1; std::chrono::steady_clock::now() < deadline;) {
    if (::ioctl(pty.SlaveFd(), FIONREAD, &waiting) == 0 && waiting == 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

// The log whose name begins with prefix.
std::string Log(const std::string& folder, const std::string& prefix) {
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename().string().rfind(prefix, 0) == 0) {
      return ReadFileBytes(entry.path().string());
    }
  }
  return "(no log " + prefix + ")";
}

// Starts the program connected to the pair's port, its logs in its own folder.
void StartConnected(const PtyPair& pty, const ProgramCopy& program, QProcess& process) {
  program.WriteSettings("[Com]\nPort=" + pty.SlavePath() + "\n[Main]\nPath=" + program.Folder() +
                        "/\nStep=1000\n");
  program.Start(process, QStringLiteral("connect"));
  ASSERT_TRUE(process.waitForReadyRead(60000)) << "the program did not connect";
  ASSERT_TRUE(process.readAllStandardOutput().startsWith("ログファイルを生成しました"));
}

TEST(TerminationSignalTest, EndsLikeClosingTheWindowWithEveryReceivedByteLogged) {
  for (const int signal_number : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(::strsignal(signal_number));
    PtyPair pty;
    ProgramCopy program("driver_run");
    QProcess process;
    ASSERT_NO_FATAL_FAILURE(StartConnected(pty, program, process));

    // Far less than the log's buffer and sent at once: without the teardown none of it would
    // reach the file.
    std::vector<std::uint8_t> sent;
    for (int i = 0; i < 1000; ++i) sent.push_back(static_cast<std::uint8_t>('A' + i % 26));
    ASSERT_TRUE(pty.Write(sent));
    ASSERT_TRUE(ProgramHasReadAll(pty));
    ASSERT_EQ(::kill(static_cast<pid_t>(process.processId()), signal_number), 0);

    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_EQ(Log(program.Folder(), "BIN_"), std::string(sent.begin(), sent.end()));
    EXPECT_EQ(Log(program.Folder(), "RAW_"), "#\r\n");
  }
}

// A request to end that comes during a flood: what the device had delivered is in the BIN log,
// what came after waits at the port, and nothing is lost between them.
TEST(TerminationSignalTest, EndingDuringAFloodKeepsWhatTheDeviceDelivered) {
  PtyPair pty;
  ProgramCopy program("driver_run");
  QProcess process;
  ASSERT_NO_FATAL_FAILURE(StartConnected(pty, program, process));
  FloodingDevice device(pty, 4096, std::chrono::microseconds(0));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_EQ(::kill(static_cast<pid_t>(process.processId()), SIGTERM), 0);
  ASSERT_TRUE(process.waitForFinished(60000));
  EXPECT_EQ(process.exitCode(), 0);

  const std::string unread = device.StopAndTakeUnread();
  ExpectTheWholeFlood(Log(program.Folder(), "BIN_"), unread, device.Sent());
}

}  // namespace
}  // namespace vor::test
