// The adapter's latency timer read from a device tree laid out as the kernel's, in a fresh folder.
#include "platform/usb_latency_timer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/temp_folder.h"

namespace vor {
namespace {

namespace fs = std::filesystem;
using State = UsbLatencyTimer::State;

class UsbLatencyTimerTest : public testing::Test {
 protected:
  void SetUp() override {
    // The devices: stand-ins for the device nodes, which only have to be there to be resolved.
    fs::create_directories(Dev("serial/by-id"));
    for (const char* name : {"ttyUSB0", "ttyUSB1", "ttyUSB2", "ttyUSB3", "ttyS0", "ttyACM0"}) {
      std::ofstream(Dev(name)).put('\n');
    }
    // What the drivers show: ftdi_sio a latency_timer, the 8250 and cdc_acm drivers none.
    Attribute("ttyUSB0", "16\n");
    Attribute("ttyUSB1", "1\n");
    Attribute("ttyUSB2", "sixteen\n");
    fs::create_directories(Sys("class/tty/ttyUSB3/device/latency_timer"));
    fs::create_directories(Sys("class/tty/ttyS0/device"));
    // The stable names are relative links, as udev makes them.
    fs::create_symlink("../../ttyUSB0", Dev("serial/by-id/usb-FTDI_FT232R_USB_UART_A1-if00-port0"));
    fs::create_symlink("serial/by-id/usb-FTDI_FT232R_USB_UART_A1-if00-port0", Dev("ftdi"));
  }

  std::string Dev(const std::string& name) const { return tree.path() + "/dev/" + name; }
  std::string Sys(const std::string& name) const { return tree.path() + "/sys/" + name; }
  void Attribute(const std::string& tty, const std::string& contents) const {
    fs::create_directories(Sys("class/tty/" + tty + "/device"));
    std::ofstream(Sys("class/tty/" + tty + "/device/latency_timer")) << contents;
  }

  test::TempFolder tree;
};

TEST_F(UsbLatencyTimerTest, ReadsTheTimerOfTheDeviceThePathLeadsTo) {
  struct Case {
    const char* device;
    State state;
    int ms;
    const char* file;  // under the tree's sys folder; empty: none
  };
  const Case cases[] = {
      {"ttyUSB0", State::kRead, 16, "class/tty/ttyUSB0/device/latency_timer"},
      {"ttyUSB1", State::kRead, 1, "class/tty/ttyUSB1/device/latency_timer"},
      // A stable name and a link to it lead to the adapter's own folder.
      {"serial/by-id/usb-FTDI_FT232R_USB_UART_A1-if00-port0", State::kRead, 16,
       "class/tty/ttyUSB0/device/latency_timer"},
      {"ftdi", State::kRead, 16, "class/tty/ttyUSB0/device/latency_timer"},
      // A driver without the file, and a terminal that has no device folder at all.
      {"ttyS0", State::kNotExposed, 0, "class/tty/ttyS0/device/latency_timer"},
      {"ttyACM0", State::kNotExposed, 0, "class/tty/ttyACM0/device/latency_timer"},
      // A file that holds no number, and one that is no file.
      {"ttyUSB2", State::kUnreadable, 0, "class/tty/ttyUSB2/device/latency_timer"},
      {"ttyUSB3", State::kUnreadable, 0, "class/tty/ttyUSB3/device/latency_timer"},
  };
  const UsbLatencyTimerReader reader(tree.path() + "/sys");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.device);
    const UsbLatencyTimer timer = reader.Read(Dev(c.device));
    EXPECT_EQ(timer.state, c.state);
    EXPECT_EQ(timer.ms, c.ms);
    EXPECT_EQ(fs::path(timer.file).lexically_normal(), fs::path(Sys(c.file)).lexically_normal());
    EXPECT_EQ(timer.reason.empty(), c.state != State::kUnreadable) << timer.reason;
  }
}

// Without a tree named, the system's own is read: the terminal multiplexer has no timer.
TEST_F(UsbLatencyTimerTest, TheSystemsTreeByDefaultAndNothingForAPseudoTerminal) {
  const UsbLatencyTimer timer = UsbLatencyTimerReader().Read("/dev/ptmx");
  EXPECT_EQ(timer.state, State::kNotExposed);
  EXPECT_EQ(timer.file, "/sys/class/tty/ptmx/device/latency_timer");
}

}  // namespace
}  // namespace vor
