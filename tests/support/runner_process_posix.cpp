/*
 * Spawns a child whose standard output and error go straight into two files, and turns its end
 * into one number. pid_ carries the state: positive while there is a child to signal or reap, -1
 * after a failed spawn or once Wait has collected it. Out and Err read the files anew at each
 * call, so they can show partial output while the child runs.
 */
#include "support/runner_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/temp_folder.h"

extern char** environ;

namespace vor::test {

RunnerProcess::RunnerProcess(const std::string& folder, const std::string& program,
                             const std::vector<std::string>& args)
    : out_(folder + "/runner.out"), err_(folder + "/runner.err") {
  std::vector<std::string> all{program};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // These pointers reach into the strings of all, which must therefore be complete before this
  // loop.
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&files, STDERR_FILENO, err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (posix_spawn(&pid_, argv[0], &files, nullptr, argv.data(), environ) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&files);
}

RunnerProcess::~RunnerProcess() {
  if (pid_ > 0) {
    // SIGKILL cannot be caught or ignored, so the Wait that follows does not hang on a stubborn
    // child.
    kill(pid_, SIGKILL);
    Wait();
  }
}

// Without a child, kill and waitpid would take every process of the user and any child.
void RunnerProcess::Signal(int signal_number) const {
  if (pid_ > 0) kill(pid_, signal_number);
}

int RunnerProcess::Wait() {
  if (pid_ <= 0) return -1;
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
  // A child ended by SIGKILL (9) gives 137.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string RunnerProcess::Out() const { return ReadFileBytes(out_); }
std::string RunnerProcess::Err() const { return ReadFileBytes(err_); }

}  // namespace vor::test
