// The real program's command line: what it prints and the status it ends with, before any window.
// The process has no display, so a program that started its window would fail otherwise.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <QProcess>
#include <QStringList>

#include "program_copy.h"
#include "support/temp_folder.h"

namespace vor::test {
namespace {

struct Ended {
  int status;
  QString out;
  QString err;
};

Ended RunProgram(const QStringList& arguments) {
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  environment.remove(QStringLiteral("DISPLAY"));
  environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
  process.setProcessEnvironment(environment);
  process.start(QStringLiteral(VOR_PROGRAM), arguments);
  EXPECT_TRUE(process.waitForFinished(60000));
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
          QString::fromUtf8(process.readAllStandardOutput()),
          QString::fromUtf8(process.readAllStandardError())};
}

TEST(CommandLineTest, ProgramAnswersAndEndsWithItsStatusWithoutAWindow) {
  TempFolder folder;
  const QString missing = QString::fromStdString(folder.path() + "/missing.ini");
  const struct {
    QStringList arguments;
    int status;
    QString out;  // what standard output begins with
    QString err;  // what standard error begins with
  } cases[] = {
      {{QStringLiteral("--help")}, 0, QStringLiteral("使い方: vororuder [--settings ファイル]\n"), {}},
      {{QStringLiteral("--version")}, 0,
       QStringLiteral("Vororuder " VOR_TEST_PROJECT_VERSION "\n"), {}},
      {{QStringLiteral("--bogus")}, 2, {},
       QStringLiteral("不明なオプションです: --bogus\n\n使い方: vororuder [--settings ファイル]\n")},
      {{QStringLiteral("--settings")}, 2, {},
       QStringLiteral("--settings の後に設定ファイルを指定してください．\n\n使い方: vororuder ")},
      {{QStringLiteral("--settings"), missing}, 2, {},
       QStringLiteral("設定ファイルを読み込めませんでした．") + missing + QStringLiteral(": ")},
      {{QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("--version")}, 0,
       QStringLiteral("Vororuder "), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.join(u' ').toStdString());
    const Ended ended = RunProgram(c.arguments);
    EXPECT_EQ(ended.status, c.status);
    EXPECT_TRUE(c.out.isEmpty() ? ended.out.isEmpty() : ended.out.startsWith(c.out))
        << ended.out.toStdString();
    EXPECT_TRUE(c.err.isEmpty() ? ended.err.isEmpty() : ended.err.startsWith(c.err))
        << ended.err.toStdString();
  }
}

// The window runs on the file that --settings names, with Qt's own options beside it, and pane
// 1's tool tip names the file that was read, or tells that there was none and where it looked.
TEST(CommandLineTest, PaneOnesTipNamesTheSettingsFileRead) {
  ProgramCopy program("driver_run");
  const std::string named = program.Folder() + "/device 2.ini";
  std::ofstream(named) << "[Com]\nPort=COM2\n";
  const auto tip = [&program](const QStringList& arguments) {
    QProcess process;
    program.Start(process, QStringLiteral("panes"), arguments);
    EXPECT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0);
    return QString::fromUtf8(process.readAllStandardOutput()).split(u'\n').value(2);
  };
  EXPECT_EQ(tip({QStringLiteral("--settings"), QString::fromStdString(named),
                 QStringLiteral("-reverse")}),
            QString::fromStdString("未接続\\n設定ファイル: " + named));
  EXPECT_EQ(tip({}), QString::fromStdString(
                         "未接続\\n設定ファイルが見つかりません．既定値を使用します．\\n" +
                         program.UserSettingsFolder() + "/tool.ini\\n" + program.SettingsPath()));
  std::filesystem::create_directories(program.UserSettingsFolder());
  std::ofstream(program.UserSettingsFolder() + "/tool.ini") << "[Com]\nPort=COM3\n";
  program.WriteSettings("[Com]\nPort=COM4\n");
  EXPECT_EQ(tip({}), QString::fromStdString("未接続\\n設定ファイル: " +
                                            program.UserSettingsFolder() + "/tool.ini"));
}

}  // namespace
}  // namespace vor::test
