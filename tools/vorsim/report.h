#pragma once
// The figures of a run: a table for people, JSON for scripts, the raw intervals for plots.
#include <cstdio>
#include <string>

#include "device_loop.h"
#include "vorsim/timing_stats.h"

namespace vorsim {

// device_end: what the device end ran at (ApplyScheduling).
void PrintTable(std::FILE* out, const TimingSummary& summary, const DeviceRun& run,
                const std::string& device_end);
bool WriteJson(const std::string& path, const TimingSummary& summary, const DeviceRun& run,
               const std::string& device_end);
bool WriteIntervals(const std::string& path, const DeviceRun& run);

}  // namespace vorsim
