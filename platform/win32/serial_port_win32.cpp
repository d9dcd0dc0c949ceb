// Serial port on a Windows communications device. The handle is overlapped: on a plain handle
// the system serialises ReadFile and WriteFile, and the tick's write would wait behind the
// receiver's read. Every wait is bounded here as well, whatever the driver does with the
// time-outs.
#include <windows.h>

#include <algorithm>

#include "platform/serial_port.h"
#include "platform/win32/wide_text.h"

namespace vor {
namespace {

HANDLE AsHandle(void* handle) { return static_cast<HANDLE>(handle); }

void ApplyToDcb(const LineSettings& s, DCB& dcb) {
  dcb.BaudRate = s.BaudRate;
  dcb.ByteSize = s.ByteSize;
  dcb.Parity = s.Parity;
  dcb.StopBits = s.StopBits;
  dcb.fParity = s.fParity ? 1 : 0;
  dcb.fBinary = s.fBinary ? 1 : 0;
  dcb.fNull = s.fNull ? 1 : 0;
}

LineSettings FromDcb(const DCB& dcb) {
  LineSettings s;
  s.BaudRate = dcb.BaudRate;
  s.ByteSize = dcb.ByteSize;
  s.Parity = dcb.Parity;
  s.StopBits = dcb.StopBits;
  s.fParity = dcb.fParity != 0;
  s.fBinary = dcb.fBinary != 0;
  s.fNull = dcb.fNull != 0;
  return s;
}

// One overlapped transfer on one of the port's events, which ReadFile and WriteFile reset as
// they start.
class Transfer {
 public:
  explicit Transfer(void* event) { overlapped_.hEvent = AsHandle(event); }
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;

  OVERLAPPED* overlapped() { return &overlapped_; }

  // Waits for the transfer started on `port` for at most `limit_ms`, or until `abort` is set;
  // a transfer still running then is cancelled. What it moved is kept either way.
  // Returns 0, ERROR_TIMEOUT, ERROR_OPERATION_ABORTED or the system's error of the transfer.
  DWORD Finish(HANDLE port, DWORD limit_ms, HANDLE abort, DWORD& moved) {
    const HANDLE handles[] = {overlapped_.hEvent, abort};
    const DWORD waited = WaitForMultipleObjects(abort ? 2 : 1, handles, FALSE, limit_ms);
    DWORD cause = 0;
    if (waited != WAIT_OBJECT_0) {
      cause = waited == WAIT_OBJECT_0 + 1 ? ERROR_OPERATION_ABORTED : ERROR_TIMEOUT;
      CancelIoEx(port, &overlapped_);
    }
    moved = 0;
    if (GetOverlappedResult(port, &overlapped_, &moved, TRUE)) return cause;
    const DWORD error = GetLastError();
    return error == ERROR_OPERATION_ABORTED && cause != 0 ? cause : error;
  }

