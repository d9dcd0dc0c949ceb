// The simulated device answering from a command list's expectations, late or wrong on purpose,
// played over a real pseudo-terminal as the program under test meets it.
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/run_program.h"
#include "support/simulator_process.h"
#include "support/temp_folder.h"
#include "tx/hex_list.h"

namespace vor::test {
namespace {

using Clock = std::chrono::steady_clock;

// Binary mode keeps the \r\n line ends of a list as given. The stream is a temporary, so the file
// is written and closed before the path is returned. The name is fixed: a second call in the same
// folder replaces the first list.
std::string WriteList(const TempFolder& folder, const std::string& text) {
  const std::string path = folder.path() + "/list.cmd";
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// The port end of a simulator started with `args` after its link.
class Device {
 public:
  Device(const TempFolder& folder, std::vector<std::string> args)
      : link_(folder.path() + "/device"), json_(folder.path() + "/device.json") {
    args.insert(args.begin(), {VOR_VORSIM, "--link", link_, "--json", json_});
    sim_.emplace(args);
    EXPECT_TRUE(sim_->Running());
    EXPECT_TRUE(WaitForLink(link_));
    // Opened only once the link exists, since the simulator makes it some time after its start.
    fd_ = OpenRawDeviceEnd(link_);
    EXPECT_GE(fd_, 0);
  }
  // Runs before the members are destroyed, so the port end is closed while sim_ still exists.
  // After Stop() fd_ is -1 and nothing is closed twice.
  ~Device() {
    if (fd_ >= 0) close(fd_);
  }

  // Sends a command and reads `answer_bytes` bytes of answer (waiting 5 s at most), or, for none,
  // leaves the next command time enough to be a command of its own. Returns when the send began.
  Clock::time_point Send(const std::string& command, std::size_t answer_bytes) {
    // Taken before the write, so that a delay measured from here can come out longer than the real
    // one but not shorter.
    const Clock::time_point sent = Clock::now();
    EXPECT_EQ(write(fd_, command.data(), command.size()), static_cast<ssize_t>(command.size()));
    if (answer_bytes == 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The target counts from everything received so far. With 8 bytes held and 4 wanted, the loop
    // runs until 12 are there. Bytes beyond the target are kept too and show up when a test
    // compares the whole text.
    const std::size_t want = received_.size() + answer_bytes;
    const Clock::time_point give_up = Clock::now() + std::chrono::seconds(5);
    while (received_.size() < want && Clock::now() < give_up) {
      pollfd p{fd_, POLLIN, 0};
      // Waiting in slices of 100 ms lets the loop look at its deadline again. A missing answer
      // therefore ends the wait after about 5 s and shows as a difference in received(), not as a
      // hang.
      if (poll(&p, 1, 100) <= 0) continue;
      char buf[256];
      const ssize_t n = read(fd_, buf, sizeof buf);
      if (n > 0) received_.append(buf, static_cast<std::size_t>(n));
    }
    last_answer_at_ = Clock::now();
    return sent;
  }

  // Stops the simulator and returns its JSON figures.
  std::string Stop() {
    close(fd_);
    fd_ = -1;
    EXPECT_EQ(sim_->Stop(), 0);
    // Read after the simulator has been stopped, as the figures cover its whole run.
    return ReadFileBytes(json_);
  }

  const std::string& received() const { return received_; }
  Clock::time_point last_answer_at() const { return last_answer_at_; }

 private:
  std::string link_;
  std::string json_;
  // Optional because its arguments are put together in the constructor's body, after link_ and
  // json_ have their values.
  std::optional<SimulatorProcess> sim_;
  int fd_ = -1;
  std::string received_;
  Clock::time_point last_answer_at_;
};

// Appends the CRC low byte first, the order in which the program sends it: a CRC of 0x213E would
// go out as 3E 21.
std::string WithCrc(std::string command) {
  const std::uint16_t crc = CalcCrc16(reinterpret_cast<const std::uint8_t*>(command.data()),
                                      static_cast<int>(command.size()));
  command += static_cast<char>(crc & 0xFF);
  command += static_cast<char>(crc >> 8);
  return command;
}

TEST(VorsimAnswers, EachCommandOfTheListGetsWhatItsExpectationSays) {
  TempFolder folder;
  const std::string list = WriteList(folder,
                                     "# the device's own test\r\n#> 15\r\n01,02\r\n"
                                     "#> 4F,4B,0D,0A\r\n03\r\n#> 02,??,??,03\r\n04\r\n#> 06,*\r\n"
                                     "05\r\n#> *\r\n06\r\n#> - \r\n07\r\n");
  Device device(folder, {"--answers", list});
  device.Send("\x01\x02", 4);
  device.Send("\x03", 4);
  device.Send("\x04", 1);
  device.Send("\x05", 1);
  device.Send("\x06", 0);
  device.Send("\x07", 1);                // the default
  device.Send("\x09", 0);                // no such line: --reply none
  device.Send(WithCrc("\x03"), 4);       // a line with its CRC is the line
  device.Send("\x01\x02", 4);
  // The length is given because the text holds 00 bytes, at which a plain literal would end:
  // 4+4+1+1+1+4+4 = 19.
  EXPECT_EQ(device.received(), std::string("\x4F\x4B\x0D\x0A"
                                           "\x02\x00\x00\x03"
                                           "\x06"
                                           "\x00"
                                           "\x15"
                                           "\x02\x00\x00\x03"
                                           "\x4F\x4B\x0D\x0A",
                                           19));
  const std::string json = device.Stop();
  EXPECT_EQ(JsonNumber(json, "commands"), 9) << json;
  // The silence expected for 06 counts as an answer from the list, so only 09 is left out of the
  // nine.
  EXPECT_EQ(JsonNumber(json, "answers_from_list"), 8) << json;
  EXPECT_EQ(JsonNumber(json, "commands_not_in_list"), 1) << json;
  EXPECT_EQ(JsonNumber(json, "answers_changed"), 0) << json;
}

TEST(VorsimAnswers, EveryNthAnswerWithAFixedByteHasItsLastFixedByteChanged) {
  TempFolder folder;
  const std::string list = WriteList(folder, "#> 41,??\n11\n22\n33\n#> ??,*\n");
  Device device(folder, {"--answers", list, "--reply", "fixed:OK", "--wrong-every", "2"});
  device.Send("\x11", 2);  // answer 1
  device.Send("\x33", 1);  // nothing fixed: not counted
  device.Send("\x22", 2);  // answer 2: changed
  device.Send("\x11", 2);  // answer 3
  device.Send("\x99", 2);  // not in the list, answered by --reply: answer 4, changed
  device.Send("\x11", 2);  // answer 5
  EXPECT_EQ(device.received(), std::string("\x41\x00"
                                           "\x00"
                                           "\xBE\x00"
                                           "\x41\x00"
                                           "O\xB4"
                                           "\x41\x00",
                                           11));
  const std::string json = device.Stop();
  EXPECT_EQ(JsonNumber(json, "answers_changed"), 2) << json;
  // These are positions among all commands, not among the counted answers: 33 is command 2 though
  // it is no counted answer, so answers 2 and 4 belong to commands 3 and 5.
  EXPECT_NE(json.find("\"changed_commands\": [3, 5]"), std::string::npos) << json;
  EXPECT_EQ(JsonNumber(json, "answers_from_list"), 5) << json;
  EXPECT_EQ(JsonNumber(json, "commands_not_in_list"), 1) << json;
}

TEST(VorsimAnswers, AnswersComeNoSoonerThanTheDelayLessTheJitter) {
  TempFolder folder;
  const std::string list = WriteList(folder, "#> 06\n01\n");
  Device device(folder, {"--answers", list, "--delay-ms", "40:10"});
  for (int i = 0; i < 10; ++i) {
    const Clock::time_point sent = device.Send("\x01", 1);
    // 40 less 10 gives 30. No upper bound is checked here, since a busy machine can make the
    // measured time longer; the upper bound of 50 is checked on the simulator's own figures.
    EXPECT_GE(device.last_answer_at() - sent, std::chrono::milliseconds(30));
  }
  EXPECT_EQ(device.received(), std::string(10, '\x06'));
  const std::string json = device.Stop();
  // The fallbacks make a missing figure fail: 0 is below 30, and 1e9 is above 50.
  EXPECT_GE(JsonNumber(json, "answer_delay_min_ms").value_or(0), 30) << json;
  EXPECT_LE(JsonNumber(json, "answer_delay_max_ms").value_or(1e9), 50) << json;
}

TEST(VorsimAnswers, ADelayWithoutJitterIsThatDelay) {
  TempFolder folder;
  Device device(folder, {"--reply", "echo", "--delay-ms", "5"});
  device.Send("AB", 2);
  // Sent only after the echo of AB has been read, so the two pairs arrive as separate commands,
  // each with its own delay.
  device.Send("CD", 2);
  EXPECT_EQ(device.received(), "ABCD");
  const std::string json = device.Stop();
  EXPECT_EQ(JsonNumber(json, "answer_delay_min_ms"), 5) << json;
  EXPECT_EQ(JsonNumber(json, "answer_delay_max_ms"), 5) << json;
}

TEST(VorsimAnswers, RefusesWhatItCannotUse) {
  TempFolder folder;
  const std::string bad_list = WriteList(folder, "12\n#> 4F,\n");
  // Among the cases are a folder in place of a file, a list whose second line ends in a comma and
  // so has an empty second item, and a jitter larger than its delay, where 5 less 6 would be
  // negative.
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"--answers", folder.path() + "/missing.cmd"}, "cannot read " + folder.path() + "/missing.cmd"},
      {{"--answers", folder.path()}, "cannot read " + folder.path() + ": not a regular file"},
      {{"--answers", bad_list}, bad_list + ": 2行目: 2番目の項目が空です"},
      {{"--delay-ms", "5:6"}, "bad --delay-ms 5:6"},
      {{"--delay-ms", "x"}, "bad --delay-ms x"},
      {{"--delay-ms", "5:"}, "bad --delay-ms 5:"},
      {{"--wrong-every", "0"}, "bad --wrong-every 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    std::vector<std::string> args = c.args;
    // A valid link is given as well, so that the option under test is what gets refused.
    args.insert(args.end(), {"--link", folder.path() + "/never"});
    const std::string out = RunProgramIn(folder.path(), VOR_VORSIM, args);
    EXPECT_NE(out.find("vorsim: " + c.message), std::string::npos) << out;
    EXPECT_NE(out.find("exit status 2"), std::string::npos) << out;
  }
}

}  // namespace
}  // namespace vor::test
