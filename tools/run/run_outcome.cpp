/*
 * Turns the figures of a run into text for people and programs: a progress line, a closing summary
 * and a JSON object. Two helpers work out from the counts how far the run got with one list line.
 * All of it reads the RunOptions and RunOutcome it is handed and keeps no state between calls.
 * What the report found in the logs comes in through r.judged; while that is null, the summary
 * leaves its block out and the JSON has null in its place.
 */
#include "run_outcome.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>

#include "files.h"
#include "log_judge.h"
#include "page_text.h"
#include "response_output.h"
#include "res/version.h"

namespace vor::run {

namespace {

// Text over 127 bytes is cut, since snprintf keeps the last place for the terminating zero. The
// calls here pass only numbers; strings of open length, such as paths, are joined without it.
std::string Printed(const char* format, auto... values) {
  char text[128];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

// h:mm:ss, whole seconds.
std::string ClockOf(double seconds) {
  // Rounded before it is split, so that 3599.6 becomes 3600 and reads 1:00:00, not 0:59:60. A
  // negative time counts as 0, which also keeps the unsigned cast from wrapping.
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
    case kExitNotMet: return "期待した応答と違う応答がありました";
    case kExitInterrupted: return "中断されました (interrupted)";
    // Bad input and a failed port share this text; the status number that SummaryText prints after
    // it tells them apart.
    default: return "失敗しました";
  }
}

std::string ResultWord(const RunOutcome& outcome) {
  switch (outcome.status) {
    case kExitDone: return "done";
    case kExitNotMet: return "not met";
    case kExitBadInput: return "bad input";
    case kExitPortFailed: return "port failed";
    // Interrupted has no case of its own, so a status added to ExitStatus would be reported as
    // interrupted until it gets one.
    default: return "interrupted";
  }
}

std::string Quoted(const std::string& text) { return report::JsonText(text); }

std::string OptionalText(const std::optional<std::string>& text) {
  return text ? Quoted(*text) : "null";
}

// The path must be set, as it is dereferenced untested: SummaryText checks each option before it
// calls this.
std::string OutputName(const std::optional<std::string>& path) {
  return *path == "-" ? std::string("標準出力") : *path;
}

}  // namespace

std::uint64_t SentOfLine(const RunOutcome& r, std::size_t index) {
  const std::uint64_t lines = r.list_lines;
  // A list that was never read has no lines, and the division below would be by zero.
  if (lines == 0) return 0;
  return r.commands_sent / lines + (index < r.commands_sent % lines ? 1 : 0);
}

bool LineUnfinished(const RunOutcome& r, std::size_t index) {
  if (r.error_type.empty()) return false;
  // Without a RAW log nothing shows what became of any line, so all of them count as unfinished,
  // as does a line that was never sent.
  if (r.raw_log.empty() || SentOfLine(r, index) == 0) return true;
  if (r.incomplete_lines.contains(static_cast<std::uint32_t>(index))) return true;
  // A run for a time has no planned count, so it never counts as all sent here.
  const bool all_sent = r.commands_planned && r.commands_sent >= *r.commands_planned;
  return !all_sent && r.list_lines > 0 && index == r.commands_sent % r.list_lines;
}

std::string ProgressText(const Progress& p) {
  std::string line = "送信 " + std::to_string(p.sent);
  if (p.planned) line += "/" + std::to_string(*p.planned);
  // met and not_met must be set together: only the first is tested, and both are dereferenced.
  if (p.met) line += "  応答 一致 " + std::to_string(*p.met) + " 不一致 " + std::to_string(*p.not_met);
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
  if (r.judged) {
    const JudgedLogs& j = *r.judged;
    text += "  判定:         " + report::VerdictLine(j.info, j.summary) + "\n";
    if (j.expected) {
      const report::ExpectedSummary& e = *j.expected;
      text += "  期待した応答: 判定 " + std::to_string(e.checked) + "，一致 " + std::to_string(e.met) +
              "，不一致 " + std::to_string(e.NotMet()) + " (バイト違い " + std::to_string(e.wrong) +
              "，応答なし " + std::to_string(e.missing) + "，遅れ " + std::to_string(e.late) +
              ")，判定せず " + std::to_string(e.NotChecked()) + "\n";
    }
    // Without a single response there are no percentiles to show, so the line is left out rather
    // than filled with zeros.
    if (j.responses && j.responses->first.count > 0) {
      const report::ResponseSummary& rt = *j.responses;
      const auto ms = [&rt](std::uint64_t ns) { return report::ResponseMsText(ns, rt.step_ns); };
      text += "  応答時間:     最初のバイトまで p50 " + ms(rt.first.ns[0]) + "，p90 " + ms(rt.first.ns[1]) +
              "，p99 " + ms(rt.first.ns[2]) + "，最大 " + ms(rt.first.ns[3]) + " ms (" +
              std::to_string(rt.first.count) + " 応答)\n";
    }
    // The report counts the commands without an answer, so the answered ones are the difference:
    // 10 commands with 2 unanswered give 8/10.
    text += "  応答:         " + std::to_string(j.summary.commands - j.summary.unanswered) + "/" +
            std::to_string(j.summary.commands) + " コマンドに応答，受信 " +
            std::to_string(j.summary.bytes_received) + " Byte\n";
  }
  text += "  RAWログ:      " + (r.raw_log.empty() ? std::string("なし") : r.raw_log) + "\n";
  text += "  BINログ:      " + (r.bin_log.empty() ? std::string("なし") : r.bin_log) + "\n";
  if (!r.exchange_log.empty()) text += "  交換ログ:     " + r.exchange_log + "\n";
  if (o.junit) text += "  JUnit:        " + OutputName(o.junit) + "\n";
  if (o.json) text += "  JSON:         " + OutputName(o.json) + "\n";
  if (o.html) text += "  ページ:       " + OutputName(o.html) + "\n";
  if (!r.simulator_output.empty()) {
    text += "  vororuder-sim:\n";
    std::size_t start = 0;
    while (start < r.simulator_output.size()) {
      // The last line may lack its line end: find then gives npos, and min turns that into the end
      // of the text. Output that does end in one gives no extra blank line, because start then
      // equals the size and the loop stops.
      const std::size_t end = std::min(r.simulator_output.find('\n', start), r.simulator_output.size());
      text += "    " + r.simulator_output.substr(start, end - start) + "\n";
      start = end + 1;
    }
  }
  return text;
}

void WriteOutcomeJson(const RunOptions& o, const RunOutcome& r,
                      const std::function<void(std::string_view)>& put) {
  std::string json = "{\n";
  // The value goes in as it stands, so strings must pass through Quoted first, while numbers,
  // true, false and null go in bare.
  const auto field = [&json](const char* name, const std::string& value, bool last = false) {
    json += std::string("  \"") + name + "\": " + value + (last ? "\n" : ",\n");
  };
  field("program", Quoted("vororuder-run"));
  field("version", Quoted(VOR_VERSION_TEXT));
  field("exit_status", std::to_string(r.status));
  field("result", Quoted(ResultWord(r)));
  field("interrupted", r.interrupted ? "true" : "false");
  // Stays a string when there is no reason (""), whereas the fields around it that may be missing,
  // such as error_type, turn into null.
  field("reason", Quoted(r.reason));
  field("error_type", r.error_type.empty() ? "null" : Quoted(r.error_type));
  field("list", Quoted(o.list));
  field("list_lines", std::to_string(r.list_lines));
  field("settings_file", r.settings_file.empty() ? "null" : Quoted(r.settings_file));
  field("port", Quoted(r.port));
  field("step_ms", std::to_string(r.step_ms));
  field("crc", o.crc ? "true" : "false");
  // Tests the count before the duration, as LengthText does, so that the summary and the JSON name
  // the same mode.
  field("mode", Quoted(o.count ? "count" : o.duration_s ? "duration" : "once"));
  field("count", o.count ? std::to_string(*o.count) : "null");
  // 17 significant digits are enough to read the same double back.
  field("duration_s", o.duration_s ? Printed("%.17g", *o.duration_s) : "null");
  field("log_dir", OptionalText(o.log_dir));
  field("stop_on_fail", o.stop_on_fail ? "true" : "false");
  field("sim", o.sim ? "true" : "false");
  field("commands_planned", r.commands_planned ? std::to_string(*r.commands_planned) : "null");
  field("commands_sent", std::to_string(r.commands_sent));
  field("incomplete_writes", std::to_string(r.incomplete_writes));
  field("answers_met", r.met ? std::to_string(*r.met) : "null");
  field("answers_not_met", r.not_met ? std::to_string(*r.not_met) : "null");
  field("skipped_deadlines", std::to_string(r.skipped_deadlines));
  field("elapsed_s", Printed("%.6f", r.elapsed_s));
  field("raw_log", r.raw_log.empty() ? "null" : Quoted(r.raw_log));
  field("bin_log", r.bin_log.empty() ? "null" : Quoted(r.bin_log));
  field("exchange_log", r.exchange_log.empty() ? "null" : Quoted(r.exchange_log));
  field("junit", OptionalText(o.junit));
  field("html", OptionalText(o.html));
  // The report's own JSON of the logs, as vororuder-report --json writes it, without its
  // last line ends.
  json += "  \"report\": ";
  if (!r.judged) {
    put(json + "null\n}\n");
    return;
  }
  // The fields gathered so far must go out before the report starts to write its own pieces
  // through put.
  put(json);
  // Line ends are held back until more text follows, because a piece can't tell whether it is the
  // last. The pieces "a\n", "\n" and "b\n" go out as "a", then "\n\n" and "b"; the final line end
  // stays held and is dropped.
  std::size_t held_line_ends = 0;
  report::WriteSummaryJson(r.judged->info, r.judged->summary, [&](std::string_view piece) {
    const std::size_t last = piece.find_last_not_of('\n');
    // Nothing but line ends, or an empty piece: add to those held and wait for text.
    if (last == std::string_view::npos) {
      held_line_ends += piece.size();
      return;
    }
    if (held_line_ends > 0) put(std::string(held_line_ends, '\n'));
    put(piece.substr(0, last + 1));
    held_line_ends = piece.size() - last - 1;
  });
  // Closes the outer object, with one line end of its own in place of those dropped.
  put("\n}\n");
}

// The first error found wins, in the order summary, expected answers, response times. Logs that
// were not judged have no lists, hence no error.
std::string ListsError(const RunOutcome& r) {
  if (!r.judged) return {};
  const JudgedLogs& j = *r.judged;
  if (!j.summary.ListError().empty()) return j.summary.ListError();
  if (j.expected && !j.expected->misses.Error().empty()) return j.expected->misses.Error();
  if (j.responses) return j.responses->ListError();
  return {};
}

}  // namespace vor::run
