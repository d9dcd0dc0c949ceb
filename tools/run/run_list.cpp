#include "run_list.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/settings_lookup.h"
#include "app/text.h"
#include "log_judge.h"
#include "platform/executable_path.h"
#include "platform/file_system.h"
#include "platform/periodic_timer.h"
#include "platform/processor_affinity.h"
#include "platform/termination_requests.h"
#include "platform/user_config_folder.h"
#include "res/resource_ids.h"
#include "run_core.h"
#include "run_view.h"
#include "simulator_child.h"
#include "tx/command_list.h"
#include "tx/expected_answers.h"

namespace vor::run {

namespace {

using Clock = std::chrono::steady_clock;

// The window's settings file, not one named after this program: a run sends what the window is
// set up for.
std::vector<std::string> WindowSettingsOrder() {
  const std::string self = ExecutablePath();
  const std::size_t name = self.find_last_of("/\\");
  if (name == std::string::npos) return {};
  return SettingsLookupOrder(self.substr(0, name + 1) + "vororuder", UserConfigFolder());
}

std::filesystem::path PathOf(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

bool IsFolder(const std::string& path_utf8) {
  std::error_code error;
  return std::filesystem::is_directory(PathOf(path_utf8), error);
}

bool Exists(const std::string& path_utf8) {
  std::error_code error;
  return std::filesystem::exists(PathOf(path_utf8), error);
}

// What the core would take without a word, or only after it has started sending: refused
// before anything is made.
std::optional<std::string> CheckSettings(const RunOptions& o, const SettingsFile& file) {
  const Settings& s = file.values;
  const std::string from = file.WasRead() ? file.path + ": " : std::string();
  const TimeCaps caps = GetTimerCaps();
  if (s.step < caps.wPeriodMin || s.step > caps.wPeriodMax) {
    return (o.step ? std::string("--step: ") : from) + "Step " + std::to_string(s.step) +
           " ms は範囲外です (" + std::to_string(caps.wPeriodMin) + " から " +
           std::to_string(caps.wPeriodMax) + ")";
  }
  if (s.rawName == s.binName) {
    return from + "RAWName と BINName が同じです．ログが一つのファイルになります: " + ToUtf8(s.rawName);
  }
  const std::string folder = ToUtf8(s.logPath);
  if (!IsFolder(folder)) {
    return (o.log_dir ? std::string("--log-dir: ") : from) + "ログフォルダがありません: " + folder;
  }
  return std::nullopt;
}

// The list as the window loads it: through its dialog, which "chooses" the list. A refusal is
// told by a box that names the line; it is given the file's name here.
std::optional<std::string> LoadList(RunCore& core, const RunView& view, const std::string& list,
                                    std::optional<ExpectedList>& expected) {
  core.OnBrowseCmdFile();
  const SharedValues shared = core.m_shared.Values();
  const std::u16string& loaded = shared.cmd_file;
  const std::uint32_t lines = shared.cmd_count;
  const std::vector<std::string> boxes = view.Boxes();
  if (!boxes.empty() || loaded.empty()) {
    const std::string why = boxes.empty() ? "読み込めませんでした" : boxes.front();
    return why.find(list) != std::string::npos ? why : list + ": " + why;
  }
  if (lines == 0) return list + ": コマンド行がありません";
  // Its expectations are judged later; one that cannot be read refuses the list now.
  std::string bytes;
  if (const int error = ReadRegularFile(list, kMaxCmdFileBytes, bytes); error != 0) {
    return list + ": " + FileErrorText(error);
  }
  ExpectedListRead read = ReadExpectedList(bytes);
  if (!read.list) return list + ": " + RefusalText(read);
  expected = std::move(read.list);
  return std::nullopt;
}

}  // namespace

void RunList(const RunOptions& o, StatusLine& status, RunOutcome& outcome, bool& connected) {
  connected = false;
  const auto end_with = [&outcome](int status, std::string type, std::string why) {
    outcome.status = status;
    outcome.error_type = std::move(type);
    outcome.reason = std::move(why);
  };
  const auto refuse = [&end_with](std::string why) { end_with(kExitBadInput, "bad input", std::move(why)); };
  const std::string interrupted_text = "中断要求を受けました (SIGINT，SIGTERM または SIGHUP)";
  // From the start, so that a request meanwhile waits for the receiver below instead of ending
  // the program; before any thread, so that all of them share processor 0 as in the window.
  ConfineToFirstProcessor();
  CatchTerminationRequests();

  SettingsFile settings =
      o.settings ? LoadSettingsFile(*o.settings) : LookUpSettings(WindowSettingsOrder());
  // A file that is there is read, or nothing runs: its defaults would send elsewhere.
  if ((o.settings || settings.WasFound()) && settings.error != 0) {
    return refuse(OneLine(SettingsFileError(settings)));
  }
  outcome.settings_file = settings.WasRead() ? settings.path : std::string();
  Settings& values = settings.values;
  if (o.port) values.port = FromUtf8(*o.port);
  if (o.step) values.step = *o.step;
  if (o.log_dir) values.logPath = FromUtf8(*o.log_dir);
  // The exchange log always: the judge takes the answers' times from it.
  if (values.excName.empty()) values.excName = u"EXC_";
  if (auto why = CheckSettings(o, settings)) return refuse(*why);

  bool quiet = true;  // the list's refusal is told with its name, below
  bool interrupted = false;
  bool planned_end = false;
  RunView view(o.list, [&](const std::string& line) {
    if (!quiet) status.Tell("vororuder-run: " + line);
  });
  RunCore core(view, [&planned_end] { planned_end = true; });
  const TerminationRequestReceiver requests(
      [&view, &interrupted] { view.Post([&interrupted] { interrupted = true; }); });
  core.InitState(settings);
  if (auto why = LoadList(core, view, o.list, outcome.list)) return refuse(*why);
  outcome.list_lines = core.m_shared.Values().cmd_count;
  const bool loop = o.count || o.duration_s;
  core.m_shared.StoreBoundCheck(IDC_LOOP, loop ? 1 : 0);
  core.m_shared.StoreBoundCheck(IDC_ADD_CRC, o.crc ? 1 : 0);
  core.OnAutoMode();
  if (o.count) outcome.commands_planned = *o.count;
  if (!loop) outcome.commands_planned = outcome.list_lines;
  core.SetBudget(outcome.commands_planned.value_or(kNoBudget));

  std::unique_ptr<SimulatorChild> sim;
  if (o.sim) {
    std::string error;
    // The list is its own device: each command gets the answer its "#>" line expects.
    std::vector<std::string> sim_options{"--answers", o.list};
    sim_options.insert(sim_options.end(), o.sim_options.begin(), o.sim_options.end());
    sim = SimulatorChild::Start(sim_options, error);
    if (!sim) return refuse(error);
    values.port = FromUtf8(sim->Port());
    core.LoadSettings(values);
  }
  outcome.port = ToUtf8(core.CurrentSettings().port);
  view.RunPosted();
  if (interrupted) {
    outcome.interrupted = true;
    return end_with(kExitInterrupted, "interrupted", interrupted_text);
  }

  quiet = false;
  connected = true;
  const Clock::time_point started = Clock::now();
  std::optional<Clock::time_point> deadline;
  if (o.duration_s) {
    deadline = started + std::chrono::duration_cast<Clock::duration>(
                             std::chrono::duration<double>(*o.duration_s));
  }
  core.OnConnect();
  view.RunPosted();
  outcome.step_ms = core.CurrentSettings().step;
  // The report judges the logs as they grow, and in the end.
  std::unique_ptr<LogJudge> judge;
  const std::string raw = ToUtf8(core.RawFile());
  const std::string bin = ToUtf8(core.BinFile());
  const std::string exchange = ToUtf8(core.ExcFile());
  if (core.IsConnected() && Exists(raw) && Exists(bin)) {
    judge = std::make_unique<LogJudge>(report::LogNames{raw, bin}, Exists(exchange) ? exchange : "",
                                       *outcome.list, o.list, outcome.step_ms,
                                       [&view] { view.Post([] {}); });  // wakes the loop below
  }
  const bool judges = judge && judge->Judges();
  const auto progress = [&] {
    Progress p;
    p.sent = core.CommandsSent();
    p.planned = outcome.commands_planned;
    if (judges) {
      p.met = judge->Met();
      p.not_met = judge->NotMet();
    }
    p.interval = view.LastInterval();
    const Clock::time_point now = Clock::now();
    p.elapsed_s = std::chrono::duration<double>(now - started).count();
    if (deadline) {
      p.left_s = std::chrono::duration<double>(*deadline - now).count();
    } else if (p.planned) {
      p.left_s = static_cast<double>(*p.planned - std::min(p.sent, *p.planned) + 1) *
                 outcome.step_ms / 1000.0;
    }
    status.Show(ProgressText(p));
  };

  if (!core.IsConnected()) {
    const std::vector<std::string> boxes = view.Boxes();
    // A timer that did not start is told in pane 0 alone.
    end_with(kExitPortFailed, "port", boxes.empty() ? view.Message() : boxes.back());
  }
  // The connection's own boxes came before; every later one ends the run.
  std::size_t boxes_seen = 0;
  Clock::time_point next_line = started;
  while (core.IsConnected()) {
    if (interrupted) {
      outcome.interrupted = true;
      end_with(kExitInterrupted, "interrupted", interrupted_text);
      break;
    }
    if (core.m_shared.DeviceGone()) {
      end_with(kExitPortFailed, "device gone", view.Message());
      break;
    }
    if (const std::vector<std::string> boxes = view.Boxes(); boxes.size() > boxes_seen) {
      end_with(kExitBadInput, "log", boxes[boxes_seen]);
      break;
    }
    if (o.stop_on_fail && view.IncompleteWrites() != 0) {
      end_with(kExitPortFailed, "write", "送信しきれなかったコマンドがありました (--stop-on-fail)");
      break;
    }
    if (o.stop_on_fail && judges && judge->NotMet() != 0) {
      end_with(kExitNotMet, "", "期待した応答と違う応答がありました (--stop-on-fail)");
      break;
    }
    const Clock::time_point now = Clock::now();
    if (planned_end || (deadline && now >= *deadline)) break;
    if (now >= next_line) {
      progress();
      next_line = now + status.Interval();
    }
    view.RunPosted(deadline ? std::min(next_line, *deadline) : next_line);
  }
  const bool was_connected = core.IsConnected();
  core.OnDisconnect();
  const Clock::time_point ended = Clock::now();
  if (was_connected) progress();
  status.Finish();
  view.RunPosted();

  outcome.commands_sent = core.CommandsSent();
  outcome.incomplete_writes = view.IncompleteWrites();
  outcome.incomplete_lines = view.IncompleteLines();
  outcome.skipped_deadlines = core.m_timer.SkippedDeadlines();
  outcome.elapsed_s = was_connected ? std::chrono::duration<double>(ended - started).count() : 0;
  if (was_connected) {
    if (Exists(raw)) outcome.raw_log = raw;
    if (Exists(bin)) outcome.bin_log = bin;
    if (Exists(exchange)) outcome.exchange_log = exchange;
  }
  if (sim) outcome.simulator_output = sim->Stop();
  if (judge) {
    std::shared_ptr<const JudgedLogs> judged = judge->Finish();
    if (judged->expected) {
      outcome.met = judged->expected->met;
      outcome.not_met = judged->expected->NotMet();
    }
    if (!judged->error.empty() && outcome.status == kExitDone) end_with(kExitBadInput, "log", judged->error);
    outcome.judged = std::move(judged);
  }
  if (outcome.status != kExitDone) return;
  // What went wrong at the end, or on the way without stopping the run.
  if (const std::vector<std::string> boxes = view.Boxes(); boxes.size() > boxes_seen) {
    return end_with(kExitBadInput, "log", boxes[boxes_seen]);
  }
  if (const std::u16string lost = core.LogLossText(); !lost.empty()) {
    return end_with(kExitBadInput, "log", "ログに書ききれませんでした" + OneLine(lost));
  }
  if (outcome.raw_log.empty() || outcome.bin_log.empty()) return refuse("ログがありません");
  if (outcome.incomplete_writes != 0) {
    return end_with(kExitPortFailed, "write",
                    "送信しきれなかったコマンド: " + std::to_string(outcome.incomplete_writes));
  }
  if (outcome.not_met.value_or(0) != 0) {
    end_with(kExitNotMet, "", "期待した応答と違う応答が " + std::to_string(*outcome.not_met) + " 件あります");
  }
}

}  // namespace vor::run
