// Drives the real window under the offscreen platform for the benchmark: connects to the
// simulated device named in program_driver.ini beside this program, plays one scenario as an
// operator would, and writes what it measured as JSON.
//   program_driver tick|receive|idle|teardown --duration S --json FILE [--list CMDFILE]
//                  [--count N]
#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QPlainTextEdit>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/text.h"
#include "app/settings_lookup.h"
#include "platform/processor_affinity.h"
#include "scheduling_text.h"
#include "ui/qt/zarozorad_dlg.h"
#include "vorsim/flood_pattern.h"

namespace {

struct Options {
  std::string scenario;
  double duration_s = 10;
  std::string json;
  std::string list;
  int count = 50;
};

Options ParseOptions(int argc, char** argv) {
  Options o;
  if (argc > 1) o.scenario = argv[1];
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string key = argv[i];
    if (key == "--duration") o.duration_s = std::atof(argv[i + 1]);
    if (key == "--json") o.json = argv[i + 1];
    if (key == "--list") o.list = argv[i + 1];
    if (key == "--count") o.count = std::atoi(argv[i + 1]);
  }
  return o;
}

// The window with its two modal dialogs answered by the script.
class ScriptedWindow : public vor::CZarozoradDlg {
 public:
  ScriptedWindow() : CZarozoradDlg(vor::LookUpSettings()) {}
  std::string list_path;
  std::optional<std::string> ChooseCommandFile() override { return list_path; }
  void ShowMessageBox(const std::u16string& text, vor::MessageIcon) override {
    std::fprintf(stderr, "message box: %s\n", vor::ToUtf8(text).c_str());
  }
};

// How late a 10 ms timer of the window's thread fires. Only the receiver scenario runs it: a
// window thread woken this often disturbs the deliveries that the tick runs measure.
class EventLoopProbe {
 public:
  EventLoopProbe() {
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      const qint64 now = clock_.nsecsElapsed();
      if (last_ != 0) late_ms_.push_back(std::max<double>(0, (now - last_) / 1e6 - 10.0));
      last_ = now;
    });
  }
  void Start() {
    clock_.start();
    timer_.start(10);
  }
  double Percentile(double p) {
    if (late_ms_.empty()) return 0;
    std::sort(late_ms_.begin(), late_ms_.end());
    return late_ms_[static_cast<std::size_t>(p * static_cast<double>(late_ms_.size() - 1))];
  }

 private:
  QTimer timer_;
  QElapsedTimer clock_;
  qint64 last_ = 0;
  std::vector<double> late_ms_;
};

// A device that never reads: a pseudo-terminal whose master end nobody reads, so that the
// program's writes fill the line and then wait.
class DeafDevice {
 public:
  DeafDevice() : master_(posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC)) {
    char name[128] = {};
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0 ||
        ptsname_r(master_, name, sizeof name) != 0) {
      std::perror("pseudo-terminal");
      std::exit(1);
    }
    slave_path_ = name;
  }
  ~DeafDevice() { close(master_); }
  const std::string& SlavePath() const { return slave_path_; }
  int Waiting() const {
    int waiting = 0;
    ioctl(master_, FIONREAD, &waiting);
    return waiting;
  }
  // Throws away what came, so that the next connection fills the line anew.
  void Drain() {
    char buffer[65536];
    while (Waiting() > 0 && read(master_, buffer, sizeof buffer) > 0) {
    }
  }

 private:
  int master_;
  std::string slave_path_;
};

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

double ProcessCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void Click(ScriptedWindow& window, int id) {
  static_cast<QAbstractButton*>(window.Control(id))->click();
}

void RunFor(double seconds) {
  QEventLoop loop;
  QTimer::singleShot(static_cast<int>(seconds * 1000), &loop, &QEventLoop::quit);
  loop.exec();
}

// Breaks in the flood's letter sequence: positions where the byte is not the one expected
// after its predecessor.
long PatternBreaks(const std::string& bytes) {
  long breaks = 0;
  std::uint64_t expected = 0;
  for (unsigned char c : bytes) {
    const auto at = vorsim::kFloodAlphabet.find(static_cast<char>(c));
    if (at == std::string_view::npos || c != static_cast<unsigned char>(vorsim::FloodByte(expected))) {
      ++breaks;
      expected = at == std::string_view::npos ? expected : at;
    }
    ++expected;
  }
  return breaks;
}

// The threads of this process that run at other than the normal policy, as "NAME: POLICY, CPU"
// joined by "; ", or "all threads SCHED_OTHER, CPU ..." when none does: what the tick got.
std::string ThreadScheduling() {
  std::string out;
  DIR* tasks = opendir("/proc/self/task");
  if (!tasks) return "unknown";
  while (const dirent* entry = readdir(tasks)) {
    if (entry->d_name[0] == '.') continue;
    const std::string text = bench::SchedulingText(static_cast<pid_t>(std::atoi(entry->d_name)));
    if (text.starts_with("SCHED_OTHER")) continue;
    std::ifstream comm("/proc/self/task/" + std::string(entry->d_name) + "/comm");
    std::string name;
    std::getline(comm, name);
    if (!out.empty()) out.append("; ");
    out.append(name).append(": ").append(text);
  }
  closedir(tasks);
  return out.empty() ? "all threads " + bench::SchedulingText(0) : out;
}

