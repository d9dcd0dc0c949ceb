#pragma once
// The simulated device: reads and times the commands, answers them, floods if asked to.
#include <signal.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "answerer.h"
#include "options.h"
#include "pty_device.h"

namespace vorsim {

struct DeviceRun {
  // The commands' arrival times (CLOCK_MONOTONIC), a session for each opening of the device end
  // that sent any, so that senders may take turns at one device.
  std::vector<std::vector<std::int64_t>> sessions{1};
  std::uint64_t bytes_received = 0;
  std::size_t command_bytes_min = 0;
  std::size_t command_bytes_max = 0;
  std::uint64_t bytes_written = 0;  // answers and flood
  AnswerFigures answers;
  double flood_seconds = 0;         // from the first flood byte written to the last
};

std::int64_t MonotonicNs();

// Runs until `stop` is set (by a signal that wait_mask lets through while waiting), or the
// duration has passed. A flood stops at the end of the duration and then waits, a few seconds at
// most, for the receiver to close the device end: closing the master would drop what the device
// end has not read yet.
DeviceRun RunDevice(PtyDevice& dev, const Options& options, const sigset_t& wait_mask,
                    const volatile sig_atomic_t& stop);

}  // namespace vorsim
