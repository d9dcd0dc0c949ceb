// vororuder-report LOG [LOG] [--step MS] [--expect LIST] [--exc FILE] [-o OUT.html] [--csv OUT.csv]
//                  [--json OUT.json]
// vororuder-report --raw FILE --bin FILE [...]
// vororuder-report --help | --version
// One connection's RAW and BIN logs as a page, and on request a CSV of the commands and a JSON
// summary; with --expect, every command's answer judged against the command list's expectation
// lines; with the exchange log beside the BIN log (or --exc), the response times; "-" for one of
// the outputs writes it to standard output. Exit status 0, or 2 with a
// one-line reason on standard error.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "csv_rows.h"
#include "exchange_join.h"
#include "exchange_log.h"
#include "expected_judgement.h"
#include "files.h"
#include "log_pair.h"
#include "pair_parser.h"
#include "raw_reader.h"
#include "report_output.h"
#include "run_figures.h"
#include "run_info.h"

namespace {

using namespace vor::report;

constexpr char kUsage[] =
    "usage: vororuder-report LOG [LOG] [--step MS] [--expect LIST] [--exc EXCLOG] [-o OUT.html] [--csv OUT.csv]\n"
    "                        [--json OUT.json]\n"
    "       vororuder-report --raw RAWLOG --bin BINLOG [--step MS] [--expect LIST] [--exc EXCLOG] [-o OUT.html]\n"
    "                        [--csv OUT.csv] [--json OUT.json]\n"
    "       vororuder-report --help | --version\n"
    "OUT \"-\": standard output (one of the three at a time)\n";
constexpr std::string_view kStandardOutput = "-";
// The start of a log that tells a RAW log from a BIN log.
constexpr std::size_t kProbeBytes = 1 << 16;

// An empty string means that the option was not given, and the rest of the program tests for that.
struct Options {
  std::vector<std::string> logs;
  std::string raw;
  std::string bin;
  std::string html;
  std::string csv;
  std::string json;
  std::string step;
  std::string expect;
  std::string exc;
};

// Returns the exit status, so that main can report and leave in one statement.
int Fail(const std::string& line) {
  std::fprintf(stderr, "vororuder-report: %s\n", line.c_str());
  return 2;
}

std::optional<Options> Parse(const std::vector<std::string>& args, std::string& error) {
  Options o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Picks the field that the option fills; null means the argument is not an option with a
    // value. An option given twice keeps its last value.
    std::string* value = a == "-o" ? &o.html : a == "--csv" ? &o.csv : a == "--json" ? &o.json
                       : a == "--raw" ? &o.raw : a == "--bin" ? &o.bin : a == "--step" ? &o.step
                       : a == "--expect" ? &o.expect : a == "--exc" ? &o.exc : nullptr;
    if (value != nullptr) {
      // The next argument is taken as the value whatever it looks like, which is how the "-" of
      // "-o -" gets through.
      if (i + 1 == args.size()) {
        error = a + " の後に値がありません";
        return std::nullopt;
      }
      *value = args[++i];
    } else if (a.starts_with("-") || o.logs.size() == 2) {
      // A third log ends here as well, and so does a lone "-", since logs are not read from
      // standard input.
      error = "分からない引数です: " + a;
      return std::nullopt;
    } else {
      o.logs.push_back(a);
    }
  }
  // Exactly one form must be used. For one LOG, the first comparison is false == true and the
  // second false, so it passes. Both forms together give false == false, and neither gives true ==
  // true; both are refused. A LOG with only --raw is caught by the second test.
  if (o.logs.empty() == (o.raw.empty() || o.bin.empty()) || (o.raw.empty() != o.bin.empty())) {
    error = "LOG か --raw と --bin のどちらかを指定してください";
    return std::nullopt;
  }
  int to_stdout = 0;
  // Each comparison adds 0 or 1. Two outputs on one stream would run into each other.
  for (const std::string* out : {&o.html, &o.csv, &o.json}) to_stdout += *out == kStandardOutput;
  if (to_stdout > 1) {
    error = "標準出力 (-) に書けるのは -o，--csv，--json のうち1つだけです";
    return std::nullopt;
  }
  return o;
}

// None comes back both when no step was given and when it is wrong; the caller tells them apart by
// error, which must be empty beforehand.
std::optional<double> StepOf(const std::string& text, std::string& error) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  const double ms = std::strtod(text.c_str(), &end);
  // "10ms" stops strtod at the m and is refused. The range is written as a negation so that NaN
  // fails it too.
  if (end == text.c_str() || *end != '\0' || !(ms >= 1 && ms <= 60000)) {
    error = "--step は 1 から 60000 の ms です: " + text;
    return std::nullopt;
  }
  return ms;
}

