#pragma once
// A request for real-time priority to the desktop's RealtimeKit service, over the system bus,
// for a user who may not set it directly. A small D-Bus client of its own: EXTERNAL
// authentication, Hello, and one method call.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace vor::rtkit {

constexpr const char* kSystemBusSocket = "/run/dbus/system_bus_socket";

struct MethodCall {
  std::string destination;
  std::string path;
  std::string interface;
  std::string member;
  std::string signature;            // of the body; empty for none
  std::vector<std::uint8_t> body;   // already marshalled, little-endian
};

// The whole message, little-endian, with the given serial.
std::vector<std::uint8_t> EncodeMethodCall(std::uint32_t serial, const MethodCall& call);
MethodCall HelloCall();
MethodCall MakeThreadRealtimeCall(std::uint64_t thread_id, std::uint32_t priority);

// What a message in `data` is, once its fixed header and fields are in.
struct MessageHeader {
  std::uint8_t type = 0;  // 1 call, 2 return, 3 error, 4 signal
  std::uint32_t reply_serial = 0;
  std::string error_name;
  std::size_t size = 0;   // of the whole message
};
enum class Parse { kIncomplete, kDone, kMalformed };
Parse ParseMessageHeader(const std::uint8_t* data, std::size_t n, MessageHeader& header);

struct Answer {
  bool granted = false;
  std::string failure;  // the service's error name, or what went wrong on the way
};

// Asks for the thread (a kernel thread id) to run SCHED_RR at `priority`. Gives up, with a
// failure, once `limit` has passed.
Answer RequestRealTime(const std::string& bus_socket, std::uint64_t thread_id,
                       std::uint32_t priority, std::chrono::milliseconds limit);

}  // namespace vor::rtkit
