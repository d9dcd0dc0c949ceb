// vorsim: a serial device on a pseudo-terminal, for trying and measuring a sender and receiver.
#include <signal.h>

#include <cstdio>

#include "device_loop.h"
#include "options.h"
#include "pty_device.h"
#include "report.h"
#include "scheduling.h"
#include "vorsim/timing_stats.h"

namespace {

// The handler can run between any two instructions, so the flag has a type that is written in one
// step and is read afresh each time.
volatile sig_atomic_t g_stop = 0;

void OnStopSignal(int) { g_stop = 1; }

}  // namespace

int main(int argc, char** argv) {
  vorsim::Options options;
  if (const auto problem = vorsim::ParseOptions(argc, argv, options)) {
    // An empty problem is a request for help: usage goes to stdout with status 0, while a real
    // problem goes to stderr with status 2.
    if (!problem->empty()) std::fprintf(stderr, "vorsim: %s\n", problem->c_str());
    std::fputs(vorsim::kUsage, problem->empty() ? stdout : stderr);
    return problem->empty() ? 0 : 2;
  }

  // The stop signals stay blocked except while the device waits, so none is lost between a test
  // of the flag and the wait.
  sigset_t stop_signals, wait_mask;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  sigprocmask(SIG_BLOCK, &stop_signals, &wait_mask);
  // wait_mask holds the mask from before the block. Both signals are removed in case the parent
  // process had them blocked already, which would keep them from ending the wait.
  sigdelset(&wait_mask, SIGINT);
  sigdelset(&wait_mask, SIGTERM);
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);

  const std::string device_end = vorsim::ApplyScheduling(options.scheduling);

  std::string error;
  const auto dev = vorsim::PtyDevice::Create(options.link, error);
  if (!dev) {
    std::fprintf(stderr, "vorsim: %s\n", error.c_str());
    return 1;
  }
  std::printf("vorsim: device at %s (%s), %s\n", dev->link().c_str(), dev->device_path().c_str(),
              device_end.c_str());
  // Into a pipe or file stdout is fully buffered, so without this a script would not learn the
  // device path until the run is over.
  std::fflush(stdout);

  const vorsim::DeviceRun run = vorsim::RunDevice(*dev, options, wait_mask, g_stop);
  const vorsim::TimingSummary summary =
      vorsim::SummarizeSessions(run.sessions, options.period_ms);
  vorsim::PrintTable(stdout, summary, run, device_end);

  // A failed JSON file does not keep the intervals from being written; either failure makes the
  // status 1.
  int status = 0;
  if (!options.json_file.empty() &&
      !vorsim::WriteJson(options.json_file, summary, run, device_end)) {
    std::fprintf(stderr, "vorsim: cannot write %s\n", options.json_file.c_str());
    status = 1;
  }
  if (!options.intervals_file.empty() && !vorsim::WriteIntervals(options.intervals_file, run)) {
    std::fprintf(stderr, "vorsim: cannot write %s\n", options.intervals_file.c_str());
    status = 1;
  }
  return status;
}