 private:
  OVERLAPPED overlapped_{};
};

// Bytes the driver has already received.
long BytesWaiting(HANDLE port) {
  DWORD errors = 0;
  COMSTAT status{};
  if (!ClearCommError(port, &errors, &status)) return -static_cast<long>(GetLastError());
  return static_cast<long>(status.cbInQue);
}

// Reads up to n bytes, waiting at most limit_ms. Returns the count or -error; a read that
// timed out (the driver completes it with no bytes, or under Wine with ERROR_TIMEOUT) gives 0.
long ReadSome(HANDLE port, void* event, std::uint8_t* buffer, DWORD n, DWORD limit_ms) {
  Transfer transfer(event);
  DWORD got = 0;
  if (!ReadFile(port, buffer, n, &got, transfer.overlapped())) {
    const DWORD error = GetLastError();
    if (error != ERROR_IO_PENDING) return error == ERROR_TIMEOUT ? 0 : -static_cast<long>(error);
  }
  const DWORD error = transfer.Finish(port, limit_ms, nullptr, got);
  if (got > 0) return static_cast<long>(got);
  return error == 0 || error == ERROR_TIMEOUT ? 0 : -static_cast<long>(error);
}

}  // namespace

struct SerialPort::Handles {
  void* handle = nullptr;       // opened for overlapped reads and writes
  void* abort_event = nullptr;  // manual-reset, set once writes are aborted, so a waiting write wakes
  // Manual-reset, made once so that no read or write makes one.
  void* read_event = nullptr;
  void* write_event = nullptr;
};

SerialPort::SerialPort() : handles_(std::make_unique<Handles>()) {
  handles_->abort_event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  handles_->read_event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  handles_->write_event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
}

SerialPort::~SerialPort() {
  Close();
  for (void* event : {handles_->abort_event, handles_->read_event, handles_->write_event}) {
    if (event) CloseHandle(AsHandle(event));
  }
}

int SerialPort::Open(const std::string& device_path) {
  if (handles_->handle) return ERROR_BUSY;
  if (!handles_->abort_event || !handles_->read_event || !handles_->write_event) {
    return ERROR_NOT_ENOUGH_MEMORY;
  }
  const std::wstring path = WideFromUtf8(device_path);
  const HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OVERLAPPED,
                                    nullptr);
  if (handle == INVALID_HANDLE_VALUE) return static_cast<int>(GetLastError());
  writes_aborted_ = false;
  ResetEvent(AsHandle(handles_->abort_event));
  handles_->handle = handle;
  timeouts_ = {};
  return 0;
}

bool SerialPort::IsOpen() const { return handles_->handle != nullptr; }

// Closing a port with output still queued would wait for the device to take it. The input is
// not purged: what the device sent belongs to whoever reads the port.
void SerialPort::Close() {
  if (!handles_->handle) return;
  PurgeComm(AsHandle(handles_->handle), PURGE_TXABORT | PURGE_TXCLEAR);
  CloseHandle(AsHandle(handles_->handle));
  handles_->handle = nullptr;
}

bool SerialPort::GetState(LineSettings& settings) const {
  DCB dcb{};
  dcb.DCBlength = sizeof dcb;
  if (!handles_->handle || !GetCommState(AsHandle(handles_->handle), &dcb)) return false;
  settings = FromDcb(dcb);
  return true;
}

// Should the port refuse the whole record, each field is tried on its own, so that one value it
// cannot take leaves only that setting as the port had it.
bool SerialPort::SetState(const LineSettings& settings) {
  const HANDLE port = AsHandle(handles_->handle);
  DCB dcb{};
  dcb.DCBlength = sizeof dcb;
  if (!port || !GetCommState(port, &dcb)) return false;
  DCB wanted = dcb;
  ApplyToDcb(settings, wanted);
  if (SetCommState(port, &wanted)) return true;
  const auto try_field = [&](auto apply) {
    DCB one = dcb;
    apply(one);
    if (SetCommState(port, &one)) dcb = one;
  };
  try_field([&](DCB& d) { d.BaudRate = wanted.BaudRate; });
  try_field([&](DCB& d) { d.ByteSize = wanted.ByteSize; });
  try_field([&](DCB& d) { d.Parity = wanted.Parity; });
  try_field([&](DCB& d) { d.StopBits = wanted.StopBits; });
  try_field([&](DCB& d) {
    d.fParity = wanted.fParity;
    d.fBinary = wanted.fBinary;
    d.fNull = wanted.fNull;
  });
  return false;
}

bool SerialPort::SetTimeouts(const CommTimeouts& timeouts) {
  COMMTIMEOUTS t{};
  t.ReadIntervalTimeout = timeouts.ReadIntervalTimeout;
  t.ReadTotalTimeoutMultiplier = timeouts.ReadTotalTimeoutMultiplier;
  t.ReadTotalTimeoutConstant = timeouts.ReadTotalTimeoutConstant;
  t.WriteTotalTimeoutMultiplier = timeouts.WriteTotalTimeoutMultiplier;
  t.WriteTotalTimeoutConstant = timeouts.WriteTotalTimeoutConstant;
  if (!handles_->handle || !SetCommTimeouts(AsHandle(handles_->handle), &t)) return false;
  timeouts_ = timeouts;
  return true;
}

