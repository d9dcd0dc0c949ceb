// Running out of memory while reading a file the operator chose is a message, never the end of
// the program, and changes nothing.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "alloc/failing_new.h"
#include "app/dlg_core.h"
#include "app/settings.h"
#include "app/text.h"
#include "support/fake_view.h"
#include "support/temp_folder.h"

namespace vor {
namespace {

// The temporary stream is destroyed at the end of its statement, so the file is flushed and closed
// before its path is returned.
std::string WriteFile(const test::TempFolder& folder, const std::string& name,
                      const std::string& bytes) {
  const std::string path = folder.path() + "/" + name;
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

TEST(OutOfMemory, CommandListLoadShowsAMessageAndKeepsTheList) {
  test::TempFolder folder;
  test::FakeView view;
  DlgCore dlg(view);
  dlg.SetStartValues();
  const std::string previous = WriteFile(folder, "previous.cmd", "12,34\n");
  view.SetNextChoice(previous);
  dlg.OnBrowseCmdFile();
  // Set after the first load, so the check for 1 below shows whether the failed load touched the
  // mode.
  dlg.m_shared.SetAutoMode();

  // Two lines against the one in previous.cmd: a list taken over would give a cmd_count of 2.
  view.SetNextChoice(WriteFile(folder, "next.cmd", "56\n78\n"));
  {
    // The list of 2000 rows is the one large allocation of a load.
    test::FailingLargeAllocations fail(100000);
    dlg.OnBrowseCmdFile();
    EXPECT_GT(test::FailingLargeAllocations::Refused(), 0);
  }
  // The refusals ended with the block above, so copying the list here can allocate as usual.
  const SharedValues values = dlg.m_shared.Values();
  EXPECT_EQ(values.cmd_count, 1u);
  const CommandList list = dlg.m_shared.ListCopy();
  EXPECT_EQ(list.lengths[0], 2);
  EXPECT_EQ(list.rows[0][1], 0x34);
  EXPECT_EQ(values.auto_mode, 1);
  EXPECT_EQ(values.cmd_file, FromUtf8(previous));
  EXPECT_EQ(view.PaneHistory(0).size(), 1u);
  ASSERT_EQ(view.Messages().size(), 1u);
  EXPECT_EQ(view.Messages()[0].text,
            u"メモリが不足しています．コマンドファイルを読み込めませんでした．");
  EXPECT_EQ(view.UpdateDataCalls(false), 2);
}

TEST(OutOfMemory, SettingsFileGivesTheDefaultsAndANotice) {
  test::TempFolder folder;
  // The 500000 semicolons take the file past the 100000 bytes refused below; Port=COM3 stands
  // ahead of them, so a partly used file would show.
  const std::string ini = WriteFile(folder, "vororuder.ini",
                                    "[Com]\nPort=COM3\n" + std::string(500000, ';') + "\n");
  SettingsFile file;
  {
    test::FailingLargeAllocations fail(100000);
    file = LoadSettingsFile(ini);
    EXPECT_GT(test::FailingLargeAllocations::Refused(), 0);
  }
  EXPECT_EQ(SettingsNotice(file), u"メモリが不足しています．設定ファイルを読み込めませんでした．既定値を使用します．");
  EXPECT_EQ(SettingsFileError(file),
            FromUtf8("メモリが不足しています．設定ファイルを読み込めませんでした．" + ini));
  // COM1, not the file's COM3: the defaults stand whole.
  EXPECT_EQ(file.values.port, u"COM1");
  EXPECT_EQ(file.values.cmd, u"12,34,56,78,90");
}

}  // namespace
}  // namespace vor