std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = ParseOptions(argc, argv);
  // As the program does before its toolkit starts threads.
  vor::ConfineToFirstProcessor();
  QApplication application(argc, argv);
  ScriptedWindow window;
  window.list_path = options.list;
  window.SetProcessExit([](int) {});
  window.show();
  // No operator connects before the window is up: its first frames (fonts, layout) are done
  // before any scenario starts.
  RunFor(0.5);
  EventLoopProbe probe;
  std::vector<std::string> fields;  // of the JSON object
  auto field = [&](const char* name, const std::string& value) {
    fields.push_back("\"" + std::string(name) + "\": " + value);
  };

  if (options.scenario == "tick") {
    Click(window, 1004);  // "..." loads the list
    if (window.m_shared.Values().loop == 0) Click(window, 1005);
    if (window.m_shared.Values().add_crc == 0) Click(window, 1006);
    Click(window, 1002);  // "Auto"
    window.MenuCommand(32771)->trigger();
    RunFor(options.duration_s / 2);
    field("scheduling", JsonString(ThreadScheduling()));
    RunFor(options.duration_s / 2);
    window.MenuCommand(32772)->trigger();
    RunFor(0.2);  // the texts of the last ticks and of the disconnect arrive as queued updates
    field("pane0_at_disconnect", JsonString(window.m_wndStatusBar.PaneText(0).toStdString()));
    field("interval_tooltip", JsonString(window.Control(1007)->toolTip().toStdString()));
  } else if (options.scenario == "receive") {
    auto* view = static_cast<QPlainTextEdit*>(window.Control(1000));
    QElapsedTimer since_last_text;
    since_last_text.start();
    QObject::connect(view, &QPlainTextEdit::textChanged, [&] { since_last_text.restart(); });
    window.MenuCommand(32771)->trigger();
    probe.Start();
    RunFor(options.duration_s);
    // The device stops flooding on its own; what it sent is in the log once the line is quiet.
    for (int waited = 0; waited < 30 && since_last_text.elapsed() < 1000; ++waited) RunFor(0.5);
    window.MenuCommand(32772)->trigger();
    std::ifstream bin(vor::ToUtf8(window.BinFile()), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(bin)), std::istreambuf_iterator<char>());
    field("bin_bytes", std::to_string(bytes.size()));
    field("pattern_breaks", std::to_string(PatternBreaks(bytes)));
  } else if (options.scenario == "idle") {
    window.MenuCommand(32771)->trigger();
    RunFor(1.0);
    const double before = ProcessCpuSeconds();
    RunFor(options.duration_s);
    const double used = ProcessCpuSeconds() - before;
    window.MenuCommand(32772)->trigger();
    field("cpu_percent", std::to_string(100.0 * used / options.duration_s));
  } else if (options.scenario == "teardown") {
    // Disconnecting while a write waits on a full line: how long the command holds the window.
    DeafDevice device;
    vor::Settings settings = window.CurrentSettings();
    settings.port = vor::FromUtf8(device.SlavePath());
    window.LoadSettings(settings);
    Click(window, 1004);
    if (window.m_shared.Values().loop == 0) Click(window, 1005);
    if (window.m_shared.Values().add_crc == 0) Click(window, 1006);
    Click(window, 1002);
    std::vector<double> took_ms;
    for (int round = 0; round < options.count; ++round) {
      window.MenuCommand(32771)->trigger();
      if (!window.IsConnected()) return 1;
      // Full once nothing more has come for 50 ms.
      int waiting = -1;
      for (int still = 0; still < 10;) {
        RunFor(0.005);
        const int now = device.Waiting();
        still = now == waiting ? still + 1 : 0;
        waiting = now;
      }
      QElapsedTimer command;
      command.start();
      window.MenuCommand(32772)->trigger();
      took_ms.push_back(static_cast<double>(command.nsecsElapsed()) / 1e6);
      device.Drain();
    }
    field("disconnects", std::to_string(took_ms.size()));
    field("teardown_p50_ms", std::to_string(Percentile(took_ms, 0.5)));
    field("teardown_p99_ms", std::to_string(Percentile(took_ms, 0.99)));
    field("teardown_max_ms", std::to_string(Percentile(took_ms, 1.0)));
  } else {
    std::fprintf(stderr, "usage: program_driver tick|receive|idle|teardown --duration S --json FILE"
                         " [--list F] [--count N]\n");
    return 2;
  }

  if (options.scenario == "receive") {
    field("event_loop_p99_ms", std::to_string(probe.Percentile(0.99)));
    field("event_loop_max_ms", std::to_string(probe.Percentile(1.0)));
  }
  std::string json = "{";
  for (std::size_t i = 0; i < fields.size(); ++i) json += (i ? ", " : "") + fields[i];
  json += "}\n";
  std::fputs(json.c_str(), stdout);
  if (!options.json.empty()) std::ofstream(options.json) << json;
  return 0;
}
