// vororuder-run --list FILE [options]: a command list sent by the window's core without a window,
// for lab rigs and pipelines; the exit status tells how the run went (run_options.h).
#include <cstdio>
#include <string>
#include <vector>

#include "files.h"
#include "console.h"
#include "run_list.h"

namespace {

using namespace vor::run;

// An output that the run's figures go to: written whole or not at all, "-" standard output.
bool WriteOutput(const std::string& path, const std::string& text, std::string& reason) {
  if (path == "-") {
    std::fwrite(text.data(), 1, text.size(), stdout);
    return std::fflush(stdout) == 0;
  }
  vor::report::OutputFile out;
  if (!out.Open(path, reason)) return false;
  std::fwrite(text.data(), 1, text.size(), out.Stream());
  return out.Commit(reason);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args = vor::report::Arguments(argc, argv);
  RunOptions options;
  if (const auto error = ParseRunOptions(args, options)) {
    std::fprintf(stderr, "vororuder-run: %s (使い方: vororuder-run --help)\n", error->c_str());
    return kExitBadInput;
  }
  if (options.action == RunOptions::Action::Help) {
    std::fputs(RunUsage().c_str(), stdout);
    return 0;
  }
  if (options.action == RunOptions::Action::Version) {
    std::printf("%s\n", RunVersion().c_str());
    return 0;
  }

  StatusLine status(PrepareTerminal());
  RunOutcome outcome;
  bool connected = false;
  RunList(options, status, outcome, connected);
  if (connected) {
    std::fputs(SummaryText(options, outcome).c_str(), stderr);
  } else {
    std::fprintf(stderr, "vororuder-run: %s\n", outcome.reason.c_str());
  }
  if (options.json) {
    std::string reason;
    if (!WriteOutput(*options.json, OutcomeJson(options, outcome), reason)) {
      std::fprintf(stderr, "vororuder-run: %s: %s\n", options.json->c_str(), reason.c_str());
      if (outcome.status == kExitDone) outcome.status = kExitBadInput;
    }
  }
  return outcome.status;
}
