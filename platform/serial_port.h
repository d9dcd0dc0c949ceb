#pragma once
// Serial port service. One backend per OS (posix/, win32/).
#include <cstddef>
#include <cstdint>
#include <string>

namespace vor {

// The line settings the program changes; the backend keeps every other setting of the port.
struct LineSettings {
  std::uint32_t BaudRate = 0;
  std::uint8_t ByteSize = 8;  // 5 to 8
  std::uint8_t Parity = 0;    // 0 none, 1 odd, 2 even, 3 mark, 4 space
  std::uint8_t StopBits = 0;  // 0 one, 1 one and a half, 2 two
  bool fParity = false;       // parity checking
  bool fBinary = true;        // raw: no translation, no echo, no signals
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
                            // time ran out)
};

class SerialPort {
 public:
  SerialPort() = default;
  ~SerialPort();
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;

  // Opens the device read-write and exclusively. Returns 0 or the system error code.
  int Open(const std::string& device_path);
  bool IsOpen() const;
  void Close();

  // False when the device has no line settings (not a serial port).
  bool GetState(LineSettings& settings) const;
  bool SetState(const LineSettings& settings);
  bool SetTimeouts(const CommTimeouts& timeouts);
  // The time-outs the port works with, as the system reports them where it keeps them.
  bool GetTimeouts(CommTimeouts& timeouts) const;

  // Waits for the first byte at most ReadTotalTimeoutMultiplier + ReadTotalTimeoutConstant ms,
  // then takes every byte already waiting, up to max. Returns the count (0 on time-out) or the
  // negated system error code.
  long Read(std::uint8_t* buffer, std::size_t max);
  // Takes at most WriteTotalTimeoutMultiplier * n + WriteTotalTimeoutConstant ms.
  WriteResult Write(const std::uint8_t* bytes, std::size_t n);
  // A write in progress returns at once, and so does every later one, until Close or Open.
  // May be called from any thread.
  void AbortWrites();

 private:
#ifdef _WIN32
  void* handle_ = nullptr;          // opened for overlapped reads and writes
  void* writes_aborted_ = nullptr;  // manual-reset event
#else
  int fd_ = -1;
#endif
  CommTimeouts timeouts_{};
};

// "COMn" is the n-th serial port, a name beginning with "/" a path, any other name a device name.
std::string DevicePathForPort(const std::string& port_name_utf8);

}  // namespace vor
