/*
 * Turns the command line into a RunOptions, or into one line of Japanese text saying why it was
 * refused, and supplies the help and version texts. A single pass over the arguments fills the
 * options and checks each value by itself; rules between options are checked after the pass, once
 * the order they were given in no longer matters. main prints a refusal and exits before anything
 * is opened, so a partly filled RunOptions is never run. Limits that depend on the machine, such
 * as the timer's range, are left to RunList.
 */
#include "run_options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "res/version.h"

namespace vor::run {

namespace {

// A whole decimal number from 1 to `high`.
std::optional<std::uint64_t> WholeNumber(const std::string& text, std::uint64_t high) {
  // Digits are checked first because strtoull would also take leading spaces and a sign, and would
  // wrap "-1" to a huge number.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  // strtoull sets errno on overflow but never clears it, so a stale value would refuse a good
  // number.
  errno = 0;
  const unsigned long long v = std::strtoull(text.c_str(), nullptr, 10);
  if (errno != 0 || v == 0 || v > high) return std::nullopt;
  return v;
}

std::optional<double> Seconds(const std::string& text) {
  // The character check keeps out what strtod would also accept: signs, exponents, hexadecimal,
  // "inf" and "nan".
  if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos) return std::nullopt;
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  // "1.2.3" stops at the second dot and "." converts nothing, so both leave `end` on a character
  // and are refused. A digit string too long for a double becomes infinite and is refused too.
  if (*end != '\0' || !(v > 0) || !std::isfinite(v)) return std::nullopt;
  return v;
}

// The longest period the settings take, and far beyond any run's length.
constexpr std::uint64_t kMaxStep = 1000000;
// RunList converts the duration to clock ticks and adds it to the present time. With nanosecond
// ticks this limit is 1e18, which a signed 64-bit count (about 9.2e18) still holds.
constexpr double kMaxDurationS = 1e9;

// The options whose value is kept as given: a port, a file or a folder.
struct TextOption {
  std::string_view name;
  std::optional<std::string> RunOptions::*member;
};
constexpr TextOption kTextOptions[] = {
    {"--port", &RunOptions::port},   {"--settings", &RunOptions::settings},
    {"--log-dir", &RunOptions::log_dir}, {"--json", &RunOptions::json},
    {"--junit", &RunOptions::junit}, {"--html", &RunOptions::html},
};

// A null result is no error: it lets the parser go on to its next branch.
const TextOption* FindTextOption(std::string_view name) {
  for (const TextOption& option : kTextOptions) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

}  // namespace

// Gives the refusal, or nothing when `o` is ready to use. `args` must not hold the program's name,
// since the first element is already parsed as an option.
std::optional<std::string> ParseRunOptions(const std::vector<std::string>& args,
                                           RunOptions& o) {
  bool help = false;
  bool version = false;
  int lengths = 0;  // of --count, --duration and --once
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::optional<std::string> joined;
    // Only the first "=" splits, so "--list=a=b" gives the value "a=b". A short option is not
    // split: "-h=x" stays whole and is refused as unknown.
    if (const std::size_t eq = name.find('='); name.starts_with("--") && eq != std::string::npos) {
      joined = name.substr(eq + 1);
      name.resize(eq);
    }
    // The value of an option that takes one: joined by "=", or the next argument.
    std::string value;
    // Moves `i` past a value taken from the next argument, so call it once per option. That
    // argument is taken even if it starts with "-", which "--json -" needs. An empty value counts
    // as missing.
    const auto take_value = [&]() -> bool {
      if (joined) {
        value = *joined;
      } else if (i + 1 < args.size()) {
        value = args[++i];
      } else {
        return false;
      }
      return !value.empty();
    };
    if (name == "--help" || name == "-h") {
      help = true;
    } else if (name == "--version") {
      version = true;
    } else if (name == "--crc") {
      o.crc = true;
    } else if (name == "--once") {
      // Nothing else is stored: RunList sends the list once when neither a count nor a duration is
      // set.
      ++lengths;
    } else if (name == "--stop-on-fail") {
      o.stop_on_fail = true;
    } else if (name == "--sim") {
      if (o.sim) return "--sim は一度だけ指定してください";
      o.sim = true;
      // Its options run up to "--"; without one, it takes none.
      std::size_t end = i + 1;
      while (end < args.size() && args[end] != "--") ++end;
      if (end < args.size()) {
        o.sim_options.assign(args.begin() + static_cast<std::ptrdiff_t>(i + 1),
                             args.begin() + static_cast<std::ptrdiff_t>(end));
        // Leaves `i` on the "--", which the loop's increment then skips. In "--sim --a 1 --
        // --crc", `end` is 3, the simulator gets "--a" and "1", and parsing resumes at "--crc".
        i = end;
      }
      for (const std::string& sim_option : o.sim_options) {
        if (sim_option == "--link" || sim_option == "--answers") {
          return "--sim には vororuder-run が " + sim_option +
                 " を渡します (機器とコマンドリスト)．指定できません";
        }
      }
    } else if (const TextOption* text = FindTextOption(name)) {
      if (!take_value()) return name + " の後に値を指定してください";
      // A repeated option overwrites the earlier value, so the last one counts.
      o.*(text->member) = value;
    } else if (name == "--list" || name == "--step" || name == "--count" || name == "--duration") {
      if (!take_value()) return name + " の後に値を指定してください";
      if (name == "--list") {
        o.list = value;
      } else if (name == "--step") {
        const auto step = WholeNumber(value, kMaxStep);
        if (!step) return "--step は 1 から 1000000 までの整数 (ms) です: " + value;
        // kMaxStep fits in 32 bits, so the cast loses nothing.
        o.step = static_cast<std::uint32_t>(*step);
      } else if (name == "--count") {
        // The largest 64-bit value is kNoBudget, which means no limit, so the highest count is one
        // below it.
        o.count = WholeNumber(value, ~std::uint64_t{0} - 1);
        if (!o.count) return "--count は 1 以上の整数です: " + value;
        ++lengths;
      } else {
        o.duration_s = Seconds(value);
        if (!o.duration_s || *o.duration_s > kMaxDurationS) {
          return "--duration は正の秒数です: " + value;
        }
        ++lengths;
      }
    } else if (name.starts_with("-")) {
      // Shows the argument as typed, since `name` has lost any "=value". A "--" that closes no
      // --sim ends up here too.
      return "不明なオプションです: " + args[i];
    } else {
      return "不明な引数です: " + args[i];
    }
    // The branches of these options ignore `joined`, so it is refused here. A new option without a
    // value must be added to this list, or its "=value" would be dropped silently.
    if (joined && (name == "--help" || name == "-h" || name == "--version" || name == "--crc" ||
                   name == "--once" || name == "--stop-on-fail" || name == "--sim")) {
      return name + " は値をとりません";
    }
  }
  // Comes before the check for --list so that --help works alone, but after the loop, so a bad
  // argument beside it is still reported. With both given, help wins over version.
  if (help) {
    o.action = RunOptions::Action::Help;
    return std::nullopt;
  }
  if (version) {
    o.action = RunOptions::Action::Version;
    return std::nullopt;
  }
  if (o.list.empty()) return "--list でコマンドリストを指定してください";
  // Repeats count as well: "--count 5 --count 6" makes `lengths` 2 and is refused.
  if (lengths > 1) return "--count，--duration，--once はどれか一つだけ指定してください";
  // RunList replaces the port with the simulator's, so a port given here would have no effect.
  if (o.sim && o.port) return "--sim と --port は同時に指定できません";
  int to_stdout = 0;
  // An output that was not asked for is an empty optional, which never equals "-". main writes
  // each output whole, so two on standard output would run together.
  for (const auto* out : {&o.json, &o.junit, &o.html}) to_stdout += *out == "-";
  if (to_stdout > 1) return "標準出力 (-) に書けるのは --json，--junit，--html のうち1つだけです";
  return std::nullopt;
}

