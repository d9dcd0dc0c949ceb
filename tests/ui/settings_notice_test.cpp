// A settings file that the program could not take is told in the message pane once the window
// is up, in place of the start text; the settings are then the defaults.
#include <optional>
#include <string>

#include <QProcess>

#include "app/text.h"
#include "program_copy.h"
#include "window_fixture.h"

namespace vor::test {
namespace {

// The two pane texts of the program started beside `settings` (nothing: no settings file).
QStringList PanesAtStart(const std::optional<std::string>& settings, std::string* ini_path) {
  ProgramCopy program("driver_run");
  if (settings) program.WriteSettings(*settings);
  *ini_path = program.SettingsPath();
  QProcess process;
  program.Start(process, QStringLiteral("panes"));
  EXPECT_TRUE(process.waitForFinished(60000));
  EXPECT_EQ(process.exitCode(), 0);
  return QString::fromUtf8(process.readAllStandardOutput()).split(u'\n');
}

TEST(SettingsNoticeTest, PaneZeroTellsWhyTheDefaultsAreUsed) {
  std::string ini;
  const QStringList readable = PanesAtStart("[Com]\nPort=COM2\n", &ini);
  EXPECT_EQ(readable.value(0), QStringLiteral("COMに接続してください"));
  EXPECT_EQ(readable.value(1), QStringLiteral("未接続"));

  const QStringList missing = PanesAtStart(std::nullopt, &ini);
  EXPECT_EQ(missing.value(0), QStringLiteral("COMに接続してください"));

  const QStringList too_large = PanesAtStart(std::string((1 << 20) + 1, ';'), &ini);
  EXPECT_EQ(too_large.value(0),
            QString::fromStdU16String(FormatText(
                "設定ファイルが最大サイズ(1048576 Byte)を超えています．既定値を使用します．%s",
                ini.c_str())));
  EXPECT_EQ(too_large.value(1), QStringLiteral("未接続"));
}

}  // namespace
}  // namespace vor::test