// The page's default name: beside the logs, "<stamp>.report.html".
std::string DefaultPage(const std::string& raw) {
  const auto stamp = StampOfName(raw);
  const std::size_t slash = raw.find_last_of("/\\");
  const std::string folder = slash == std::string::npos ? "" : raw.substr(0, slash + 1);
  // A log named by hand may have no stamp; its whole name is then kept in front of the ending.
  if (!stamp) return raw + ".report.html";
  std::string name = vor::FileStampText(*stamp);
  // The stamp's text includes ".csv", whose 4 characters are dropped.
  return folder + name.substr(0, name.size() - 4) + ".report.html";
}

// The CSV as a link from the page: relative to the page's folder.
std::string CsvLink(const std::string& csv, const std::string& page) {
  // With no CSV file on disk there is nothing to link to.
  if (csv.empty() || csv == kStandardOutput) return {};
  namespace fs = std::filesystem;
  // Passing char8_t tells the path that the bytes are UTF-8; on Windows plain char would be read
  // in the ANSI code page.
  const auto path_of = [](const std::string& utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); };
  std::error_code error;
  const fs::path folder = page == kStandardOutput ? fs::current_path(error)
                                                   : fs::absolute(path_of(page), error).parent_path();
  // For a page /a/r/p.html and a CSV /a/c/o.csv the link is ../c/o.csv.
  const fs::path link = fs::absolute(path_of(csv), error).lexically_relative(folder);
  // No relative path exists between two drives, for example; the CSV's path is then used as it was
  // given. The generic form has forward slashes, as a link needs.
  const std::u8string text = (link.empty() ? path_of(csv) : link).generic_u8string();
  return std::string(text.begin(), text.end());
}

bool WriteWhole(const std::string& path, const std::string& text, std::string& reason) {
  if (path == kStandardOutput) {
    // The flush is part of the test, because a full disk may show only when the buffered bytes are
    // written out.
    if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0) {
      return true;
    }
    reason = "標準出力に書けません";
    return false;
  }
  OutputFile out;
  if (!out.Open(path, reason)) return false;
  // The result is not looked at here: a failed write stays marked on the stream, and Commit
  // refuses it.
  std::fwrite(text.data(), 1, text.size(), out.Stream());
  return out.Commit(reason);
}

// The JSON written as it is made: its lists may be as long as the log.
bool WriteJson(const std::string& path, const RunInfo& info, const Summary& summary, std::string& reason) {
  OutputFile out;
  const bool to_stdout = path == kStandardOutput;
  if (!to_stdout && !out.Open(path, reason)) return false;
  std::FILE* stream = to_stdout ? stdout : out.Stream();
  WriteSummaryJson(info, summary, [&](std::string_view piece) { std::fwrite(piece.data(), 1, piece.size(), stream); });
  // Known only once the pieces have been produced. Returning before Commit lets the destructor
  // remove the temporary file, so no partial JSON takes the name.
  if (!summary.ListError().empty()) {
    reason = summary.ListError();
    return false;
  }
  if (to_stdout) {
    if (std::ferror(stdout) == 0 && std::fflush(stdout) == 0) return true;
    reason = "標準出力に書けません";
    return false;
  }
  return out.Commit(reason);
}

bool StartsAsRawLogFile(const std::string& path) {
  std::string reason;
  std::unique_ptr<InputFile> file = InputFile::Open(path, reason);
  // A file that cannot be opened counts as not RAW here.
  if (!file) return false;
  std::string bytes(kProbeBytes, '\0');
  std::size_t got = 0;
  // One Read may return less than asked, so the loop goes on until the probe is full or the file
  // ends.
  while (got < bytes.size()) {
    const std::size_t n = file->Read(bytes.data() + got, bytes.size() - got);
    if (n == 0) break;
    got += n;
  }
  // Cut to what was read, or a short file would be judged with the buffer's zeros behind it.
  return StartsAsRawLog(std::string_view(bytes).substr(0, got));
}

// The command list with its expectations, or the reason it cannot be read in `error`.
std::optional<vor::ExpectedList> ReadList(const std::string& path, std::string& error) {
  std::string reason;
  std::unique_ptr<InputFile> file = InputFile::Open(path, reason);
  if (!file) {
    error = path + ": " + reason;
    return std::nullopt;
  }
  std::string bytes;
  char chunk[1 << 16];
  while (const std::size_t n = file->Read(chunk, sizeof chunk)) bytes.append(chunk, n);
  // Read returns 0 both at the end and on failure; only Error tells a whole list from one cut
  // short.
  if (!file->Error().empty()) {
    error = path + ": " + file->Error();
    return std::nullopt;
  }
  vor::ExpectedListRead read = vor::ReadExpectedList(bytes);
  // A refused list leaves read.list empty, so the return below hands back none together with the
  // error.
  if (!read.list) error = path + ": " + vor::RefusalText(read);
  return std::move(read.list);
}

