#include <cstdio>

#include "support/run_program.h"

namespace vor::test {

std::string RunProgramIn(const std::string& working_dir, const std::string& program) {
  const std::string command = "cd '" + working_dir + "' && '" + program + "'";
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return "popen failed";
  std::string out;
  char buffer[512];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  const int status = ::pclose(pipe);
  return status == 0 ? out : out + "exit status " + std::to_string(status);
}

}  // namespace vor::test
