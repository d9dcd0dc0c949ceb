/*
 * Turns the command line into Options. ParseOptions walks through argv in pairs of name and value,
 * has helpers check the values, converts times to nanoseconds where Options holds them so, and
 * stops at the first problem. The result is a message, an empty message when help was asked for,
 * or nothing on success. Values stored before a problem stay in `options`, so it is complete only
 * on success.
 */
#include "options.h"

#include <sched.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>

#include "tx/command_list.h"

namespace vorsim {

// The defaults named here repeat the initial values in Options, such as 500 us for gap_ns =
// 500'000, so a change has to be made in both places.
const char kUsage[] =
    "usage: vorsim [--link PATH] [--gap-us N] [--command-bytes N] [--reply RULE] [--silent-every N]\n"
    "              [--answers LIST] [--delay-ms D[:J]] [--wrong-every N]\n"
    "              [--duration S] [--flood-after-ms N] [--period-ms P] [--realtime PRIO] [--cpu N]\n"
    "              [--json FILE] [--intervals FILE]\n"
    "  --link PATH        symbolic link to the device end (default /tmp/vorsim-tty)\n"
    "  --gap-us N         bytes closer than N us belong to one command (default 500)\n"
    "  --command-bytes N  a command also ends at N bytes, so commands read together still\n"
    "                     count one by one (default: only the gap ends a command)\n"
    "  --reply RULE       none | echo | fixed:TEXT (C escapes, e.g. OK\\r\\n) |\n"
    "                     flood:N (N bytes per second, or max)   (default none)\n"
    "  --silent-every N   leave the Nth, 2Nth, ... command unanswered\n"
    "  --answers LIST     answer each command of the command list LIST (also with its CRC) with\n"
    "                     what its \"#>\" line expects: its bytes, 00 for ??, nothing more for a\n"
    "                     trailing *, 00 for * alone, nothing for -; other commands by --reply\n"
    "  --delay-ms D[:J]   answer D ms after the command's last byte, give or take up to J ms\n"
    "                     (uniform), but not before the gap has ended the command\n"
    "  --wrong-every N    change one byte (the last one an expectation fixes) of the Nth, 2Nth,\n"
    "                     ... answer that has such a byte\n"
    "  --duration S       stop after S seconds (default: at SIGINT or SIGTERM)\n"
    "  --flood-after-ms N start a flood N ms after the device end was opened and made raw\n"
    "  --period-ms P      nominal command period for the deviation and drift figures; each\n"
    "                     opening of the device end is timed on its own, so senders may take\n"
    "                     turns\n"
    "  --realtime PRIO    run at SCHED_FIFO PRIO (1 to 99) where granted; the figures say\n"
    "                     what the device end ran at\n"
    "  --cpu N            run on processor N only (one the sender does not use)\n"
    "  --json FILE        also write the figures as JSON\n"
    "  --intervals FILE   write every interval between commands in ms, one per line\n";

namespace {

std::optional<double> PositiveNumber(std::string_view text) {
  const std::string s(text);
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  // The number must reach to the end of the text, so "5ms" is refused. Written as !(v > 0), the
  // test also refuses NaN, which v <= 0 would let through.
  if (s.empty() || *end != '\0' || !(v > 0)) return std::nullopt;
  return v;
}

std::optional<int> IntegerIn(std::string_view text, long low, long high) {
  const std::string s(text);
  char* end = nullptr;
  // strtol sets errno on overflow but does not clear it on success, so an old error would
  // otherwise refuse a good number.
  errno = 0;
  const long v = std::strtol(s.c_str(), &end, 10);
  if (s.empty() || *end != '\0' || errno != 0 || v < low || v > high) return std::nullopt;
  // The result is narrowed to int, so callers must keep both limits within its range.
  return static_cast<int>(v);
}

// "D" or "D:J" in milliseconds, J no more than D.
bool ParseDelay(std::string_view text, Options& options) {
  const std::size_t colon = text.find(':');
  const std::string delay(text.substr(0, colon));
  // Without a colon the first part is the whole text and the jitter is "0". "5:" leaves the jitter
  // empty, which is refused below.
  const std::string jitter(colon == std::string_view::npos ? "0" : text.substr(colon + 1));
  char* delay_end = nullptr;
  char* jitter_end = nullptr;
  const double d = std::strtod(delay.c_str(), &delay_end);
  const double j = std::strtod(jitter.c_str(), &jitter_end);
  // Both ranges are tested in the negative so that NaN fails too. J may not exceed D, so a delay
  // drawn within D give or take J cannot fall below zero.
  if (delay.empty() || jitter.empty() || *delay_end != '\0' || *jitter_end != '\0' ||
      !(d >= 0 && d <= 1e6) || !(j >= 0 && j <= d)) {
    return false;
  }
  // "20:5" gives 20,000,000 ns and 5,000,000 ns; the largest delay, 1e6 ms, is 1e12 ns and fits
  // easily.
  options.delay_ns = static_cast<std::int64_t>(d * 1e6);
  options.jitter_ns = static_cast<std::int64_t>(j * 1e6);
  return true;
}

// Reads the list whose expectations answer; the message to show when it cannot.
std::optional<std::string> ReadAnswers(const std::string& path, Options& options) {
  std::error_code error;
  // Checked before opening, because opening a named pipe could block until somebody writes to it.
  if (!std::filesystem::is_regular_file(path, error)) {
    return "cannot read " + path + ": " + (error ? error.message() : "not a regular file");
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return "cannot read " + path + ": " + std::strerror(errno);
  // One byte more than a list may have, so that a larger file is refused without reading it all.
  std::string bytes(vor::kMaxCmdFileBytes + 1, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A file shorter than the buffer sets the end and fail bits, which is the normal case here; only
  // the bad bit means a read error. gcount then tells how many bytes really came.
  if (in.bad()) return "cannot read " + path;
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  vor::ExpectedListRead read = vor::ReadExpectedList(bytes);
  if (!read.list) return path + ": " + vor::RefusalText(read);
  // Stored only once the whole list has been accepted, so a refused one leaves options.answers as
  // it was.
  options.answers = std::move(read.list);
  return std::nullopt;
}

}  // namespace

std::optional<std::string> ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view name = argv[i];
    // Tested before a value is looked for, since help takes none. The caller must tell this empty
    // message from no message at all.
    if (name == "--help" || name == "-h") return std::string();
    if (i + 1 >= argc) return "missing value after " + std::string(name);
    // Whatever follows is taken as the value, even if it looks like an option: "--link --json"
    // sets the link to "--json".
    const std::string_view value = argv[++i];
    if (name == "--link") {
      options.link = value;
    } else if (name == "--gap-us") {
      const auto v = PositiveNumber(value);
      if (!v) return "bad --gap-us " + std::string(value);
      // Microseconds may have a fraction: 0.5 becomes 500 ns.
      options.gap_ns = static_cast<std::int64_t>(*v * 1000);
    } else if (name == "--command-bytes") {
      const auto v = PositiveNumber(value);
      // Converting to a whole number and back refuses fractions: 2.5 becomes 2, which differs. 0
      // is refused as well, so the gap-only mode is had by leaving the option out.
      if (!v || *v != static_cast<double>(static_cast<std::size_t>(*v)))
        return "bad --command-bytes " + std::string(value);
      options.command_bytes = static_cast<std::size_t>(*v);
    } else if (name == "--reply") {
      std::string error;
      const auto rule = ParseReplyRule(value, error);
      if (!rule) return error;
      options.reply = *rule;
    } else if (name == "--silent-every") {
      // Starts at 1 because 0 in Options stands for no silent commands.
      const auto v = IntegerIn(value, 1, 1'000'000'000);
      if (!v) return "bad --silent-every " + std::string(value);
      options.silent_every = static_cast<std::uint64_t>(*v);
    } else if (name == "--answers") {
      if (auto problem = ReadAnswers(std::string(value), options)) return problem;
    } else if (name == "--delay-ms") {
      if (!ParseDelay(value, options)) return "bad --delay-ms " + std::string(value) + " (D or D:J, J <= D)";
    } else if (name == "--wrong-every") {
      const auto v = IntegerIn(value, 1, 1'000'000'000);
      if (!v) return "bad --wrong-every " + std::string(value);
      options.wrong_every = static_cast<std::uint64_t>(*v);
    } else if (name == "--duration") {
      // Stored before the check, so on a bad value the field is left empty when the message is
      // returned.
      options.duration_s = PositiveNumber(value);
      if (!options.duration_s) return "bad --duration " + std::string(value);
    } else if (name == "--flood-after-ms") {
      const auto v = PositiveNumber(value);
      if (!v) return "bad --flood-after-ms " + std::string(value);
      options.flood_after_ns = static_cast<std::int64_t>(*v * 1e6);
    } else if (name == "--period-ms") {
      options.period_ms = PositiveNumber(value);
      if (!options.period_ms) return "bad --period-ms " + std::string(value);
    } else if (name == "--realtime") {
      options.scheduling.fifo_priority = IntegerIn(value, 1, 99);
      if (!options.scheduling.fifo_priority) return "bad --realtime " + std::string(value);
    } else if (name == "--cpu") {
      // A cpu_set_t holds processors 0 to CPU_SETSIZE - 1, so a higher number could not be put in
      // one.
      options.scheduling.cpu = IntegerIn(value, 0, CPU_SETSIZE - 1);
      if (!options.scheduling.cpu) return "bad --cpu " + std::string(value);
    } else if (name == "--json") {
      // The file names are only stored here; whether they can be written is not tested.
      options.json_file = value;
    } else if (name == "--intervals") {
      options.intervals_file = value;
    } else {
      // An unknown name in last place is reported as missing its value instead, as that test comes
      // first.
      return "unknown option " + std::string(name);
    }
  }
  // Options are not checked against each other, so their order does not matter; if one is
  // repeated, the last value holds.
  return std::nullopt;
}

}  // namespace vorsim