// The limits in this text are typed by hand: a change to kMaxStep must be repeated here and in the
// refusal of --step.
std::string RunUsage() {
  return "使い方: vororuder-run --list ファイル [--port 名前] [--settings ファイル] [--step ms] [--crc]\n"
         "                     [--count N | --duration 秒 | --once] [--log-dir フォルダ]\n"
         "                     [--junit ファイル] [--json ファイル] [--html ファイル] [--stop-on-fail]\n"
         "                     [--sim [シミュレータのオプション --]]\n"
         "       vororuder-run --help | --version\n"
         "\n"
         "コマンドリストを Auto モードで送信し，ウィンドウと同じ RAW ログと BIN ログを書きます．\n"
         "\n"
         "  --list ファイル      送信するコマンドリスト (#> の行は期待する応答です)\n"
         "  --port 名前          設定ファイルの Port の代わりに使うポート\n"
         "  --settings ファイル  設定ファイルを探さずに，このファイルを読み込みます\n"
         "  --step ms            設定ファイルの Step の代わりの送信周期 (1 から 1000000)\n"
         "  --crc                各行に CRC-16 を付けて送信します (CRC付加)\n"
         "  --once               リストを一回だけ送信します (既定)\n"
         "  --count N            N 個のコマンドを送信します (Loop)\n"
         "  --duration 秒        この秒数のあいだ送信します (Loop)\n"
         "  --log-dir フォルダ   設定ファイルの Path の代わりのログフォルダ\n"
         "  --junit ファイル     CI サーバ向けの JUnit XML を書きます (リストの行ごとに一つの testcase)\n"
         "  --json ファイル      レポートの JSON に実行の数値を加えて書きます\n"
         "  --html ファイル      vororuder-report と同じレポートのページを書きます\n"
         "                       (出力ファイルの - は標準出力です)\n"
         "  --stop-on-fail       期待した応答と違う応答か，送信しきれなかったコマンドがあれば，\n"
         "                       そこで終了します\n"
         "  --sim ... --         vororuder-sim を専用の疑似端末で起動し，それに送信します\n"
         "                       (Linux のみ; --answers にこのリストを渡し，-- までが\n"
         "                       シミュレータのオプション)\n"
         "\n"
         "設定ファイルはウィンドウ (vororuder) と同じ順に探します．\n"
         "\n"
         "終了ステータス:\n"
         "  0  すべてのコマンドを送信し，期待した応答はすべて一致し，ポートは最後まで使えました\n"
         "  1  期待した応答と違う応答がありました (バイト違い，応答なし，遅れ)\n"
         "  2  使い方の誤り，読めないコマンドリストか設定ファイル，起動できないシミュレータ，\n"
         "     作れないログか書ききれなかったログ\n"
         "  3  ポートを開けなかった，送信しきれなかった，または機器が応答しなくなった\n"
         "  4  SIGINT，SIGTERM，SIGHUP (Ctrl-C，Ctrl-Break，コンソールを閉じた) で中断しました\n"
         "\n"
         "詳しくは man vororuder-run を参照してください．\n";
}

std::string RunVersion() { return std::string("vororuder-run Vororuder ") + VOR_VERSION_TEXT; }

}  // namespace vor::run
