#pragma once
// A pseudo-terminal pair that stands in for a serial device in tests.
//
//   vor::test::PtyPair pty;                    // fails the test (gtest) if it cannot be made
//   port.Open(pty.SlavePath());                // the code under test opens the slave
//   pty.Write({0x41, 0x42});                   // the "device" sends bytes to the program
//   auto got = pty.ReadExactly(5, std::chrono::seconds(2));  // what the program sent
//   pty.CloseMaster();                         // the device vanishes
//
// Bytes pass unchanged both ways: the master's own line discipline is raw from the start, and
// the slave is made raw when the pair is created (the code under test may set it again). On
// Linux, line-setting calls on the master act on the slave, so inspect settings on a slave
// descriptor. The pair keeps one slave descriptor open so that the master stays usable while
// the code under test opens and closes the slave, as connecting and disconnecting do.
//
// Under Wine the same pair is made by tests/wine/serial_relay on the Linux side, which links the
// slave into the prefix as a COM port: SlavePath() is then that port's name ("COM12"), and the
// device's side is played through the relay. There is no slave descriptor to look through.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace vor::test {

class PtyPair {
 public:
  PtyPair();
  ~PtyPair();
  PtyPair(const PtyPair&) = delete;
  PtyPair& operator=(const PtyPair&) = delete;

  // The slave's device path, e.g. "/dev/pts/3": the port name to give the program.
  const std::string& SlavePath() const { return slave_path_; }
#ifndef _WIN32
  // The slave descriptor the pair keeps open: where a test reads the line settings back.
  int SlaveFd() const { return slave_fd_; }
#endif

  // Sends bytes from the device side; returns whether all of them were written.
  bool Write(const std::vector<std::uint8_t>& bytes);
  // Reads from the device side until n bytes have come or the time is up; returns what came
  // (fewer than n on time-out or when the slave side is gone).
  std::vector<std::uint8_t> ReadExactly(std::size_t n, std::chrono::milliseconds timeout);
  // The device vanishes: the slave side is hung up and its reads and writes fail.
  void CloseMaster();

 private:
#ifdef _WIN32
  std::uintptr_t relay_ = ~std::uintptr_t{0};  // the relay's socket; the invalid socket when none
#else
  int master_fd_ = -1;
  int slave_fd_ = -1;
#endif
  std::string slave_path_;
};

}  // namespace vor::test
