/*
 * Drives a DlgCore through its browse, auto and manual handlers and checks what they leave in the
 * shared values, the command list and the fake view. Window joins the core to a view that probes
 * the shared lock; Browse queues a path and runs the handler, and List reads back the result. Two
 * tables feed the main tests: files that load replace the list and reset position and auto mode,
 * while refused or cancelled ones leave the earlier state in place. Another test copies the list
 * from a second thread during a load, and the last three switch between auto and manual.
 */
#include "tx/command_list.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/dlg_core.h"
#include "app/text.h"
#include "platform/file_system.h"
#include "support/dlg_state.h"
#include "support/os_expectations.h"
#include "support/utf8_folder.h"
#include "support/temp_folder.h"
#include "support/fake_view.h"

namespace vor {
namespace {

using Command = std::vector<std::uint8_t>;

// A view that also notes every call made while the window's lock is held.
class LockCheckingView : public test::FakeView {
 public:
  void SetPaneText(int pane, std::u16string text) override {
    Check();
    FakeView::SetPaneText(pane, std::move(text));
  }
  void SetControlText(int control_id, std::u16string text) override {
    Check();
    FakeView::SetControlText(control_id, std::move(text));
  }
  void ShowMessageBox(const std::u16string& text, MessageIcon icon) override {
    Check();
    FakeView::ShowMessageBox(text, icon);
  }
  void UpdateData(bool save_and_validate) override {
    Check();
    FakeView::UpdateData(save_and_validate);
  }
  std::optional<std::string> ChooseCommandFile() override {
    Check();
    return FakeView::ChooseCommandFile();
  }

  DlgCore* dlg = nullptr;  // nothing: no check
  int calls_under_lock = 0;

 private:
  // Probes from a second thread, because try_lock by the thread that already holds a mutex is
  // undefined for std::mutex and succeeds for a recursive one. The join comes before free is read,
  // so the flag needs no synchronisation of its own. A lock held by an unrelated thread counts as
  // well, so dlg has to be null where another thread uses the shared state.
  void Check() {
    if (dlg == nullptr) return;
    bool free = false;
    std::thread([&] {
      if (dlg->m_shared.m_lock.try_lock()) {
        free = true;
        dlg->m_shared.m_lock.unlock();
      }
    }).join();
    if (!free) ++calls_under_lock;
  }
};

struct Window {
  Window() {
    // Set before SetStartValues, so that view calls made there are probed too; while DlgCore is
    // being constructed the pointer is still null and nothing is counted.
    view.dlg = &dlg;
    dlg.SetStartValues();
  }
  ~Window() { EXPECT_EQ(view.calls_under_lock, 0); }

  // Chooses path in the file dialog (nothing: cancels it) and loads it.
  void Browse(std::optional<std::string> path) {
    view.SetNextChoice(std::move(path));
    dlg.OnBrowseCmdFile();
  }
  // Cuts each row to its stored length, so bytes behind it do not affect a comparison. A row of
  // length 0 becomes an empty Command and still counts as an entry.
  std::vector<Command> List() {
    const CommandList shared = dlg.m_shared.ListCopy();
    std::vector<Command> list;
    for (std::uint32_t i = 0; i < shared.count; ++i) {
      list.emplace_back(shared.rows[i].begin(), shared.rows[i].begin() + shared.lengths[i]);
    }
    return list;
  }

