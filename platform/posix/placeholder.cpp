// Placeholder: replaced by its owner.
#include "platform/serial_port.h"
#include "platform/periodic_timer.h"
#include "platform/monotonic_counter.h"
#include "platform/processor_affinity.h"
#include "platform/executable_path.h"
namespace vor {
SerialPort::~SerialPort() {}
// 0 is the no-error result here, yet nothing is opened: IsOpen still answers false afterwards.
int SerialPort::Open(const std::string&) { return 0; }
bool SerialPort::IsOpen() const { return false; }
void SerialPort::Close() {}
bool SerialPort::GetState(LineSettings&) const { return false; }
bool SerialPort::SetState(const LineSettings&) { return false; }
bool SerialPort::SetTimeouts(const CommTimeouts&) { return false; }
// 0 means that no byte came, as after a time-out, and not an error. The buffer is left untouched.
long SerialPort::Read(std::uint8_t*, std::size_t) { return 0; }
WriteResult SerialPort::Write(const std::uint8_t*, std::size_t) { return {}; }
std::string DevicePathForPort(const std::string&) { return {}; }
struct PeriodicTimer::Impl {};
TimeCaps GetTimerCaps() { return {}; }
void BeginTimerResolution(std::uint32_t) {}
void EndTimerResolution(std::uint32_t) {}
PeriodicTimer::PeriodicTimer() {}
PeriodicTimer::~PeriodicTimer() {}
// The callback is dropped without being called; false tells the caller that no timer runs, in step
// with IsRunning.
bool PeriodicTimer::Start(std::uint32_t, std::function<void()>) { return false; }
void PeriodicTimer::Stop() {}
bool PeriodicTimer::IsRunning() const { return false; }
std::int64_t ReadMonotonicCounter() { return 0; }
// Nonzero although the counter stands at 0, so that dividing ticks by the frequency gives 0 and
// not a division by zero.
std::int64_t MonotonicCounterFrequency() { return 1; }
bool ConfineToFirstProcessor() { return false; }
std::string ExecutablePath() { return {}; }
}  // namespace vor
