// Times a program's start-up: from the fork that execs it to the first byte it writes to a
// pseudo-terminal of the probe's own (CLOCK_MONOTONIC at both ends), STARTS times in a row.
//   startup_probe STARTS PROGRAM [ARGS...]    (the probe adds --port PATH of its terminal)
// JSON on stdout: startup_ms (one figure per start, null where no byte came within 5 s) and
// exit_statuses (the program's, -1 where a signal ended it).
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

double NowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct Start {
  std::optional<double> ms;
  int status = -1;
};

Start TimeOneStart(const std::vector<std::string>& command) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  char name[128] = {};
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0 ||
      ptsname_r(master, name, sizeof name) != 0) {
    std::perror("startup_probe: pseudo-terminal");
    std::exit(1);
  }
  // Held open so that the master end does not read as hung up before the program opens it.
  const int held = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  std::vector<std::string> args = command;
  args.insert(args.end(), {"--port", name});
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  Start start;
  const double forked_at = NowMs();
  const pid_t child = fork();
  if (child == 0) {
    execv(argv[0], argv.data());
    _exit(127);
  }
  pollfd ready{master, POLLIN, 0};
  if (poll(&ready, 1, 5000) == 1 && (ready.revents & POLLIN) != 0) start.ms = NowMs() - forked_at;
  int status = 0;
  waitpid(child, &status, 0);
  start.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  close(held);
  close(master);
  return start;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || std::atoi(argv[1]) < 1) {
    std::fprintf(stderr, "usage: startup_probe STARTS PROGRAM [ARGS...]\n");
    return 2;
  }
  const std::vector<std::string> command(argv + 2, argv + argc);
  std::string times, statuses;
  for (int i = 0, starts = std::atoi(argv[1]); i < starts; ++i) {
    const Start s = TimeOneStart(command);
    const std::string sep = i ? ", " : "";
    char ms[32] = "null";
    if (s.ms) std::snprintf(ms, sizeof ms, "%.3f", *s.ms);
    times += sep + ms;
    statuses += sep + std::to_string(s.status);
  }
  std::printf("{\"startup_ms\": [%s], \"exit_statuses\": [%s]}\n", times.c_str(),
              statuses.c_str());
  return 0;
}
