#pragma once
// Sets or unsets an environment variable of the test process, and its programs, for a scope.
#include <optional>
#include <string>

namespace vor::test {

class ScopedEnvironment {
 public:
  // value: nothing unsets the variable.
  ScopedEnvironment(std::string name, const std::optional<std::string>& value);
  ~ScopedEnvironment();
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  std::string name_;
  std::optional<std::string> previous_;
};

// One backend per OS.
std::optional<std::string> GetEnvironment(const std::string& name);
void SetEnvironment(const std::string& name, const std::optional<std::string>& value);

inline ScopedEnvironment::ScopedEnvironment(std::string name,
                                            const std::optional<std::string>& value)
    : name_(std::move(name)), previous_(GetEnvironment(name_)) {
  SetEnvironment(name_, value);
}

inline ScopedEnvironment::~ScopedEnvironment() { SetEnvironment(name_, previous_); }

}  // namespace vor::test
