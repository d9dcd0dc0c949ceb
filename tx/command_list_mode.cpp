#include <new>

#include "app/dlg_core.h"
#include "app/text.h"
#include "platform/file_system.h"
#include "tx/command_list.h"

namespace vor {

namespace {

std::u16string RefusalText(const CommandListLoad& load, const std::string& path) {
  switch (load.outcome) {
    case CommandListOutcome::kReadFailed:
      return FormatText("コマンドファイルを読み込めませんでした．%s\n%s", path.c_str(),
                        FileErrorText(load.error).c_str());
    case CommandListOutcome::kFileTooLarge:
      return FormatText("最大ファイルサイズ(%llu Byte)を超えました．コマンドファイルを小さくしてください.\n%s",
                        static_cast<unsigned long long>(kMaxCmdFileBytes), path.c_str());
    case CommandListOutcome::kLineTooLong:
      return FormatText("%zu行目: 最大文字数(%zu)を超えました．行を短くしてください.", load.line,
                        kMaxCmdLineChars);
    default:
      return FormatText(
          "%zu行目: 最大コマンドByte数を超えました．コマンドByte数を減らしてください.", load.line);
  }
}

// The file is read whole into a list of its own before it replaces the current one, so a tick
// sees either the old list or the new one; a file that cannot be read leaves everything as it was.
// Every text is made before anything changes, so running out of memory changes nothing either.
void LoadChosenFile(DlgCore& dlg, const std::string& path) {
  CommandListLoad load = LoadCommandList(path);
  if (load.outcome != CommandListOutcome::kLoaded &&
      load.outcome != CommandListOutcome::kTruncated) {
    dlg.m_view.ShowMessageBox(RefusalText(load, path), MessageIcon::None);
    return;
  }
  const std::u16string file = FromUtf8(path);
  std::u16string member_file = file;
  const std::u16string line_text = FormatText("%ld", 1L);
  const std::u16string loaded_text = FormatText("コマンドリストを読み込みました  行数:%d",
                                                static_cast<int>(load.list.count));
  const std::u16string truncated_text =
      load.outcome == CommandListOutcome::kTruncated
          ? FormatText("最大読込み可能行数を超えました．< %ld", static_cast<long>(kMaxCmdLines))
          : std::u16string();
  {
    PiLock texts(dlg.m_shared.m_listTextsLock);
    dlg.m_shared.ReplaceList(load.list, member_file);
    dlg.m_view.SetControlText(IDC_CMD_LINE, line_text);
    dlg.m_view.SetPaneText(0, loaded_text);
  }
  dlg.m_view.SetControlText(IDC_CMD_FILE, file);
  if (!truncated_text.empty()) dlg.m_view.ShowMessageBox(truncated_text, MessageIcon::None);
}

}  // namespace

void DlgCore::OnBrowseCmdFile() {
  const std::optional<std::string> path = m_view.ChooseCommandFile();
  if (path) {
    try {
      LoadChosenFile(*this, *path);
    } catch (const std::bad_alloc&) {
      m_view.ShowMessageBox(u"メモリが不足しています．コマンドファイルを読み込めませんでした．",
                            MessageIcon::None);
    }
  }
  m_view.UpdateData(false);
}

void DlgCore::OnManualMode() { m_shared.SetManualMode(); }

// Auto mode needs a chosen file, not a non-empty list: an empty list simply sends nothing.
void DlgCore::OnAutoMode() {
  if (!m_shared.SetAutoMode()) {
    m_view.ShowMessageBox(u"コマンドファイルが読み込まれていません", MessageIcon::Warning);
  }
  m_view.UpdateData(false);
}

}  // namespace vor