// The pair from the arguments: one log and its partner by name, or two told apart by content.
std::optional<LogNames> NamesOf(const Options& o, std::string& error) {
  // Logs named by option are taken at their word, without a look at their names or content.
  if (o.logs.empty()) return LogNames{o.raw, o.bin};
  for (const std::string& log : o.logs) {
    if (!IsRegularFile(log)) {
      std::string reason;
      // Opened only to learn the reason why it is not usable.
      std::unique_ptr<InputFile> probe = InputFile::Open(log, reason);
      error = log + ": " + (probe ? std::string("通常のファイルではありません") : reason);
      return std::nullopt;
    }
  }
  if (o.logs.size() == 1) {
    std::string reason;
    const auto found = FindPartner(o.logs[0], IsRegularFile, reason);
    if (!found) error = o.logs[0] + ": " + reason;
    return found;
  }
  const bool first_raw = StartsAsRawLogFile(o.logs[0]);
  const bool second_raw = StartsAsRawLogFile(o.logs[1]);
  // Exactly one must start as a RAW log; otherwise their roles cannot be told, and the message
  // says which case it was.
  if (first_raw == second_raw) {
    error = o.logs[0] + ", " + o.logs[1] + ": " +
            (first_raw ? "どちらもRAWログに見えます" : "どちらもRAWログではありません");
    return std::nullopt;
  }
  return first_raw ? LogNames{o.logs[0], o.logs[1]} : LogNames{o.logs[1], o.logs[0]};
}

}  // namespace

