/*
 * Starts the program with posix_spawn and keeps its process id, which Stop uses to signal and reap
 * it; a pid_ of -1 means there is nothing to stop. JsonNumber separately picks a number out of
 * text by pattern.
 */
#include "support/simulator_process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <regex>

extern char** environ;

namespace vor::test {

SimulatorProcess::SimulatorProcess(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  if (posix_spawn(&pid_, argv[0], nullptr, nullptr, argv.data(), environ) != 0) pid_ = -1;
}

int SimulatorProcess::Stop() {
  // A second call, such as the destructor's after an explicit Stop, ends here with -1.
  if (pid_ <= 0) return -1;
  kill(pid_, SIGTERM);
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::optional<double> JsonNumber(const std::string& json, const std::string& name) {
  std::smatch m;
  if (!std::regex_search(json, m, std::regex("\"" + name + "\": (-?[0-9.]+)"))) return std::nullopt;
  return std::stod(m[1]);
}

}  // namespace vor::test
