// Connecting to something that is no usable serial port: what the operator is told.
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <future>

#include <gtest/gtest.h>

#include "app/dlg_core.h"
#include "app/text.h"
#include "support/dlg_state.h"
#include "support/fake_view.h"
#include "support/pty_pair.h"
#include "support/temp_folder.h"

namespace vor::test {
namespace {

// Connects to the port and returns the one message box shown; fails the test if the connect
// hangs or connects.
std::u16string ConnectFailure(const std::string& port) {
  FakeView view;
  DlgCore dlg(view);
  dlg.SetStartValues();
  ChangeSettings(dlg, [&](Settings& s) { s.port = FromUtf8(port); });
  auto connecting = std::async(std::launch::async, [&dlg] { dlg.OnConnect(); });
  if (connecting.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
    ADD_FAILURE() << port << ": connecting blocks";
    std::abort();  // the thread cannot be abandoned with dlg on this stack
  }
  EXPECT_FALSE(dlg.IsConnected()) << port;
  EXPECT_FALSE(dlg.m_hComm.IsOpen()) << port;
  EXPECT_TRUE(view.PaneHistory(1).empty()) << port;
  const auto messages = view.Messages();
  EXPECT_EQ(messages.size(), 1u) << port;
  return messages.empty() ? u"" : messages[0].text;
}

// A device that opens but is no serial port fails like rejected time-outs, and says why.
// /dev/ptmx opens a new pseudo-terminal that nothing is attached to; a FIFO must not block.
TEST(ConnectionPortFailure, DeviceThatIsNoSerialPort) {
  TempFolder folder;
  const std::string file = folder.path() + "/regular";
  std::ofstream(file) << "x";
  const std::string fifo = folder.path() + "/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& port : {file, fifo, std::string("/dev/null"), std::string("/dev/zero"),
                                  std::string("/dev/ptmx")}) {
    EXPECT_EQ(ConnectFailure(port),
              u"タイムアウト設定に失敗しました\n" + FromUtf8(port) + u": シリアルポートではありません");
  }
}

TEST(ConnectionPortFailure, MissingDeviceNamesPathAndReason) {
  EXPECT_EQ(ConnectFailure("/dev/vororuder-no-such-port"),
            FormatText("シリアルポートを開くことが出来ませんでした\nError code: %d\n", ENOENT) +
                u"/dev/vororuder-no-such-port: No such file or directory");
}

TEST(ConnectionPortFailure, HeldPortNamesPathAndReason) {
  PtyPair pty;
  SerialPort holder;
  ASSERT_EQ(holder.Open(pty.SlavePath()), 0);
  EXPECT_EQ(ConnectFailure(pty.SlavePath()),
            FormatText("シリアルポートを開くことが出来ませんでした\nError code: %d\n", EBUSY) +
                FromUtf8(pty.SlavePath()) + u": Device or resource busy");
}

// The text of a connect by a user outside the device's group, from a child that drops root's
// privileges (root opens everything).
std::string UnprivilegedConnectFailure(const std::string& port) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return "pipe failed";
  const pid_t child = fork();
  if (child == 0) {
    close(pipe_fds[0]);
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) {
      _exit(2);
    }
    FakeView view;
    DlgCore dlg(view);
    dlg.SetStartValues();
    ChangeSettings(dlg, [&](Settings& s) { s.port = FromUtf8(port); });
    dlg.OnConnect();
    const auto messages = view.Messages();
    const std::string text = messages.size() == 1 ? ToUtf8(messages[0].text) : "no single message";
    const bool written = write(pipe_fds[1], text.data(), text.size()) ==
                         static_cast<ssize_t>(text.size());
    _exit(written ? 0 : 3);
  }
  close(pipe_fds[1]);
  std::string text;
  char buffer[512];
  for (ssize_t got; (got = read(pipe_fds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, got);
  close(pipe_fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  return text;
}

// Root in the child becomes nobody; any other user is kept out by the owner's bits.
TEST(ConnectionPortFailure, PermissionErrorNamesTheGroupThatMayOpen) {
  struct Case {
    mode_t mode;
    bool group_may_open;
  };
  const bool root = geteuid() == 0;
  const Case cases[] = {{root ? mode_t{0660} : mode_t{0060}, true}, {0, false}};
  for (const Case& c : cases) {
    PtyPair pty;
    const std::string& port = pty.SlavePath();
    gid_t gid = getegid();
    if (root) {
      const group* dialout = getgrnam("dialout");
      gid = dialout ? dialout->gr_gid : 20;
      ASSERT_EQ(chown(port.c_str(), 0, gid), 0) << std::strerror(errno);
    }
    ASSERT_EQ(chmod(port.c_str(), c.mode), 0) << std::strerror(errno);
    const group* owner = getgrgid(gid);
    const std::string group_name = owner ? owner->gr_name : std::to_string(gid);

    const std::string text = UnprivilegedConnectFailure(port);
    const std::string reason =
        "シリアルポートを開くことが出来ませんでした\nError code: 13\n" + port + ": Permission denied";
    if (c.group_may_open) {
      EXPECT_EQ(text.rfind(reason + " (", 0), 0u) << text;
      EXPECT_NE(text.find("グループ " + group_name + " "), std::string::npos) << text;
      EXPECT_NE(text.find("usermod -aG " + group_name + " "), std::string::npos) << text;
    } else {
      EXPECT_EQ(text, reason);
    }
  }
}

}  // namespace
}  // namespace vor::test
