#include "run_outcome.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>

#include "files.h"
#include "page_text.h"
#include "res/version.h"

namespace vor::run {

namespace {

std::string Printed(const char* format, auto... values) {
  char text[128];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

// h:mm:ss, whole seconds.
std::string ClockOf(double seconds) {
  const auto s = static_cast<std::uint64_t>(std::llround(std::max(0.0, seconds)));
  return Printed("%" PRIu64 ":%02u:%02u", s / 3600, static_cast<unsigned>(s / 60 % 60),
                 static_cast<unsigned>(s % 60));
}

std::string LengthText(const RunOptions& o) {
  if (o.count) return "--count " + std::to_string(*o.count) + " (Loop)";
  if (o.duration_s) return "--duration " + Printed("%g", *o.duration_s) + " (Loop)";
  return "--once";
}

std::string ResultText(const RunOutcome& outcome) {
  switch (outcome.status) {
    case kExitDone: return "完了しました";
    case kExitInterrupted: return "中断されました (interrupted)";
    default: return "失敗しました";
  }
}

std::string ResultWord(const RunOutcome& outcome) {
  switch (outcome.status) {
    case kExitDone: return "done";
    case kExitBadInput: return "bad input";
    case kExitPortFailed: return "port failed";
    default: return "interrupted";
  }
}

std::string Quoted(const std::string& text) { return report::JsonText(text); }

std::string OptionalText(const std::optional<std::string>& text) {
  return text ? Quoted(*text) : "null";
}

}  // namespace

std::string ProgressText(const Progress& p) {
  std::string line = "送信 " + std::to_string(p.sent);
  if (p.planned) line += "/" + std::to_string(*p.planned);
  if (!p.interval.empty()) line += "  間隔 " + p.interval + " ms";
  line += "  経過 " + ClockOf(p.elapsed_s);
  if (p.left_s) line += "  残り " + ClockOf(*p.left_s);
  return line;
}

std::string SummaryText(const RunOptions& o, const RunOutcome& r) {
  std::string text = "vororuder-run: " + ResultText(r) + " (終了ステータス " +
                     std::to_string(r.status) + ")\n";
  if (!r.reason.empty()) text += "  理由:         " + r.reason + "\n";
  text += "  コマンドリスト: " + o.list + " (" + std::to_string(r.list_lines) + " 行)\n";
  text += "  設定ファイル: " + (r.settings_file.empty() ? std::string("なし (既定値)") : r.settings_file) + "\n";
  text += "  ポート:       " + r.port + "  Step " + std::to_string(r.step_ms) + " ms" +
          (o.crc ? "  CRC付加" : "") + "  " + LengthText(o) + "\n";
  text += "  送信:         " + std::to_string(r.commands_sent);
  if (r.commands_planned) text += "/" + std::to_string(*r.commands_planned);
  text += " コマンド，送信しきれなかったもの " + std::to_string(r.incomplete_writes) +
          "，スキップした周期 " + std::to_string(r.skipped_deadlines) + "\n";
  text += "  時間:         " + Printed("%.3f", r.elapsed_s) + " s\n";
  text += "  RAWログ:      " + (r.raw_log.empty() ? std::string("なし") : r.raw_log) + "\n";
  text += "  BINログ:      " + (r.bin_log.empty() ? std::string("なし") : r.bin_log) + "\n";
  if (o.json) text += "  JSON:         " + (*o.json == "-" ? std::string("標準出力") : *o.json) + "\n";
  if (!r.simulator_output.empty()) {
    text += "  vororuder-sim:\n";
    std::size_t start = 0;
    while (start < r.simulator_output.size()) {
      const std::size_t end = std::min(r.simulator_output.find('\n', start), r.simulator_output.size());
      text += "    " + r.simulator_output.substr(start, end - start) + "\n";
      start = end + 1;
    }
  }
  return text;
}

std::string OutcomeJson(const RunOptions& o, const RunOutcome& r) {
  std::string json = "{\n";
  const auto field = [&json](const char* name, const std::string& value, bool last = false) {
    json += std::string("  \"") + name + "\": " + value + (last ? "\n" : ",\n");
  };
  field("program", Quoted("vororuder-run"));
  field("version", Quoted(VOR_VERSION_TEXT));
  field("exit_status", std::to_string(r.status));
  field("result", Quoted(ResultWord(r)));
  field("interrupted", r.interrupted ? "true" : "false");
  field("reason", Quoted(r.reason));
  field("list", Quoted(o.list));
  field("list_lines", std::to_string(r.list_lines));
  field("settings_file", r.settings_file.empty() ? "null" : Quoted(r.settings_file));
  field("port", Quoted(r.port));
  field("step_ms", std::to_string(r.step_ms));
  field("crc", o.crc ? "true" : "false");
  field("mode", Quoted(o.count ? "count" : o.duration_s ? "duration" : "once"));
  field("count", o.count ? std::to_string(*o.count) : "null");
  field("duration_s", o.duration_s ? Printed("%.17g", *o.duration_s) : "null");
  field("log_dir", OptionalText(o.log_dir));
  field("stop_on_fail", o.stop_on_fail ? "true" : "false");
  field("sim", o.sim ? "true" : "false");
  field("commands_planned", r.commands_planned ? std::to_string(*r.commands_planned) : "null");
  field("commands_sent", std::to_string(r.commands_sent));
  field("incomplete_writes", std::to_string(r.incomplete_writes));
  field("skipped_deadlines", std::to_string(r.skipped_deadlines));
  field("elapsed_s", Printed("%.6f", r.elapsed_s));
  field("raw_log", r.raw_log.empty() ? "null" : Quoted(r.raw_log));
  field("bin_log", r.bin_log.empty() ? "null" : Quoted(r.bin_log), true);
  return json + "}\n";
}

}  // namespace vor::run
