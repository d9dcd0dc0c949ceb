#pragma once
// vororuder-sim as the device of a run (--sim): a child process on a pseudo-terminal of its own,
// in a process group of its own so that a Ctrl-C reaches the runner alone, and ended with the
// runner should that die first. Linux only: elsewhere it does not start.
#include <memory>
#include <string>
#include <vector>

namespace vor::run {

class SimulatorChild {
 public:
  // Starts the simulator found beside this program or else on the PATH, with `options` and a
  // link of its device end in a fresh folder, and waits until it tells its device. Null, with
  // the reason, when it does not come up. Before any thread of the runner starts.
  static std::unique_ptr<SimulatorChild> Start(const std::vector<std::string>& options,
                                               std::string& error);
  ~SimulatorChild();  // stops it
  SimulatorChild(const SimulatorChild&) = delete;
  SimulatorChild& operator=(const SimulatorChild&) = delete;

  // The port to connect to.
  const std::string& Port() const { return link_; }
  // Ends it as an operator does (SIGTERM) and returns what it printed: its figures.
  std::string Stop();

 private:
  SimulatorChild() = default;
  int pid_ = -1;
  int output_fd_ = -1;
  std::string folder_;
  std::string link_;
  std::string output_;
};

}  // namespace vor::run