bool SerialPort::GetTimeouts(CommTimeouts& timeouts) const {
  COMMTIMEOUTS t{};
  if (!handles_->handle || !GetCommTimeouts(AsHandle(handles_->handle), &t)) return false;
  timeouts = {t.ReadIntervalTimeout, t.ReadTotalTimeoutMultiplier, t.ReadTotalTimeoutConstant,
              t.WriteTotalTimeoutMultiplier, t.WriteTotalTimeoutConstant};
  return true;
}

// The first byte is read alone, as the time-outs intend; what has come meanwhile is then taken
// in the same call from the driver's queue, which never waits.
long SerialPort::Read(std::uint8_t* buffer, std::size_t max) {
  const HANDLE port = AsHandle(handles_->handle);
  if (!port) return -ERROR_INVALID_HANDLE;
  if (max == 0) return 0;
  const long queued = ReadQueued(buffer, max);
  if (queued != 0) return queued;
  const DWORD limit = timeouts_.ReadTotalTimeoutMultiplier + timeouts_.ReadTotalTimeoutConstant;
  if (limit == 0) return 0;
  const long first = ReadSome(port, handles_->read_event, buffer, 1, limit);
  if (first <= 0 || max == 1) return first;
  const long rest = ReadQueued(buffer + 1, max - 1);
  return rest > 0 ? 1 + rest : 1;
}

long SerialPort::QueuedInput() const {
  const HANDLE port = AsHandle(handles_->handle);
  if (!port) return -ERROR_INVALID_HANDLE;
  return BytesWaiting(port);
}

long SerialPort::ReadQueued(std::uint8_t* buffer, std::size_t max) {
  const HANDLE port = AsHandle(handles_->handle);
  if (!port) return -ERROR_INVALID_HANDLE;
  const long waiting = BytesWaiting(port);
  if (waiting <= 0 || max == 0) return waiting < 0 ? waiting : 0;
  const std::size_t n = std::min(static_cast<std::size_t>(waiting), max);
  return ReadSome(port, handles_->read_event, buffer, static_cast<DWORD>(n), 0);
}

WriteResult SerialPort::Write(const std::uint8_t* bytes, std::size_t n) {
  WriteResult result;
  if (n == 0) return result;
  const HANDLE port = AsHandle(handles_->handle);
  if (!port) {
    result.error = ERROR_INVALID_HANDLE;
    return result;
  }
  if (writes_aborted_) {
    result.error = ERROR_OPERATION_ABORTED;
    return result;
  }
  Transfer transfer(handles_->write_event);
  const DWORD count = static_cast<DWORD>(std::min<std::size_t>(n, MAXDWORD));
  const std::uint64_t limit = std::uint64_t{timeouts_.WriteTotalTimeoutMultiplier} * count +
                              timeouts_.WriteTotalTimeoutConstant;
  DWORD put = 0;
  DWORD error = 0;
  if (WriteFile(port, bytes, count, &put, transfer.overlapped())) {
    GetOverlappedResult(port, transfer.overlapped(), &put, FALSE);
  } else if ((error = GetLastError()) == ERROR_IO_PENDING) {
    error = transfer.Finish(port, static_cast<DWORD>(std::min<std::uint64_t>(limit, INFINITE - 1)),
                            AsHandle(handles_->abort_event), put);
  }
  result.written = put;
  // The driver ends a write whose time ran out with fewer bytes and no error.
  if (error == 0 && put < n) error = ERROR_TIMEOUT;
  result.error = static_cast<int>(error);
  return result;
}

// The flag refuses later writes, the event wakes one that waits.
void SerialPort::AbortWrites() {
  writes_aborted_ = true;
  if (handles_->abort_event) SetEvent(AsHandle(handles_->abort_event));
}

}  // namespace vor
