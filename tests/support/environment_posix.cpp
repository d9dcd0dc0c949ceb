/*
 * Reads and changes the process's environment, where nullopt means an unset variable, as distinct
 * from one set to an empty string.
 */
#include <cstdlib>

#include "support/scoped_environment.h"

namespace vor::test {

std::optional<std::string> GetEnvironment(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  return value ? std::optional<std::string>(value) : std::nullopt;
}

void SetEnvironment(const std::string& name, const std::optional<std::string>& value) {
  if (value) {
    ::setenv(name.c_str(), value->c_str(), 1);
  } else {
    ::unsetenv(name.c_str());
  }
}

}  // namespace vor::test
