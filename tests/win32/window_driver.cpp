// Drives the real vororuder.exe under Wine as an operator and a robot would, through window
// messages only: finds the dialog, reads every control by identifier, clicks, sends menu
// commands, reads the status panes, answers message boxes and fills the file-open dialog.
//
// usage: window_driver WORKDIR SHOTDIR DEVICE_RECORD  (the test)
//        window_driver --tick-run WORKDIR PORT LIST SECONDS  (the tick figures, see TickRun)
//   WORKDIR holds vororuder.exe, noport.exe with noport.ini (a port that does not exist),
//   bigini.exe with bigini.ini (one byte over the settings file's largest size), logoff.exe
//   (logged off while connected, its logs in logoff_logs, its device's record in
//   DEVICE_RECORD-logoff.rx and .tx), and the
//   folder lists with auto.cmds, demo.cmd and other.txt. The driver plays the device itself,
//   through the serial relay of the test run (a pseudo-terminal behind a COM port of the prefix),
//   writes vororuder.ini with that port, answers each command with "ab c", and at the end writes
//   every byte the device received to DEVICE_RECORD.rx and every byte it sent to
//   DEVICE_RECORD.tx. Pictures of each main state go to SHOTDIR.
//   Exit status: the number of failed checks.
#include <windows.h>
#include <commctrl.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "command_line_checks.h"
#include "driver_support.h"
#include "resource_checks.h"
#include "support/pty_pair.h"

using drv::Check;
using drv::ItemText;
using drv::WaitFor;

namespace {

using Bytes = std::vector<std::uint8_t>;
using namespace std::chrono_literals;

std::wstring work_dir;
std::wstring shot_dir;
const Bytes kReply{'a', 'b', ' ', 'c'};

// The device: every byte it received and sent, in order, for the log check.
struct Device {
  vor::test::PtyPair pty;
  Bytes received;
  Bytes sent;

