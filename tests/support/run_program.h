#pragma once
#include <string>

namespace vor::test {
// Runs a program from the given working directory and returns what it wrote to its standard
// output, followed by "exit status N" when it did not end with 0.
std::string RunProgramIn(const std::string& working_dir, const std::string& program);
}  // namespace vor::test
