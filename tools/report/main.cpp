// vororuder-report LOG [-o OUT.html] [--csv OUT.csv] [--json OUT.json]
// vororuder-report --raw FILE --bin FILE [...]
// vororuder-report --help | --version
// One connection's RAW and BIN logs as a page, and on request a CSV of the commands and a JSON
// summary. Exit status 0, or 2 with a one-line reason on standard error.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "files.h"
#include "log_pair.h"
#include "pair_parser.h"
#include "report_output.h"
#include "run_figures.h"

namespace {

using namespace vor::report;

constexpr char kUsage[] =
    "usage: vororuder-report LOG [-o OUT.html] [--csv OUT.csv] [--json OUT.json]\n"
    "       vororuder-report --raw RAWLOG --bin BINLOG [-o OUT.html] [--csv OUT.csv] [--json OUT.json]\n"
    "       vororuder-report --help | --version\n";

// An empty string means that the option was not given; main and Parse both rely on this.
struct Options {
  std::string log;
  std::string raw;
  std::string bin;
  std::string html;
  std::string csv;
  std::string json;
};

// Returns the exit status, so that main can report and leave in one statement.
int Fail(const std::string& line) {
  std::fprintf(stderr, "vororuder-report: %s\n", line.c_str());
  return 2;
}

// Takes the argument after an option as its value, even one that begins with a dash. A repeated
// option keeps the last value, but a second LOG is an error.
std::optional<Options> Parse(const std::vector<std::string>& args, std::string& error) {
  Options o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    std::string* value = a == "-o" ? &o.html : a == "--csv" ? &o.csv : a == "--json" ? &o.json
                       : a == "--raw" ? &o.raw : a == "--bin" ? &o.bin : nullptr;
    if (value != nullptr) {
      if (i + 1 == args.size()) {
        error = a + " の後にファイル名がありません";
        return std::nullopt;
      }
      *value = args[++i];
    } else if (a.starts_with("-") || !o.log.empty()) {
      error = "分からない引数です: " + a;
      return std::nullopt;
    } else {
      o.log = a;
    }
  }
  // The first test refuses LOG together with a full pair, and neither of them. The second refuses
  // half a pair, also beside a LOG.
  if (o.log.empty() == (o.raw.empty() || o.bin.empty()) || (o.raw.empty() != o.bin.empty())) {
    error = "LOG か --raw と --bin のどちらかを指定してください";
    return std::nullopt;
  }
  return o;
}

// Gives an empty text when the name carries no stamp, as can happen with --raw.
std::string StartText(const std::string& path) {
  const auto stamp = StampOfName(path);
  if (!stamp) return {};
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", stamp->year, stamp->month,
                stamp->day, stamp->hour, stamp->minute, stamp->second);
  return text;
}

// The page's default name: beside the logs, "<stamp>.report.html".
std::string DefaultPage(const std::string& raw) {
  const auto stamp = StampOfName(raw);
  const std::size_t slash = raw.find_last_of("/\\");
  const std::string folder = slash == std::string::npos ? "" : raw.substr(0, slash + 1);
  // Without a stamp the suffix follows the whole path: a.csv gives a.csv.report.html.
  if (!stamp) return raw + ".report.html";
  std::string name = vor::FileStampText(*stamp);
  // The last four characters are the stamp text's ".csv".
  return folder + name.substr(0, name.size() - 4) + ".report.html";
}

bool WriteWhole(const std::string& path, const std::string& text, std::string& reason) {
  OutputFile out;
  if (!out.Open(path, reason)) return false;
  // The result is not looked at here because Commit asks the stream for earlier write errors. An
  // early return leaves removal of the temporary file to the destructor of out.
  std::fwrite(text.data(), 1, text.size(), out.Stream());
  return out.Commit(reason);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args = Arguments(argc, argv);
  // Help and version count only as the sole argument; beside others they reach Parse and are
  // refused as unknown.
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
  LogNames names{options->raw, options->bin};
  if (!options->log.empty()) {
    std::string reason;
    if (!IsRegularFile(options->log)) {
      // Opened only to learn why the path is not usable; the reason goes into the message.
      std::unique_ptr<InputFile> probe = InputFile::Open(options->log, reason);
      return Fail(options->log + ": " + reason);
    }
    const auto found = FindPartner(options->log, IsRegularFile, reason);
    if (!found) return Fail(options->log + ": " + reason);
    names = *found;
  }
  std::string reason;
  std::unique_ptr<InputFile> raw = InputFile::Open(names.raw, reason);
  if (!raw) return Fail(names.raw + ": " + reason);
  std::unique_ptr<InputFile> bin = InputFile::Open(names.bin, reason);
  if (!bin) return Fail(names.bin + ": " + reason);
  // Checked on the open files, so two different spellings of one path are caught, and before an
  // output is created.
  if (raw->SameFileAs(*bin)) return Fail(names.bin + ": RAWログと同じファイルです");

  // Declared before figures, which gets its stream, and so destroyed after it. A return before
  // Commit drops the temporary file and leaves an existing CSV as it was.
  OutputFile csv;
  if (!options->csv.empty() && !csv.Open(options->csv, reason)) return Fail(options->csv + ": " + reason);
  RunFigures figures(options->csv.empty() ? nullptr : csv.Stream());
  PairFigures pair;
  if (auto not_a_log = ParseLogPair(*raw, *bin, figures, pair)) return Fail(names.raw + ": " + *not_a_log);
  // A failed read looks like the end of the data to the parser, so without these two tests a
  // partly read log would pass for a short one.
  if (!raw->Error().empty()) return Fail(names.raw + ": " + raw->Error());
  if (!bin->Error().empty()) return Fail(names.bin + ": " + bin->Error());

  RunInfo info;
  info.raw_path = names.raw;
  info.bin_path = names.bin;
  info.header = HeaderText(pair.header);
  info.start = StartText(names.raw);
  // Asked after parsing, so that growth during the parse counts too.
  info.still_open = raw->StillWritten() || bin->StillWritten();
  info.raw_bytes = pair.raw_bytes;
  info.bin_bytes = pair.bin_bytes;
  // Comes before the commit below, which closes the stream that figures was given.
  const Summary summary = figures.Finish();
  const std::string page = options->html.empty() ? DefaultPage(names.raw) : options->html;
  // The outputs appear one after another, the page last. If the page fails, a CSV and a JSON
  // already committed stay in place.
  if (!options->csv.empty() && !csv.Commit(reason)) return Fail(options->csv + ": " + reason);
  if (!options->json.empty() && !WriteWhole(options->json, SummaryJson(info, summary), reason)) {
    return Fail(options->json + ": " + reason);
  }
  if (!WriteWhole(page, ReportPage(info, summary), reason)) return Fail(page + ": " + reason);
  // The path is printed once the page is in place, so a script can take it from standard output;
  // errors go to standard error.
  std::printf("%s\n", page.c_str());
  return 0;
}