  void Send(const Bytes& bytes) {
    pty.Write(bytes);
    sent.insert(sent.end(), bytes.begin(), bytes.end());
  }
  // Reads one command of n bytes and answers it; the bytes read (fewer when none came in time).
  Bytes Answer(std::size_t n) {
    Bytes got = pty.ReadExactly(n, 3s);
    received.insert(received.end(), got.begin(), got.end());
    if (got.size() == n) Send(kReply);
    return got;
  }
};

void WriteBytes(const std::wstring& path, const Bytes& bytes) {
  std::ofstream out(std::filesystem::path(path), std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The longest the window took to answer a message while `busy` ran on another thread.
double LongestUnansweredMs(HWND dlg, const std::function<void()>& busy) {
  std::atomic<bool> done{false};
  std::thread worker([&] {
    busy();
    done = true;
  });
  LARGE_INTEGER frequency, before, after;
  QueryPerformanceFrequency(&frequency);
  double longest = 0;
  while (!done) {
    DWORD_PTR result = 0;
    QueryPerformanceCounter(&before);
    SendMessageTimeoutW(dlg, WM_NULL, 0, 0, SMTO_NORMAL, 2000, &result);
    QueryPerformanceCounter(&after);
    longest = std::max(longest, static_cast<double>(after.QuadPart - before.QuadPart) * 1000.0 /
                                    static_cast<double>(frequency.QuadPart));
    Sleep(5);
  }
  worker.join();
  return longest;
}

struct Program {
  PROCESS_INFORMATION process{};
  HWND dlg = nullptr;
  HWND status_bar = nullptr;
  double startup_ms = 0;

  std::wstring Pane(int pane) const { return drv::PaneText(process.hProcess, status_bar, pane); }
  void Command(int id) const { PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(id, 0), 0); }
  void Click(int id) const { PostMessageW(GetDlgItem(dlg, id), BM_CLICK, 0, 0); }
  bool Checked(int id) const {
    return SendMessageW(GetDlgItem(dlg, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
  }
  LONG Style(int id) const { return GetWindowLongW(GetDlgItem(dlg, id), GWL_STYLE); }
  HWND Popup(const std::wstring& caption = L"") const {
    HWND found = nullptr;
    WaitFor([&] { return (found = drv::FindDialog(process.dwProcessId, dlg, caption)) != nullptr; });
    return found;
  }
  bool Running() const { return WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT; }
  DWORD WaitForExit() const {
    DWORD status = 99;
    if (WaitForSingleObject(process.hProcess, 10000) == WAIT_OBJECT_0)
      GetExitCodeProcess(process.hProcess, &status);
    return status;
  }
};

// Whether `inner` is centred on `outer`, to a pixel.
bool CentredOn(const RECT& inner, const RECT& outer) {
  const auto off = [](LONG a, LONG b, LONG c, LONG d) { return std::abs((a + b) - (c + d)) <= 2; };
  return off(inner.left, inner.right, outer.left, outer.right) &&
         off(inner.top, inner.bottom, outer.top, outer.bottom);
}

RECT WindowRect(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  return r;
}

void Shot(const wchar_t* name) {
  Sleep(300);  // let the last texts be painted
  drv::SaveScreen(shot_dir + L"\\" + name + L".bmp");
}

Program Start(const std::wstring& exe) {
  Program p;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  std::wstring command = L"\"" + work_dir + L"\\" + exe + L"\"";
  LARGE_INTEGER frequency, before, after;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&before);
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      work_dir.c_str(), &startup, &p.process)) {
    Check(false, "start " + drv::Utf8(exe));
    return p;
  }
  WaitFor([&] {
    p.dlg = drv::FindDialog(p.process.dwProcessId, nullptr, L"Vororuder");
    p.status_bar = p.dlg != nullptr ? GetDlgItem(p.dlg, 0xE801) : nullptr;
    return p.status_bar != nullptr && !p.Pane(1).empty();
  });
  QueryPerformanceCounter(&after);
  p.startup_ms = static_cast<double>(after.QuadPart - before.QuadPart) * 1000.0 /
                 static_cast<double>(frequency.QuadPart);
  Check(p.status_bar != nullptr, "the main window of " + drv::Utf8(exe) + " shows");
  return p;
}

// The message box on the main window: its caption, text (or how its text begins) and whether it
// shows an icon; OK ends it.
enum class Text { Whole, Beginning };
void AnswerMessageBox(const Program& p, const std::wstring& caption, const std::wstring& text,
                      bool with_icon, const wchar_t* shot, Text match = Text::Whole) {
  HWND box = p.Popup(caption);
  if (!Check(box != nullptr, "a message box captioned " + drv::Utf8(caption))) return;
  bool text_found = false;
  bool icon_found = false;
  for (const drv::Child& c : drv::Children(box)) {
    if (c.cls == L"Static" && (match == Text::Whole ? c.text == text : c.text.rfind(text, 0) == 0))
      text_found = true;
    if (c.cls == L"Static" && (c.style & SS_TYPEMASK) == SS_ICON && IsWindowVisible(c.hwnd) &&
        SendMessageW(c.hwnd, STM_GETICON, 0, 0) != 0)
      icon_found = true;
  }
  Check(text_found, (match == Text::Whole ? "its text is " : "its text begins ") + drv::Utf8(text));
  Check(icon_found == with_icon, with_icon ? "it shows the warning icon" : "it shows no icon");
  Shot(shot);
  PostMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
  Check(WaitFor([&] { return !IsWindow(box); }), "OK ends it");
}

void CheckStartState(const Program& p) {
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  Check(CentredOn(WindowRect(p.dlg), work), "the window opens centred on the screen");
  RECT client{};
  GetClientRect(p.dlg, &client);
  const std::vector<int> edges = drv::PaneRightEdges(p.process.hProcess, p.status_bar);
  Check(_wcsicmp(drv::ClassName(p.status_bar).c_str(), STATUSCLASSNAMEW) == 0 && edges.size() == 2 &&
            edges[0] == client.right - 50 && edges[1] == -1,
        "the status bar has two panes, pane 1 50 pixels wide at the right");
  RECT bar{};
  GetWindowRect(p.status_bar, &bar);
  POINT bottom{0, client.bottom};
  ClientToScreen(p.dlg, &bottom);
  Check(bar.bottom == bottom.y, "it lies along the bottom edge of the client area");
  DWORD_PTR process_mask = 0, system_mask = 0;
  GetProcessAffinityMask(p.process.hProcess, &process_mask, &system_mask);
  Check(process_mask == 1, "the program keeps to processor 0 (mask " + std::to_string(process_mask) +
                               " of " + std::to_string(system_mask) + ")");
  Check(p.Pane(0) == L"COMに接続してください", "pane 0 at start");
  Check(p.Pane(1) == L"未接続", "pane 1 at start");
  Check(ItemText(p.dlg, 1010) == L"12,34,56,78,90", "the command edit shows the CID setting");
  for (int id : {1000, 1003, 1007, 1019}) Check(ItemText(p.dlg, id).empty(), "control " + std::to_string(id) + " is empty");
  Check(p.Checked(1001) && !p.Checked(1002), "the mode is マニュアル");
  Check(p.Checked(1005) && !p.Checked(1006), "Loop is ticked, CRC付加 is not");
  Check(ItemText(p.dlg, 1001) == L"マニュアル" && ItemText(p.dlg, 1002) == L"Auto" &&
            ItemText(p.dlg, 1006) == L"CRC付加" && ItemText(p.dlg, 1009) == L"Send",
        "button texts");
  for (int id : {1001, 1002}) {
    const LONG style = p.Style(id);
    Check((style & BS_TYPEMASK) == BS_AUTORADIOBUTTON && (style & BS_PUSHLIKE) &&
              !(style & WS_TABSTOP),
          "radio " + std::to_string(id) + ": automatic, push-like, no tab stop");
  }
  Check((p.Style(1001) & WS_GROUP) && !(p.Style(1002) & WS_GROUP), "1001 starts the group");
  Check((p.Style(1000) & (ES_MULTILINE | ES_READONLY | WS_VSCROLL)) ==
            (ES_MULTILINE | ES_READONLY | WS_VSCROLL),
        "the view is multi-line, read-only, with a vertical scroll bar");
  for (int id : {1003, 1007, 1019}) Check(p.Style(id) & ES_READONLY, "edit " + std::to_string(id) + " is read-only");
  Check(!(p.Style(1010) & ES_READONLY), "the command edit is editable");
  for (int id = 1011; id <= 1018; ++id) Check(!IsWindowVisible(GetDlgItem(p.dlg, id)), "edit " + std::to_string(id) + " is hidden");
  Check(!IsWindowVisible(GetDlgItem(p.dlg, 1008)), "CRC計算 is hidden");

  GUITHREADINFO gui{};
  gui.cbSize = sizeof gui;
  GetGUIThreadInfo(p.process.dwThreadId, &gui);
  Check(gui.hwndFocus == GetDlgItem(p.dlg, 1000), "the focus is on the received-data view");
  std::string order;
  HWND at = GetDlgItem(p.dlg, 1000);
  for (int i = 0; i < 10; ++i) {
    at = GetNextDlgTabItem(p.dlg, at, FALSE);
    order += std::to_string(GetDlgCtrlID(at)) + " ";
  }
  Check(order == "1003 1004 1005 1006 1007 1009 1010 1019 1000 1003 ",
        "Tab goes 1003 1004 1005 1006 1007 1009 1010 1019 and back to 1000 (got " + order + ")");
}


void CheckAboutBox(const Program& p) {
  const std::wstring caption = L"バージョン情報 Zarozorad";
  PostMessageW(p.dlg, WM_SYSCOMMAND, 0x0010, 0);
  HWND about = p.Popup(caption);
  if (!Check(about != nullptr, "the system menu's About entry opens the About box")) return;
  bool version = false;
  for (const drv::Child& c : drv::Children(about)) version |= c.text == L"Vororuder Version " VOR_TEST_PROJECT_VERSION;
  Check(version, "it names the version");
  Check(CentredOn(WindowRect(about), WindowRect(p.dlg)), "it opens centred over the main window");
  Shot(L"02_about");
  PostMessageW(GetDlgItem(about, IDOK), BM_CLICK, 0, 0);
  Check(WaitFor([&] { return !IsWindow(about); }), "OK ends it");

  p.Command(32774);
  about = p.Popup(caption);
  Check(about != nullptr, "バージョン情報(&V) opens it too");
  PostMessageW(GetDlgItem(about, IDOK), WM_KEYDOWN, VK_ESCAPE, 0);
  Check(WaitFor([&] { return !IsWindow(about); }), "Escape ends it");

  PostMessageW(p.dlg, WM_SYSCOMMAND, 0x001F, 0);
  about = p.Popup(caption);
  Check(about != nullptr, "system command 31 opens it as well");
  PostMessageW(about, WM_CLOSE, 0, 0);
  Check(WaitFor([&] { return !IsWindow(about); }), "its close box ends it");
}

void CheckEnterAndEscape(const Program& p) {
  for (int id : {1000, 1004, 1009, 1010}) {
    for (WPARAM key : {VK_RETURN, VK_ESCAPE}) PostMessageW(GetDlgItem(p.dlg, id), WM_KEYDOWN, key, 0);
  }
  Sleep(500);
  Check(WaitForSingleObject(p.process.hProcess, 0) == WAIT_TIMEOUT && IsWindowVisible(p.dlg),
        "Enter and Escape leave the window open");
  Check(drv::FindDialog(p.process.dwProcessId, p.dlg, L"") == nullptr && p.Pane(0) == L"COMに接続してください",
        "and change nothing");
}

void CheckConnectAndManualSend(const Program& p, Device& device) {
  const std::wstring port(device.pty.SlavePath().begin(), device.pty.SlavePath().end());
  p.Command(32771);
  Check(WaitFor([&] { return p.Pane(1) == port; }), "connected: pane 1 shows the port");
  Check(p.Pane(0).rfind(L"ログファイルを生成しました．", 0) == 0, "pane 0 names the log file");
  Check(WaitFor([&] { return !ItemText(p.dlg, 1007).empty(); }), "the tick shows its interval");
  Shot(L"04_connected");

  SetDlgItemTextW(p.dlg, 1010, L"48,49");
  p.Click(1009);
  Check(WaitFor([&] { return p.Pane(0) == L"H Iを送信しました"; }), "Send reports H Iを送信しました");
  Check(device.Answer(2) == Bytes{0x48, 0x49}, "the next tick writes 48 49 to the port");
  Check(WaitFor([&] { return ItemText(p.dlg, 1000) == L"c ba "; }),
        "the reply \"ab c\" shows newest first as \"c ba \"");
  Shot(L"05_manual_send");

  // A flood from the device: the window keeps answering, and the view ends on its last bytes.
  Bytes flood;
  for (int i = 0; i < 20000; ++i) flood.push_back(static_cast<std::uint8_t>(i % 7 == 6 ? ' ' : 'A' + i % 26));
  flood.insert(flood.end(), {' ', 'x', 'y', 'z'});
  if (!p.Running()) return;
  const double longest = LongestUnansweredMs(p.dlg, [&] { device.Send(flood); });
  Check(longest < 200, "during a flood of 20004 bytes the window answers within 200 ms (" +
                           std::to_string(static_cast<int>(longest)) + " ms at most)");
  const bool newest_first = WaitFor([&] { return ItemText(p.dlg, 1000).rfind(L"zyx ", 0) == 0; });
  Check(newest_first, "the view ends newest first with the flood's last item (" +
                          drv::Utf8(ItemText(p.dlg, 1000)) + ")");
}

// Clicks "..." and waits for the file-open dialog to be filled in; null when none shows.
HWND OpenFileDialog(const Program& p) {
  p.Click(1004);
  HWND open = p.Popup();
  // cmb1, the filter, is filled last
  WaitFor([&] { return open != nullptr && !ItemText(open, 0x470).empty(); });
  return open;
}

// Types a name into the dialog's file name box (cmb13; edt1 in dialogs of the older look) and
// presses Open.
void EnterInFileDialog(HWND open, const std::wstring& name) {
  SetDlgItemTextW(open, GetDlgItem(open, 0x47C) != nullptr ? 0x47C : 0x480, name.c_str());
  PostMessageW(open, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(open, IDOK)));
}

