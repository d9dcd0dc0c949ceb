/*
 * Starts the simulator as a child and gives tests the steps around it: wait for its link, open the
 * device end, read numbers from its JSON text. pid_ is positive only while there is a child to
 * end, so the destructor has nothing left to do after an explicit Stop.
 */
#include "support/simulator_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <thread>

extern char** environ;

namespace vor::test {

SimulatorProcess::SimulatorProcess(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  if (posix_spawn(&pid_, argv[0], nullptr, nullptr, argv.data(), environ) != 0) pid_ = -1;
}

int SimulatorProcess::Stop() {
  if (pid_ <= 0) return -1;
  kill(pid_, SIGTERM);
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool WaitForLink(const std::string& link) {
  // 200 rounds of 50 ms make the 10 s. exists follows symbolic links, so a link whose target is
  // absent still counts as not there.
  for (int i = 0; i < 200 && !std::filesystem::exists(link); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  return std::filesystem::exists(link);
}

int OpenRawDeviceEnd(const std::string& link) {
  const int fd = open(link.c_str(), O_RDWR | O_NOCTTY);
  termios raw{};
  if (fd < 0 || tcgetattr(fd, &raw) != 0) return fd;
  cfmakeraw(&raw);
  if (tcsetattr(fd, TCSANOW, &raw) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

std::optional<double> JsonNumber(const std::string& json, const std::string& name) {
  std::smatch m;
  // The pattern wants exactly one blank after the colon, and name goes into it as regex text. With
  // name "rate", the text "rate": -2.5 gives -2.5; a quoted value gives none.
  if (!std::regex_search(json, m, std::regex("\"" + name + "\": (-?[0-9.]+)"))) return std::nullopt;
  return std::stod(m[1]);
}

}  // namespace vor::test
