/*
 * Builds one shell command that changes to the folder and starts the program, then reads its
 * output through a pipe until the end and appends a nonzero status. Each part passes through
 * Quoted, so blanks and shell characters reach the program unchanged.
 */
#include <sys/wait.h>

#include <cstdio>

#include "support/run_program.h"

namespace vor::test {

namespace {

// Within single quotes a shell takes every character as it is but the quote itself.
std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  // A quote closes the quoted text, adds an escaped quote and opens it again: it's becomes
  // 'it'\''s'.
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

std::string RunProgramIn(const std::string& working_dir, const std::string& program,
                         const std::vector<std::string>& args) {
  std::string command = "cd " + Quoted(working_dir) + " && " + Quoted(program);
  for (const std::string& arg : args) command += " " + Quoted(arg);
  command += " 2>&1";
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return "popen failed";
  std::string out;
  char buffer[512];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  const int wait_status = ::pclose(pipe);
  const int status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : wait_status;
  return status == 0 ? out : out + "exit status " + std::to_string(status);
}

}  // namespace vor::test
