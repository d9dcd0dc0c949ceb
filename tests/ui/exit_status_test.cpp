// Closing the window and "終了(&Q)" end the process with status 0.
#include <QProcess>

#include "window_fixture.h"

namespace vor::test {
namespace {

// Each row runs the driver as a process of its own. The "none" row is the control: the driver then
// leaves with 4, so a 0 in the other rows comes from the close operation itself.
TEST(ExitStatusTest, CloseAndExitEndTheProgramWithStatusZero) {
  const struct {
    const char* how;
    int status;
  } cases[] = {{"close", 0}, {"exit", 0}, {"none", 4}};
  for (const auto& c : cases) {
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("VOR_DRIVER_ACTION"), QString::fromLatin1(c.how));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(VOR_DRIVER_DIR "/driver_close"), QStringList());
    // False also when the program could not be started, so the status checks below read a process
    // that really ran.
    ASSERT_TRUE(program.waitForFinished(60000)) << c.how;
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << c.how;
    EXPECT_EQ(program.exitCode(), c.status) << c.how;
  }
}

using CloseTest = WindowTest;

TEST_F(CloseTest, CloseRequestAndExitCommandEndTheRunWithStatusZero) {
  ShowActive();
  Dlg().close();
  // The fixture records the status instead of ending the test process, so the second way out can
  // be tried on the same window.
  EXPECT_EQ(exit_statuses_, std::vector<int>{0});
  Dlg().MenuCommand(32773)->trigger();
  EXPECT_EQ(exit_statuses_, std::vector<int>({0, 0}));
}

}  // namespace
}  // namespace vor::test
