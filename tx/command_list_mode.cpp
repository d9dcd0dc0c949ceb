#include "app/dlg_core.h"
#include "app/text.h"
#include "platform/file_system.h"
#include "tx/command_list.h"

namespace vor {

namespace {

std::u16string RefusalText(const CommandListLoad& load, const std::string& path) {
  if (load.outcome == CommandListOutcome::kReadFailed) {
    return FormatText("コマンドファイルを読み込めませんでした．%s\n%s", path.c_str(),
                      FileErrorText(load.error).c_str());
  }
  return FormatText("%zu行目: 最大コマンドByte数を超えました．コマンドByte数を減らしてください.",
                    load.line);
}

// The file is read whole into a list of its own before it replaces the current one, so a tick
// sees either the old list or the new one; a file that cannot be read leaves everything as it was.
void LoadChosenFile(DlgCore& dlg, const std::string& path) {
  CommandListLoad load = LoadCommandList(path);
  if (load.outcome != CommandListOutcome::kLoaded &&
      load.outcome != CommandListOutcome::kTruncated) {
    dlg.m_view.ShowMessageBox(RefusalText(load, path), MessageIcon::None);
    return;
  }
  const std::u16string file = FromUtf8(path);
  std::uint32_t count = 0;
  std::uint32_t index = 0;
  {
    std::lock_guard<std::mutex> hold(dlg.m_lock);
    dlg.m_byCmdList.swap(load.list.rows);
    dlg.m_byCmdLen.swap(load.list.lengths);
    dlg.m_nCmdCount = count = load.list.count;
    dlg.m_nCmdIndex = index = 0;
    dlg.m_bAutoMode = 0;
    dlg.m_strCmdFile = file;
  }
  dlg.m_view.SetControlText(kIdCmdLine, FormatText("%ld", static_cast<long>(index) + 1));
  dlg.m_view.SetPaneText(
      0, FormatText("コマンドリストを読み込みました  行数:%d", static_cast<int>(count)));
  dlg.m_view.SetControlText(kIdCmdFile, file);
  if (load.outcome == CommandListOutcome::kTruncated) {
    dlg.m_view.ShowMessageBox(
        FormatText("最大読込み可能行数を超えました．< %ld", static_cast<long>(kMaxCmdLines)),
        MessageIcon::None);
  }
}

}  // namespace

void DlgCore::OnBrowseCmdFile() {
  const std::optional<std::string> path = m_view.ChooseCommandFile();
  if (path) LoadChosenFile(*this, *path);
  m_view.UpdateData(false);
}

void DlgCore::OnManualMode() {
  std::lock_guard<std::mutex> hold(m_lock);
  m_nMode = 0;
  m_bAutoMode = 0;
}

// Auto mode needs a chosen file, not a non-empty list: an empty list simply sends nothing.
void DlgCore::OnAutoMode() {
  bool have_file = false;
  {
    std::lock_guard<std::mutex> hold(m_lock);
    have_file = !m_strCmdFile.empty();
    m_nMode = have_file ? 1 : 0;
    m_bAutoMode = have_file ? 1 : 0;
  }
  if (!have_file) {
    m_view.ShowMessageBox(u"コマンドファイルが読み込まれていません", MessageIcon::Warning);
  }
  m_view.UpdateData(false);
}

}  // namespace vor
