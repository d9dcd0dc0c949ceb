// vororuder-run --list FILE [options]: a command list sent by the window's core without a window,
// for lab rigs and pipelines; the exit status tells how the run went (run_options.h).
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console.h"
#include "files.h"
#include "junit_output.h"
#include "log_judge.h"
#include "run_list.h"

namespace {

using namespace vor::run;

// An output that the run's figures go to: written whole or not at all, "-" standard output.
using Put = std::function<void(std::string_view)>;

bool WriteOutput(const std::string& path, const std::function<void(const Put&)>& write,
                 std::string& reason) {
  const auto to = [](std::FILE* stream) {
    return [stream](std::string_view piece) { std::fwrite(piece.data(), 1, piece.size(), stream); };
  };
  if (path == "-") {
    write(to(stdout));
    return std::fflush(stdout) == 0;
  }
  vor::report::OutputFile out;
  if (!out.Open(path, reason)) return false;
  write(to(out.Stream()));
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
  // An output that is not written, or not whole (refused: its reason), fails a run that went
  // well.
  const auto output = [&outcome](const std::string& path, const std::function<void(const Put&)>& write,
                                 std::string refused) {
    if (refused.empty() && WriteOutput(path, write, refused)) return;
    std::fprintf(stderr, "vororuder-run: %s: %s\n", path.c_str(), refused.c_str());
    if (outcome.status == kExitDone) outcome.status = kExitBadInput;
  };
  const std::string lists_error = ListsError(outcome);
  if (options.junit) {
    output(*options.junit, [&](const Put& put) { put(JunitText(options, outcome)); }, lists_error);
  }
  if (options.html) {
    output(*options.html,
           [&](const Put& put) {
             put(vor::report::ReportPage(outcome.judged->info, outcome.judged->summary));
           },
           outcome.judged ? "" : "ログがないので，ページはありません");
  }
  if (options.json) {
    output(*options.json, [&](const Put& put) { WriteOutcomeJson(options, outcome, put); }, lists_error);
  }
  return outcome.status;
}
