#pragma once
// The device simulator as a process of its own, stopped as an operator stops it.
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace vor::test {

class SimulatorProcess {
 public:
  // args: the program and its arguments.
  explicit SimulatorProcess(const std::vector<std::string>& args);
  ~SimulatorProcess() { Stop(); }
  SimulatorProcess(const SimulatorProcess&) = delete;
  SimulatorProcess& operator=(const SimulatorProcess&) = delete;

  bool Running() const { return pid_ > 0; }
  // SIGTERM, then the exit status (128 + the signal where one ended it).
  int Stop();

 private:
  pid_t pid_ = -1;
};

// Waits (up to 10 s) for the simulator to make its link to the device end.
bool WaitForLink(const std::string& link);
// The device end opened as the program under test opens a port: raw, no echo. -1 on failure.
int OpenRawDeviceEnd(const std::string& link);

// A number field of a flat JSON text such as the simulator writes, or none.
std::optional<double> JsonNumber(const std::string& json, const std::string& name);

}  // namespace vor::test
