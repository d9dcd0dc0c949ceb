#pragma once
// A program under test started in the background, its standard output and error into files,
// for the tests that act on it while it runs.
#include <sys/types.h>

#include <string>
#include <vector>

namespace vor::test {

class RunnerProcess {
 public:
  // program and args; the output goes to folder/runner.out and folder/runner.err.
  RunnerProcess(const std::string& folder, const std::string& program,
                const std::vector<std::string>& args);
  ~RunnerProcess();
  RunnerProcess(const RunnerProcess&) = delete;
  RunnerProcess& operator=(const RunnerProcess&) = delete;
  bool Running() const { return pid_ > 0; }
  void Signal(int signal_number) const;
  // Its exit status; 128 + the signal that ended it.
  int Wait();
  std::string Out() const;
  std::string Err() const;

 private:
  pid_t pid_ = -1;
  std::string out_;
  std::string err_;
};

}  // namespace vor::test
