// Senders take turns at one simulated device: it times each opening of its device end on its
// own, so that the wait between two turns is no interval of either.
#include <unistd.h>

#include <chrono>
#include <sstream>
#include <thread>

#include "support/simulator_process.h"
#include "support/temp_folder.h"

namespace vor::test {
namespace {

using std::chrono::milliseconds;

// One turn: opens the device end, sends `commands` two-byte commands 10 ms apart, closes it.
void Turn(const std::string& link, int commands) {
  const int fd = OpenRawDeviceEnd(link);
  ASSERT_GE(fd, 0) << link;
  for (int i = 0; i < commands; ++i) {
    std::this_thread::sleep_for(milliseconds(10));
    ASSERT_EQ(write(fd, "AB", 2), 2);
  }
  std::this_thread::sleep_for(milliseconds(50));  // read before the close drops them
  close(fd);
}

TEST(VorsimTurns, EachOpeningIsTimedOnItsOwn) {
  TempFolder folder;
  const std::string link = folder.path() + "/device";
  const std::string json_path = folder.path() + "/device.json";
  const std::string intervals_path = folder.path() + "/device.intervals";
  SimulatorProcess sim({VOR_VORSIM, "--link", link, "--command-bytes", "2", "--period-ms", "10",
                        "--json", json_path, "--intervals", intervals_path});
  ASSERT_TRUE(sim.Running());
  ASSERT_TRUE(WaitForLink(link));

  Turn(link, 4);
  std::this_thread::sleep_for(milliseconds(1500));  // the other sender's turn
  Turn(link, 5);
  ASSERT_EQ(sim.Stop(), 0);

  const std::string json = ReadFileBytes(json_path);
  EXPECT_EQ(JsonNumber(json, "commands"), 9) << json;
  EXPECT_LT(JsonNumber(json, "interval_max_ms").value_or(1e9), 1000) << json;
  // The 1.5 s between the turns would count about 150; a late wake-up of a busy machine may
  // count a few of the turns' own.
  EXPECT_LT(JsonNumber(json, "skipped_deadlines").value_or(1e9), 20) << json;
  std::istringstream intervals(ReadFileBytes(intervals_path));
  int lines = 0;
  for (std::string line; std::getline(intervals, line);) ++lines;
  EXPECT_EQ(lines, 3 + 4);
}

}  // namespace
}  // namespace vor::test
