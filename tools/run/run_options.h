#pragma once
// The runner's command line.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vor::run {

// The exit statuses, as --help and the manual page list them.
enum ExitStatus : int {
  kExitDone = 0,         // every command went out, every expectation was met, the port held
  kExitNotMet = 1,       // at least one expectation was not met (a wrong, missing or late answer)
  kExitBadInput = 2,     // usage, a list or settings file that cannot be read, no log
  kExitPortFailed = 3,   // the port could not be opened, or the device went away
  kExitInterrupted = 4,  // SIGINT, SIGTERM or SIGHUP (Ctrl-C, Ctrl-Break, the console closed)
};

struct RunOptions {
  enum class Action { Run, Help, Version };
  Action action = Action::Run;
  std::string list;
  std::optional<std::string> port;
  std::optional<std::string> settings;
  std::optional<std::uint32_t> step;
  bool crc = false;
  // At most one of them; neither: the list once.
  std::optional<std::uint64_t> count;
  std::optional<double> duration_s;
  std::optional<std::string> log_dir;
  std::optional<std::string> json;  // "-": standard output
  std::optional<std::string> junit;
  std::optional<std::string> html;
  bool stop_on_fail = false;
  bool sim = false;
  std::vector<std::string> sim_options;
};

// args: the arguments after the program's name. Fills `options`, or returns what is wrong.
std::optional<std::string> ParseRunOptions(const std::vector<std::string>& args,
                                           RunOptions& options);

std::string RunUsage();
std::string RunVersion();

}  // namespace vor::run