// Checks arguments and opens inputs before it creates any output. One pass over the logs then
// feeds the figures, the CSV and the judgement; after it, the inputs are checked again before
// anything is committed. The CSV is committed first, then the JSON is written, and the page comes
// last. An early return drops a CSV not yet committed, through its destructor.
int main(int argc, char** argv) {
  const std::vector<std::string> args = Arguments(argc, argv);
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (args.size() == 1 && args[0] == "--version") {
    std::puts("vororuder-report Vororuder " VOR_REPORT_VERSION);
    return 0;
  }
  std::string error;
  const std::optional<Options> options = Parse(args, error);
  if (!options) {
    std::fputs(kUsage, stderr);
    return Fail(error);
  }
  // Comes before anything of the report is written; the help and version texts above have left
  // already.
  MakeStandardOutputBinary();
  const std::optional<double> step_ms = StepOf(options->step, error);
  if (!error.empty()) return Fail(error);
  std::optional<vor::ExpectedList> list;
  // The assignment inside the condition leaves list empty when --expect is absent, and an empty
  // list later means that nothing is judged.
  if (!options->expect.empty() && !(list = ReadList(options->expect, error))) return Fail(error);
  const std::optional<LogNames> names = NamesOf(*options, error);
  if (!names) return Fail(error);
  std::string reason;
  std::unique_ptr<InputFile> raw = InputFile::Open(names->raw, reason);
  if (!raw) return Fail(names->raw + ": " + reason);
  std::unique_ptr<InputFile> bin = InputFile::Open(names->bin, reason);
  if (!bin) return Fail(names->bin + ": " + reason);
  // One file under two names would otherwise be read as both sides of the connection.
  if (raw->SameFileAs(*bin)) return Fail(names->bin + ": RAWログと同じファイルです");
  // The exchange log named by hand, else the one beside the BIN log with its stamp, if any.
  std::string exc_path = options->exc;
  if (exc_path.empty()) {
    const std::optional<std::string> beside = ExchangeLogOf(names->bin);
    // An exchange log found by name is optional, so its absence is passed over; one named with
    // --exc must open or the run fails.
    if (beside && IsRegularFile(*beside)) exc_path = *beside;
  }
  std::unique_ptr<InputFile> exc;
  if (!exc_path.empty()) {
    exc = InputFile::Open(exc_path, reason);
    if (!exc) return Fail(exc_path + ": " + reason);
    if (exc->SameFileAs(*raw) || exc->SameFileAs(*bin)) return Fail(exc_path + ": RAWログかBINログと同じファイルです");
  }
  std::optional<ExchangeJoin> join;
  std::optional<ExchangeReader> exchange;
  if (exc) {
    // The callback uses join, which is still empty here, while join itself is built on exchange.
    // The callback must therefore not run before the emplace below. Since join is declared first,
    // it also outlives the reader that refers to it.
    exchange.emplace(*exc, [&](const ExchangeIssue& issue) { join->OnExchangeIssue(issue); });
    if (const auto refused = exchange->Start()) return Fail(exc_path + ": " + *refused);
    join.emplace(*exchange);
  }
  // Null tells the CSV and the judgement that there are no response times.
  const ExchangeJoin* times = join ? &*join : nullptr;

  const std::string page = options->html.empty() ? DefaultPage(names->raw) : options->html;
  OutputFile csv_file;
  const bool csv_to_stdout = options->csv == kStandardOutput;
  // Opened before the logs are parsed, because its rows are written while they are read.
  if (!options->csv.empty() && !csv_to_stdout && !csv_file.Open(options->csv, reason)) {
    return Fail(options->csv + ": " + reason);
  }
  RunFigures figures(step_ms);
  PairFigures pair;
  std::optional<std::string> not_a_log;
  std::optional<ExpectedJudgement> judgement;
  if (list) judgement.emplace(*list, times);
  {
    // The exchange log's row of each command first; then the figures, and the CSV and the
    // judgement when asked for.
    std::optional<CsvRows> rows;
    if (!options->csv.empty()) rows.emplace(csv_to_stdout ? stdout : csv_file.Stream(), times);
    // These hold the links of the sink chain and must live until ParseLogPair returns.
    std::optional<BothSinks> with_rows, with_judgement, with_times;
    RunSink* sink = &figures;
    // Each step wraps the chain so far. With all three present the result is join, then ((figures,
    // rows), judgement). join is wrapped last but placed in front, because the rows and the
    // judgement look up times through it.
    if (rows) sink = &with_rows.emplace(*sink, *rows);
    if (judgement) sink = &with_judgement.emplace(*sink, *judgement);
    if (join) sink = &with_times.emplace(*join, *sink);
    not_a_log = ParseLogPair(*raw, *bin, *sink, pair, judgement ? kJudgedAnswerBytes : kAnswerPreviewSize);
  }
  if (not_a_log) return Fail(names->raw + ": " + *not_a_log);
  std::optional<ResponseSummary> responses;
  if (join) responses = join->Finish();
  // The cast gives all three pairs one type, which the list needs, as exc_path is not const.
  // Without an exchange log its pointer is null and is skipped.
  for (const auto& [file, name] : {std::pair{raw.get(), &names->raw}, std::pair{bin.get(), &names->bin},
                                   std::pair{exc.get(), static_cast<const std::string*>(&exc_path)}}) {
    if (file == nullptr) continue;
    // A failed read looks like the end of the log to a parser, so the figures count only after
    // this check.
    if (!file->Error().empty()) return Fail(*name + ": " + file->Error());
    if (const auto changed = file->ChangedWhileRead()) return Fail(*name + ": " + *changed);
  }

  RunInfo info = RunInfoOf(*names, pair);
  // A log still growing is not an error: the report covers the size at Open, and the page is told
  // that more may follow.
  info.still_open = raw->StillWritten() || bin->StillWritten() || (exc && exc->StillWritten());
  info.csv_link = CsvLink(options->csv, page);
  std::optional<ExpectedSummary> judged;
  if (judgement) {
    judged = judgement->Finish();
    AddExpectedAnswers(info, *judged, options->expect);
  }
  AddResponseTimes(info, responses ? &*responses : nullptr, exc_path, list ? &*list : nullptr);
  const Summary summary = figures.Finish();
  if (!options->csv.empty() && !csv_to_stdout && !csv_file.Commit(reason)) {
    return Fail(options->csv + ": " + reason);
  }
  // The rows sent to standard output may still be in its buffer, so a failure can first show here.
  if (csv_to_stdout && std::fflush(stdout) != 0) return Fail("標準出力に書けません");
  if (!options->json.empty() && !WriteJson(options->json, info, summary, reason)) {
    return Fail(options->json + ": " + reason);
  }
  if (judged && !options->json.empty() && !judged->misses.Error().empty()) {
    return Fail(options->json + ": " + judged->misses.Error());
  }
  if (responses && !options->json.empty() && !responses->ListError().empty()) {
    return Fail(options->json + ": " + responses->ListError());
  }
  if (!WriteWhole(page, ReportPage(info, summary), reason)) return Fail(page + ": " + reason);
  // The page's path is printed for the user only if no output went to standard output, where the
  // extra line would end up in the data.
  const bool any_to_stdout = page == kStandardOutput || csv_to_stdout || options->json == kStandardOutput;
  if (!any_to_stdout) std::printf("%s\n", page.c_str());
  return 0;
}