void CheckCommandListAndAutoMode(const Program& p, Device& device) {
  HWND open = OpenFileDialog(p);
  if (!Check(open != nullptr, "... opens the file dialog")) return;
  Check(ItemText(open, 0x470) == L"CMDS Files (*.cmd;*.cmds)",
        "its filter is CMDS Files (*.cmd;*.cmds) (got " + drv::Utf8(ItemText(open, 0x470)) + ")");
  EnterInFileDialog(open, work_dir + L"\\lists");
  std::wstring listed;
  WaitFor([&] {
    HWND list = drv::FindDescendant(open, L"SysListView32");
    listed.clear();
    if (list != nullptr) {
      for (const std::wstring& item : drv::ListViewItems(p.process.hProcess, list)) listed += item + L" ";
    }
    return listed.find(L"auto.cmds") != std::wstring::npos;
  });
  Check(listed.find(L"auto.cmds") != std::wstring::npos && listed.find(L"demo.cmd") != std::wstring::npos &&
            listed.find(L"other.txt") == std::wstring::npos,
        "it lists the .cmd and the .cmds file and not the .txt file (" + drv::Utf8(listed) + ")");
  Shot(L"06_file_dialog");
  EnterInFileDialog(open, L"auto.cmds");
  Check(WaitFor([&] { return p.Pane(0) == L"コマンドリストを読み込みました  行数:2"; }),
        "the list loads with its 2 command lines");
  Check(ItemText(p.dlg, 1019) == L"1", "1019 shows 1");
  Check(lstrcmpiW(ItemText(p.dlg, 1003).c_str(), (work_dir + L"\\lists\\auto.cmds").c_str()) == 0,
        "1003 shows the list's path");

  // The device answers the list's lines, 12 34 and 47 each with its CRC, until they stop.
  std::atomic<bool> lines_as_listed{true};
  std::atomic<int> lines_answered{0};
  std::thread play([&] {
    const Bytes lines[] = {{0x12, 0x34, 0x3E, 0x21}, {0x47, 0x3C, 0x39}};
    for (int i = 0;; ++i) {
      const Bytes& line = lines[i % 2];
      const Bytes got = device.Answer(line.size());
      if (got.empty()) return;
      if (got != line) lines_as_listed = false;
      ++lines_answered;
    }
  });
  p.Click(1006);
  p.Click(1002);
  Check(WaitFor([&] { return p.Checked(1002) && !p.Checked(1001); }), "Auto is selected");
  bool saw_two = false, back_to_one = false;
  WaitFor([&] {
    const std::wstring line = ItemText(p.dlg, 1019);
    if (line == L"2") saw_two = true;
    if (saw_two && line == L"1") back_to_one = true;
    return back_to_one;
  });
  Check(saw_two && back_to_one, "with Loop the line number goes 1, 2, 1");
  const std::wstring pane = p.Pane(0);
  const std::wstring suffix = L"を送信[AUTO]しました";
  Check(pane.size() > suffix.size() && pane.compare(pane.size() - suffix.size(), suffix.size(), suffix) == 0,
        "pane 0 reports the automatic send");
  Shot(L"07_auto_mode");
  p.Click(1001);
  Check(WaitFor([&] { return p.Checked(1001); }), "マニュアル selected");
  play.join();  // ends once no line has come for a while
  Check(lines_answered >= 3 && lines_as_listed,
        "the lines reach the port in turn with their CRC, low byte first (" +
            std::to_string(lines_answered) + " lines)");
  Check(device.pty.ReadExactly(1, 500ms).empty(), "and マニュアル stops them");
}

