#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/executable_path.h"
#include "simulator_child.h"

namespace vor::run {

namespace {

constexpr char kSimulator[] = "vororuder-sim";
// It tells its device as soon as the pseudo-terminal is made.
constexpr int kStartWaitMs = 10000;

// Beside this program (its link in the build tree, the package's programs), else on the PATH.
std::string FindSimulator() {
  const std::string self = ExecutablePath();
  const std::size_t slash = self.rfind('/');
  if (slash != std::string::npos) {
    const std::string beside = self.substr(0, slash + 1) + kSimulator;
    if (::access(beside.c_str(), X_OK) == 0) return beside;
  }
  const char* path = std::getenv("PATH");
  const std::string dirs = path != nullptr ? path : "";
  for (std::size_t start = 0; start < dirs.size();) {
    const std::size_t end = std::min(dirs.find(':', start), dirs.size());
    const std::string candidate = dirs.substr(start, end - start) + "/" + kSimulator;
    if (end > start && ::access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return {};
}

std::string ErrorText(int error) { return std::strerror(error); }

// The processors this program was given, read as it loads, before it keeps itself to processor
// 0: the device it plays is not part of the program and must not wait for its processor.
struct StartProcessors {
  StartProcessors() { known = ::sched_getaffinity(0, sizeof set, &set) == 0; }
  cpu_set_t set{};
  bool known = false;
};
const StartProcessors kStartProcessors;

}  // namespace

std::unique_ptr<SimulatorChild> SimulatorChild::Start(const std::vector<std::string>& options,
                                                      std::string& error) {
  const std::string program = FindSimulator();
  if (program.empty()) {
    error = std::string(kSimulator) + " が見つかりません (このプログラムの隣にも PATH にもありません)";
    return nullptr;
  }
  std::unique_ptr<SimulatorChild> child(new SimulatorChild);
  char folder[] = "/tmp/vororuder-run-XXXXXX";
  if (::mkdtemp(folder) == nullptr) {
    error = std::string("/tmp にフォルダを作れません: ") + ErrorText(errno);
    return nullptr;
  }
  child->folder_ = folder;
  child->link_ = child->folder_ + "/tty";

  std::vector<std::string> args{program};
  args.insert(args.end(), options.begin(), options.end());
  args.insert(args.end(), {"--link", child->link_});
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  int out[2];
  if (::pipe2(out, O_CLOEXEC) != 0) {
    error = std::string("パイプを作れません: ") + ErrorText(errno);
    return nullptr;
  }
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setpgid(0, 0);
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() != parent) ::_exit(127);
    if (kStartProcessors.known) ::sched_setaffinity(0, sizeof kStartProcessors.set, &kStartProcessors.set);
    ::dup2(out[1], STDOUT_FILENO);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  if (pid < 0) {
    ::close(out[0]);
    error = std::string("プロセスを作れません: ") + ErrorText(errno);
    return nullptr;
  }
  child->pid_ = pid;
  child->output_fd_ = out[0];

  // Its first line names the device; it ends at once, with its reason, when it cannot start.
  for (;;) {
    if (child->output_.find('\n') != std::string::npos) return child;
    pollfd readable{child->output_fd_, POLLIN, 0};
    const int ready = ::poll(&readable, 1, kStartWaitMs);
    if (ready < 0 && errno == EINTR) continue;
    char buffer[512];
    const ssize_t got = ready > 0 ? ::read(child->output_fd_, buffer, sizeof buffer) : 0;
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    child->output_.append(buffer, static_cast<std::size_t>(got));
  }
  const std::string said = child->Stop();
  error = program + " を起動できませんでした" + (said.empty() ? "" : ": " + said);
  while (!error.empty() && error.back() == '\n') error.pop_back();
  return nullptr;
}

SimulatorChild::~SimulatorChild() { Stop(); }

std::string SimulatorChild::Stop() {
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    char buffer[4096];
    for (ssize_t got; (got = ::read(output_fd_, buffer, sizeof buffer)) != 0;) {
      if (got > 0) output_.append(buffer, static_cast<std::size_t>(got));
      else if (errno != EINTR) break;
    }
    while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
  }
  if (output_fd_ >= 0) ::close(output_fd_);
  output_fd_ = -1;
  if (!folder_.empty()) {
    ::unlink(link_.c_str());  // left behind only by a simulator that was killed
    ::rmdir(folder_.c_str());
    folder_.clear();
  }
  return output_;
}

}  // namespace vor::run
