#pragma once
// Serial port service. One backend per OS (posix/, win32/).
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace vor {

// The line settings the program changes; the backend keeps every other setting of the port.
struct LineSettings {
  std::uint32_t BaudRate = 0;
  std::uint8_t ByteSize = 8;  // 5 to 8
  std::uint8_t Parity = 0;    // 0 none, 1 odd, 2 even, 3 mark, 4 space
  std::uint8_t StopBits = 0;  // 0 one, 1 one and a half, 2 two
  bool fParity = false;       // parity checking
  bool fBinary = true;        // raw: no translation, echo, signals or XON/XOFF
  bool fNull = false;         // discard received NUL bytes
};

struct CommTimeouts {
  std::uint32_t ReadIntervalTimeout = 0;
  std::uint32_t ReadTotalTimeoutMultiplier = 0;
  std::uint32_t ReadTotalTimeoutConstant = 0;
  std::uint32_t WriteTotalTimeoutMultiplier = 0;
  std::uint32_t WriteTotalTimeoutConstant = 0;
};

struct WriteResult {
  std::size_t written = 0;  // bytes that went out
  int error = 0;            // 0, or the system error code (ETIMEDOUT or ERROR_TIMEOUT when the
                            // time ran out, ECANCELED or ERROR_OPERATION_ABORTED after AbortWrites)
};

// The system's error codes that a read or a write of a device that went away gives; an abort
// error counts only when the program did not abort the transfer itself.
bool IsDeviceGoneError(int error, bool aborted_by_program);

class SerialPort {
 public:
  SerialPort();
  ~SerialPort();
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;

  // Opens the device read-write and exclusively. Returns 0 or the system error code.
  int Open(const std::string& device_path);
  bool IsOpen() const;
  // Discards unsent output, so it never waits for the output to drain; what arrived and was
  // not read stays with the system, as it keeps it for a closed port.
  void Close();

  // False when the device is no serial port: no line settings, or a terminal nobody is on the
  // other end of (a new pseudo-terminal master).
  bool GetState(LineSettings& settings) const;
  bool SetState(const LineSettings& settings);
  bool SetTimeouts(const CommTimeouts& timeouts);
  // The time-outs the port works with, as the system reports them where it keeps them.
  bool GetTimeouts(CommTimeouts& timeouts) const;

  // Read and Write may run at the same time on two threads, but each on one thread at a time.
  // Waits for the first byte at most ReadTotalTimeoutMultiplier + ReadTotalTimeoutConstant ms,
  // then takes every byte already waiting, up to max. Returns the count (0 on time-out) or the
  // negated system error code.
  long Read(std::uint8_t* buffer, std::size_t max);
  // The count of bytes that have arrived and wait to be read, or the negated system error code.
  long QueuedInput() const;
  // Takes up to max bytes of those already waiting, never waits. Returns the count (0 when none
  // waits) or the negated system error code.
  long ReadQueued(std::uint8_t* buffer, std::size_t max);
  // Takes at most WriteTotalTimeoutMultiplier * n + WriteTotalTimeoutConstant ms.
  WriteResult Write(const std::uint8_t* bytes, std::size_t n);
  // From any thread: a write in progress returns at once with what went out, and every later
  // write returns at once, until the port is opened again.
  void AbortWrites();
  // Whether AbortWrites was called since the port was opened.
  bool WritesAborted() const { return writes_aborted_.load(); }
  // Whether a read's or a write's error code says that the device no longer exists (unplugged,
  // switched off, hung up), as opposed to one that is slow or holds the line.
  bool IsDeviceGone(int error) const { return IsDeviceGoneError(error, WritesAborted()); }

 private:
  // Each backend keeps its system handles in a type of its own.
  struct Handles;
  std::unique_ptr<Handles> handles_;
  CommTimeouts timeouts_{};
  std::atomic<bool> writes_aborted_{false};
};

// "COMn" is the n-th serial port, a name beginning with "/" a path, any other name a device name.
std::string DevicePathForPort(const std::string& port_name_utf8);

// One line (UTF-8) for an operator whose Open failed: the device path, the system's reason and,
// for a permission error, who may open the port.
std::string DescribeOpenFailure(const std::string& device_path, int error);

}  // namespace vor