// The settings of work_dir\\PROGRAM.exe, its logs in the folder `logs`.
void WriteSettings(const std::string& port, int step_ms, const std::wstring& program = L"vororuder",
                   const std::string& logs = "logs") {
  std::ofstream ini(std::filesystem::path(work_dir + L"\\" + program + L".ini"), std::ios::binary);
  // Parity checking off (STOPBIT=0): a pseudo-terminal under Wine keeps it off whatever is
  // asked, which the program would report as a refused line setting.
  ini << "[Com]\r\nPort=" << port << "\r\nSTOPBIT=0\r\n[Main]\r\nStep=" << step_ms
      << "\r\nPath=" << logs << "\r\n";
}

// A log-off while connected, the device sending and records flowing, as the system does it: the
// program allows the session to end and goes on, then at the session's end tears the connection
// down as 終了 does and ends with status 0. logoff.exe logs into logoff_logs, which the run checks
// as it checks the first program's logs: the records of the last moments are still buffered
// when the session ends.
void CheckLogOff(Device& device) {
  WriteSettings(device.pty.SlavePath(), 100, L"logoff", "logoff_logs");
  Program p = Start(L"logoff.exe");
  if (p.dlg == nullptr) return;
  const std::wstring port(device.pty.SlavePath().begin(), device.pty.SlavePath().end());
  p.Command(32771);
  Check(WaitFor([&] { return p.Pane(1) == port; }), "logoff.exe connects");
  SetDlgItemTextW(p.dlg, 1010, L"48,49");
  p.Click(1009);
  Check(device.Answer(2) == Bytes{0x48, 0x49}, "its first transmission is the manual send");
  HWND open = OpenFileDialog(p);
  if (!Check(open != nullptr, "its file dialog opens")) return;
  EnterInFileDialog(open, work_dir + L"\\lists\\auto.cmds");
  Check(WaitFor([&] { return p.Pane(0).rfind(L"コマンドリストを読み込みました", 0) == 0; }),
        "its list loads");

  // The device answers the first lines, then sends a burst ending " xyz" and only reads on,
  // until no line has come for a while.
  Bytes burst;
  for (int i = 0; i < 3000; ++i) burst.push_back(static_cast<std::uint8_t>(i % 5 == 4 ? ' ' : 'a' + i % 26));
  burst.insert(burst.end(), {' ', 'x', 'y', 'z'});
  std::atomic<int> lines_read{0};
  std::thread play([&] {
    const Bytes lines[] = {{0x12, 0x34, 0x3E, 0x21}, {0x47, 0x3C, 0x39}};
    for (int i = 0;; ++i) {
      const Bytes got = device.pty.ReadExactly(lines[i % 2].size(), 3s);
      device.received.insert(device.received.end(), got.begin(), got.end());
      if (got.empty()) return;
      if (i < 4) device.Send(kReply);
      if (i == 4) device.Send(burst);
      ++lines_read;
    }
  });
  p.Click(1006);
  p.Click(1002);
  Check(WaitFor([&] { return ItemText(p.dlg, 1000).rfind(L"zyx ", 0) == 0; }),
        "the program has read the device's burst");

  DWORD_PTR allowed = FALSE;
  const LRESULT answered = SendMessageTimeoutW(p.dlg, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF,
                                               SMTO_ABORTIFHUNG, 5000, &allowed);
  Check(answered != 0 && allowed == TRUE, "WM_QUERYENDSESSION: it allows the session to end");
  const int lines_before = lines_read;
  Check(WaitFor([&] { return lines_read > lines_before + 1; }) && p.Running(),
        "and goes on sending until the session ends");
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(p.dlg, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 10000,
                      &ignored);
  Check(p.WaitForExit() == 0, "WM_ENDSESSION(TRUE, ENDSESSION_LOGOFF) ends it with status 0");
  play.join();
}