  // Must stay declared before dlg, which is built with a reference to it: members are constructed
  // in this order and destroyed in reverse, so the view outlives the core.
  LockCheckingView view;
  DlgCore dlg{view};
};

std::string WriteFile(const test::TempFolder& folder, const std::string& name,
                      const std::string& bytes) {
  const std::string path = folder.path() + "/" + name;
  // Binary mode keeps "\n" and "\r\n" as written on Windows too. The temporary stream closes at
  // the end of this statement, so the file is complete before its path is returned.
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

// n command lines, line i holding the two bytes of i.
std::string NumberedLines(int n) {
  std::string text;
  char line[16];
  for (int i = 0; i < n; ++i) {
    std::snprintf(line, sizeof line, "%02X,%02X\n", i >> 8, i & 0xFF);
    text += line;
  }
  return text;
}

// The list expected from NumberedLines(n). The second cast keeps the low eight bits: 300 is 0x012C
// and gives {0x01, 0x2C}.
std::vector<Command> NumberedCommands(int n) {
  std::vector<Command> commands;
  for (int i = 0; i < n; ++i) {
    commands.push_back({static_cast<std::uint8_t>(i >> 8), static_cast<std::uint8_t>(i)});
  }
  return commands;
}

// n must be at least 1, since the first item is written in any case. 255 items take 3 * 255 - 1 =
// 764 characters, far below the longest line, so the item limit is met on its own.
std::string Items(int n) {
  std::string text = "01";
  for (int i = 1; i < n; ++i) text += ",01";
  return text;
}

// The longest line a command list may hold, without its line end.
constexpr std::size_t kLongest = 16384;

// Goes with a load that succeeds: the first 2000 commands are kept and the box is shown in
// addition.
const std::u16string kTooManyLines = u"最大読込み可能行数を超えました．< 2000";

// commands is the whole list after the load. An empty inner vector is a line that gave a command
// of no bytes, whereas a comment line has no entry at all.
struct LoadCase {
  const char* name;
  std::string bytes;
  std::vector<Command> commands;
  bool too_many_lines;
};

// Rules the cases pin down: '#' or ';' makes a comment only as the first character, so " #x" is a
// command and gives {00}. An empty item ends the line: "12,,34" gives {12} and ",12" gives {}.
// Blanks around an item are ignored, text that is no hex number gives 00, and "7\xE9" gives 07
// from its leading digit. Comments do not count towards the 2000 commands, but empty lines do.
const LoadCase kLoadCases[] = {
    {"the five-line example", "# test\n12,34\n\n;note\n0A, 1B ,zz\n",
     {{0x12, 0x34}, {}, {0x0A, 0x1B, 0x00}}, false},
    {"empty file", "", {}, false},
    {"comment lines only", "#a\n;b\n#\n;", {}, false},
    {"empty lines are commands of no bytes", "\n\n", {{}, {}}, false},
    {"single lines", " #x\n12,,34\n12,34,\n,12\n12,34 ;note\n",
     {{0x00}, {0x12}, {0x12, 0x34}, {}, {0x12, 0x34}}, false},
    {"CR LF line ends", "# c\r\n12,34\r\n\r\n;d\r\n56\r\n", {{0x12, 0x34}, {}, {0x56}}, false},
    {"no final line end", "12\n34", {{0x12}, {0x34}}, false},
    {"bytes 80-FF are characters of their own", "12,\xB5,7\xE9,\xFF\n\x80\n#\xFF\n",
     {{0x12, 0x00, 0x07, 0x00}, {0x00}}, false},
    {"255 items", Items(255) + "\n", {Command(255, 0x01)}, false},
    {"lines of the longest length, also before CR LF and at the end",
     std::string(kLongest, '0') + "\n;" + std::string(kLongest - 1, 'x') + "\r\n" +
         std::string(kLongest - 2, '0') + ",1\r\n" + std::string(kLongest, ','),
     {{0x00}, {0x00, 0x01}, {}}, false},
    {"2000 command lines", NumberedLines(2000), NumberedCommands(2000), false},
    {"2000 command lines and a comment", NumberedLines(2000) + "# end", NumberedCommands(2000),
     false},
    {"2001 command lines", NumberedLines(2001), NumberedCommands(2000), true},
    {"2000 command lines and an empty one", NumberedLines(2000) + "\n", NumberedCommands(2000),
     true},
    {"2500 command lines", NumberedLines(2500), NumberedCommands(2000), true},
};

TEST(CommandList, LoadsEachFileAsANewList) {
  for (const LoadCase& c : kLoadCases) {
    SCOPED_TRACE(c.name);
    test::TempFolder folder;
    const std::string path = WriteFile(folder, "list.cmd", c.bytes);
    // A new window for each case, so the message and UpdateData counts below start from nothing.
    // Auto mode and position 7 are set first, because the checks for 0 would otherwise hold
    // without any reset.
    Window w;
    // Auto transmission running from another list.
    test::PutList(w.dlg, {}, u"other.cmd");
    w.dlg.m_shared.SetAutoMode();
    w.dlg.m_shared.SetListPosition(7);
    w.Browse(path);

    EXPECT_EQ(w.List(), c.commands);
    EXPECT_EQ(w.dlg.m_shared.Values().cmd_index, 0u);
    EXPECT_EQ(w.dlg.m_shared.Values().auto_mode, 0);
    EXPECT_EQ(w.dlg.m_shared.Values().mode, 1);
    EXPECT_EQ(w.dlg.m_shared.Values().cmd_file, FromUtf8(path));
    EXPECT_EQ(w.view.Control(IDC_CMD_FILE), FromUtf8(path));
    EXPECT_EQ(w.view.Control(IDC_CMD_LINE), u"1");
    EXPECT_EQ(w.view.Pane(0), FormatText("コマンドリストを読み込みました  行数:%zu",
                                         c.commands.size()));
    const std::vector<test::ShownMessage> messages = w.view.Messages();
    // ASSERT, not EXPECT, because messages[0] is read below and must exist.
    ASSERT_EQ(messages.size(), c.too_many_lines ? 1u : 0u);
    if (c.too_many_lines) {
      EXPECT_EQ(messages[0].text, kTooManyLines);
      EXPECT_EQ(messages[0].icon, MessageIcon::None);
    }
    EXPECT_EQ(w.view.UpdateDataCalls(false), 1);
    EXPECT_EQ(w.view.UpdateDataCalls(true), 0);
  }
}

// Both members are plain function pointers, so the lambdas in the table cannot capture; whatever
// they need comes in as the argument. message receives an empty string when the dialog was
// cancelled.
struct RefusalCase {
  const char* name;
  // The path chosen in the dialog (nothing: cancelled), made in the folder.
  std::optional<std::string> (*choose)(const test::TempFolder& folder);
  // The message shown for the chosen path, or nothing.
  std::optional<std::u16string> (*message)(const std::string& path);
};

std::optional<std::u16string> NoMessage(const std::string&) { return std::nullopt; }

// The error code is a template parameter so that each instantiation has the plain signature
// RefusalCase::message takes. The line numbers of the next two templates are passed the same way.
template <int kError>
std::optional<std::u16string> CannotRead(const std::string& path) {
  return FormatText("コマンドファイルを読み込めませんでした．%s\n%s", path.c_str(),
                    FileErrorText(kError).c_str());
}

template <std::size_t kLine>
std::optional<std::u16string> TooManyItems(const std::string&) {
  return FormatText("%zu行目: 最大コマンドByte数を超えました．コマンドByte数を減らしてください.",
                    kLine);
}

template <std::size_t kLine>
std::optional<std::u16string> LineTooLong(const std::string&) {
  return FormatText("%zu行目: 最大文字数(16384)を超えました．行を短くしてください.", kLine);
}

// The limit is 2000 lines of 16384 characters, each with a CR LF: 2000 * 16386 = 32772000 bytes.
std::optional<std::u16string> FileTooLarge(const std::string& path) {
  return FormatText(
      "最大ファイルサイズ(32772000 Byte)を超えました．コマンドファイルを小さくしてください.\n%s",
      path.c_str());
}

// A file of the given size that takes no room on the disk.
std::string SparseFile(const test::TempFolder& f, const std::string& head, std::uintmax_t size) {
  const std::string path = WriteFile(f, "huge.cmd", head);
  std::filesystem::resize_file(path, size);
  return path;
}

const RefusalCase kRefusalCases[] = {
    {"dialog cancelled", [](const test::TempFolder&) -> std::optional<std::string> { return {}; },
     NoMessage},
    {"file that does not exist",
     [](const test::TempFolder& f) -> std::optional<std::string> {
       return f.path() + "/missing.cmd";
     },
     CannotRead<test::kErrorNoSuchFile>},
    {"a directory",
     [](const test::TempFolder& f) -> std::optional<std::string> {
       std::filesystem::create_directory(f.path() + "/folder.cmd");
       return f.path() + "/folder.cmd";
     },
     CannotRead<kErrorNotRegularFile>},
#ifndef _WIN32
    {"a FIFO nobody writes to",
     [](const test::TempFolder& f) -> std::optional<std::string> {
       // A plain blocking open of a FIFO for reading waits for a writer, so a loader that opened
       // it that way would hang here instead of reporting an error.
       const std::string path = f.path() + "/fifo.cmd";
       EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
       return path;
     },
     CannotRead<kErrorNotRegularFile>},
    {"a read that fails", [](const test::TempFolder&) -> std::optional<std::string> {
       // Address 0 is never mapped: reading this regular file fails at once.
       return "/proc/self/mem";
     },
     CannotRead<EIO>},
#endif
    {"256 items on line 4",
     [](const test::TempFolder& f) -> std::optional<std::string> {
       return WriteFile(f, "long.cmd", "# head\n12\n\n" + Items(256) + "\n34\n");
     },
     TooManyItems<4>},
    {"300 items on the last line, CR LF",
     [](const test::TempFolder& f) -> std::optional<std::string> {
       return WriteFile(f, "long.cmd", "#a\r\n;b\r\n" + Items(300));
     },
     TooManyItems<3>},
    {"a line one character too long, also a comment",
     [](const test::TempFolder& f) -> std::optional<std::string> {
       // '#' and 16384 zeros make 16385 characters: comments are held to the same limit as
       // commands.
       return WriteFile(f, "long.cmd", "12\n#" + std::string(kLongest, '0') + "\n34\n");
     },
     LineTooLong<2>},
    {"one character too long before CR LF",
     [](const test::TempFolder& f) -> std::optional<std::string> {
       // The CR is not counted: 16384 characters before CR LF still load, and this line has one
       // more.
       return WriteFile(f, "long.cmd", std::string(kLongest + 1, '1') + "\r\n");
     },
     LineTooLong<1>},
    {"a long last line without a line end",
     [](const test::TempFolder& f) -> std::optional<std::string> {
       return WriteFile(f, "long.cmd", "\n#\n" + std::string(kLongest + 1, ','));
     },
     LineTooLong<3>},
    {"a line of a million characters",
     [](const test::TempFolder& f) -> std::optional<std::string> {
       return WriteFile(f, "long.cmd", std::string(1000000, '7') + "\n");
     },
     LineTooLong<1>},
    {"one byte larger than 2000 of the longest lines",
     [](const test::TempFolder& f) -> std::optional<std::string> {
       // The bytes after "12\n" are zeros without a line end and would be too long as a line.
       // Getting the size message shows that the size is judged before the lines.
       return SparseFile(f, "12\n", 2000 * (kLongest + 2) + 1);
     },
     FileTooLarge},
};

TEST(CommandList, RefusedOrCancelledLoadLeavesEverythingAsItWas) {
  for (const RefusalCase& c : kRefusalCases) {
    SCOPED_TRACE(c.name);
    test::TempFolder folder;
    const std::string previous = WriteFile(folder, "previous.cmd", "12,34\n56\n");
    Window w;
    w.Browse(previous);
    w.dlg.m_shared.SetAutoMode();
    w.dlg.m_shared.SetListPosition(1);
    const std::optional<std::string> chosen = c.choose(folder);
    // Taken just before the second Browse, which adds exactly one UpdateData(false) even when the
    // load is refused or cancelled.
    const int updates = w.view.UpdateDataCalls(false);
    w.Browse(chosen);

    EXPECT_EQ(w.List(), (std::vector<Command>{{0x12, 0x34}, {0x56}}));
    EXPECT_EQ(w.dlg.m_shared.Values().cmd_index, 1u);
    EXPECT_EQ(w.dlg.m_shared.Values().auto_mode, 1);
    EXPECT_EQ(w.dlg.m_shared.Values().mode, 1);
    EXPECT_EQ(w.dlg.m_shared.Values().cmd_file, FromUtf8(previous));
    // Compares the history and not just the last text, so rewriting the control with the same path
    // would fail too.
    EXPECT_EQ(w.view.ControlHistory(IDC_CMD_FILE), std::vector<std::u16string>{FromUtf8(previous)});
    EXPECT_EQ(w.view.ControlHistory(IDC_CMD_LINE).size(), 1u);
    EXPECT_EQ(w.view.PaneHistory(0).size(), 1u);
    EXPECT_EQ(w.view.UpdateDataCalls(false), updates + 1);

    const std::optional<std::u16string> expected = c.message(chosen.value_or(""));
    const std::vector<test::ShownMessage> messages = w.view.Messages();
    ASSERT_EQ(messages.size(), expected ? 1u : 0u);
    if (expected) {
      EXPECT_EQ(messages[0].text, *expected);
      EXPECT_EQ(messages[0].icon, MessageIcon::None);
    }
  }
}

// The dialog gives a UTF-8 path; Windows opens it through its wide-character calls.
TEST(CommandList, IsReadFromAFolderWithJapaneseCharactersAndASpace) {
  test::TempFolder folder;
  const std::string dir = folder.path() + "/コマンド 1";
  // The UTF-8 helpers replace WriteFile here, since a narrow path given to std::ofstream on
  // Windows is read in the active code page.
  ASSERT_TRUE(test::CreateFolderUtf8(dir));
  ASSERT_TRUE(test::WriteFileUtf8(dir + "/一覧.cmd", "12,34\n56\n"));
  Window w;
  w.Browse(dir + "/一覧.cmd");
  EXPECT_EQ(w.List(), (std::vector<Command>{{0x12, 0x34}, {0x56}}));
  EXPECT_TRUE(w.view.Messages().empty());
}

TEST(CommandList, TickNeverSeesAPartlyReadList) {
  test::TempFolder folder;
  Window w;
  w.Browse(WriteFile(folder, "old.cmd", "12,34\n56\n"));
  const std::string big = WriteFile(folder, "big.cmd", NumberedLines(2000));
  w.view.dlg = nullptr;  // the lock is held by the tick below, not by the handler
  std::atomic<bool> loaded{false};
  std::atomic<int> torn{0};
  std::thread tick([&] {
    // What a tick would look at, under the same lock.
    for (bool last = false; !last;) {
      // Read before the copy: once it is true the load has finished, so the last round is certain
      // to look at the final list.
      last = loaded.load();
      const CommandList list = w.dlg.m_shared.ListCopy();
      const auto& rows = list.rows;
      const auto& lens = list.lengths;
      const bool old_list = list.count == 2 && lens[0] == 2 && rows[0][0] == 0x12 &&
                            rows[0][1] == 0x34 && lens[1] == 1 && rows[1][0] == 0x56;
      // The last row holds 1999, which is 0x07CF. Checking the count with the first and last rows
      // catches a new count over old rows and a list filled only in part.
      const bool new_list = list.count == 2000 && lens[0] == 2 && rows[0][1] == 0x00 &&
                            lens[1999] == 2 && rows[1999][0] == 0x07 && rows[1999][1] == 0xCF;
      if (!old_list && !new_list) ++torn;
    }
  });
  w.Browse(big);
  loaded = true;
  // The thread uses w, loaded and torn by reference, so it must end before they are read for the
  // result or destroyed.
  tick.join();
  EXPECT_EQ(torn.load(), 0);
  EXPECT_EQ(w.List(), NumberedCommands(2000));
}

TEST(CommandListMode, AutoWithoutAChosenFileWarnsAndStaysManual) {
  Window w;
  w.dlg.m_shared.StoreBoundMode(1);  // the radio as the operator clicked it
  w.dlg.OnAutoMode();
  EXPECT_EQ(w.dlg.m_shared.Values().mode, 0);
  EXPECT_EQ(w.dlg.m_shared.Values().auto_mode, 0);
  // The reset of mode to 0 comes with one push of the values to the controls.
  EXPECT_EQ(w.view.UpdateDataCalls(false), 1);
  const std::vector<test::ShownMessage> messages = w.view.Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, u"コマンドファイルが読み込まれていません");
  EXPECT_EQ(messages[0].icon, MessageIcon::Warning);
}

TEST(CommandListMode, AutoAfterALoadResumesAtTheSameLineEvenWithAnEmptyList) {
  for (const char* bytes : {"12\n34\n56\n", "# comments only\n"}) {
    SCOPED_TRACE(bytes);
    test::TempFolder folder;
    Window w;
    w.Browse(WriteFile(folder, "list.cmd", bytes));
    // Position 2 is the third of three commands, but lies beyond the end of the empty list. It is
    // kept in both cases: starting auto mode depends on a file having been loaded, not on the
    // number of commands.
    w.dlg.m_shared.SetListPosition(2);
    const int updates = w.view.UpdateDataCalls(false);
    w.dlg.OnAutoMode();
    EXPECT_EQ(w.dlg.m_shared.Values().mode, 1);
    EXPECT_EQ(w.dlg.m_shared.Values().auto_mode, 1);
    EXPECT_EQ(w.dlg.m_shared.Values().cmd_index, 2u);
    EXPECT_EQ(w.view.UpdateDataCalls(false), updates + 1);
    EXPECT_TRUE(w.view.Messages().empty());
  }
}

TEST(CommandListMode, ManualSwitchesAutoOffAndNothingElse) {
  test::TempFolder folder;
  Window w;
  w.Browse(WriteFile(folder, "list.cmd", "12\n34\n56\n"));
  w.dlg.OnAutoMode();
  w.dlg.m_shared.SetListPosition(2);
  // Taken after OnAutoMode, whose own update would otherwise be counted; OnManualMode adds none.
  const int updates = w.view.UpdateDataCalls(false);
  w.dlg.OnManualMode();
  EXPECT_EQ(w.dlg.m_shared.Values().mode, 0);
  EXPECT_EQ(w.dlg.m_shared.Values().auto_mode, 0);
  EXPECT_EQ(w.dlg.m_shared.Values().cmd_index, 2u);
  EXPECT_EQ(w.List().size(), 3u);
  EXPECT_EQ(w.view.UpdateDataCalls(false), updates);
  EXPECT_TRUE(w.view.Messages().empty());
}

}  // namespace
}  // namespace vor
