/*
 * Start always fails here and gives its reason, so Stop and the destructor have no child process
 * to end.
 */
#include "simulator_child.h"

namespace vor::run {

std::unique_ptr<SimulatorChild> SimulatorChild::Start(const std::vector<std::string>&,
                                                      std::string& error) {
  error = "--sim は Linux でのみ使えます (vororuder-sim は疑似端末の機器です)";
  return nullptr;
}

SimulatorChild::~SimulatorChild() = default;

std::string SimulatorChild::Stop() { return {}; }

}  // namespace vor::run