// The tick run for the figures: the program at a 10 ms period, in auto mode with Loop over a
// list, for `seconds`, while a device on `port` measures the intervals; then 終了(&Q).
int TickRun(const std::string& port, const std::wstring& list, int seconds) {
  WriteSettings(port, 10);
  Program p = Start(L"vororuder.exe");
  if (p.dlg == nullptr) return 100;
  std::printf("start-up: %.0f ms from CreateProcess to the panes' first texts\n", p.startup_ms);
  p.Command(32771);
  Check(WaitFor([&] { return p.Pane(1) == std::wstring(port.begin(), port.end()); }), "connected");
  HWND open = OpenFileDialog(p);
  if (!Check(open != nullptr, "the file dialog opens")) return 100;
  EnterInFileDialog(open, list);
  Check(WaitFor([&] { return p.Pane(0).rfind(L"コマンドリストを読み込みました", 0) == 0; }), "the list loads");
  p.Click(1002);
  Sleep(static_cast<DWORD>(seconds) * 1000);
  std::printf("last interval shown: %s ms\n", drv::Utf8(ItemText(p.dlg, 1007)).c_str());
  p.Command(32773);
  Check(p.WaitForExit() == 0, "exit status 0");
  return drv::Failures();
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc == 6 && std::wstring(argv[1]) == L"--tick-run") {
    work_dir = argv[2];
    const std::wstring port = argv[3];
    return TickRun(std::string(port.begin(), port.end()), argv[4], _wtoi(argv[5]));
  }
  if (argc != 4) {
    std::fprintf(stderr,
                 "usage: window_driver WORKDIR SHOTDIR DEVICE_RECORD\n"
                 "       window_driver --tick-run WORKDIR PORT LIST SECONDS\n");
    return 100;
  }
  work_dir = argv[1];
  shot_dir = argv[2];
  Device device;
  if (!Check(!device.pty.SlavePath().empty(), "the relay gives the device a COM port")) return 100;
  WriteSettings(device.pty.SlavePath(), 100);

  Program p = Start(L"vororuder.exe");
  if (p.dlg == nullptr) return 100;
  std::printf("start-up: %.0f ms from CreateProcess to the panes' first texts\n", p.startup_ms);
  CheckStartState(p);
  drv::CheckResources(work_dir + L"\\vororuder.exe");
  Shot(L"01_start");
  CheckAboutBox(p);
  CheckEnterAndEscape(p);

  // The steps that follow talk to the program, and the device would wait for it: a program that
  // has gone ends the run instead.
  if (p.Running()) {
    p.Click(1002);
    AnswerMessageBox(p, L"vororuder", L"コマンドファイルが読み込まれていません", true, L"03_no_list");
    Check(WaitFor([&] { return p.Checked(1001) && !p.Checked(1002); }), "the mode goes back to マニュアル");
  }
  if (p.Running()) CheckConnectAndManualSend(p, device);
  if (p.Running()) CheckCommandListAndAutoMode(p, device);
  if (Check(p.Running(), "the program runs until it is told to end")) {
    p.Command(32773);
    Check(p.WaitForExit() == 0, "終了(&Q) while connected ends the program with status 0");
  }

  Program q = Start(L"noport.exe");
  if (q.dlg != nullptr) {
    q.Command(32771);
    // Then the system's own words for the error, in the system's language.
    AnswerMessageBox(q, L"noport",
                     L"シリアルポートを開くことが出来ませんでした\nError code: 2\n\\\\.\\COM9: ", false,
                     L"08_missing_port", Text::Beginning);
    Check(q.Pane(1) == L"未接続", "a refused connection leaves pane 1 on 未接続");
    // What Alt+F4, the close box and the system menu's Close all send.
    PostMessageW(q.dlg, WM_SYSCOMMAND, SC_CLOSE, 0);
    Check(q.WaitForExit() == 0, "Alt+F4 ends the program with status 0");
  }
  Program big = Start(L"bigini.exe");
  if (big.dlg != nullptr) {
    Check(big.Pane(0).starts_with(
              L"設定ファイルが最大サイズ(1048576 Byte)を超えています．既定値を使用します．"),
          "a settings file over its largest size is told in pane 0");
    PostMessageW(big.dlg, WM_SYSCOMMAND, SC_CLOSE, 0);
    Check(big.WaitForExit() == 0, "it ends with status 0");
  }
  drv::CheckCommandLine(work_dir);
  WriteBytes(std::wstring(argv[3]) + L".rx", device.received);
  WriteBytes(std::wstring(argv[3]) + L".tx", device.sent);
  Device logoff_device;
  if (Check(!logoff_device.pty.SlavePath().empty(), "the relay gives logoff.exe's device a port")) {
    CheckLogOff(logoff_device);
  }
  WriteBytes(std::wstring(argv[3]) + L"-logoff.rx", logoff_device.received);
  WriteBytes(std::wstring(argv[3]) + L"-logoff.tx", logoff_device.sent);
  std::printf("%d failed checks\n", drv::Failures());
  return drv::Failures();
}
