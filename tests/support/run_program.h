#pragma once
#include <string>
#include <vector>

namespace vor::test {
// Runs a program from the given working directory with the given arguments and returns what it
// wrote to its standard output and standard error, followed by "exit status N" when it did not
// end with 0.
std::string RunProgramIn(const std::string& working_dir, const std::string& program,
                         const std::vector<std::string>& args = {});
}  // namespace vor::test
