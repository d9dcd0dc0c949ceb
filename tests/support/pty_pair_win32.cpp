// The device side of a pseudo-terminal pair, played through the Linux relay of the Wine test
// run (tests/wine/serial_relay_protocol.h).
#include <winsock2.h>

#include <cstdlib>

#include <gtest/gtest.h>

#include "support/pty_pair.h"
#include "wine/serial_relay_protocol.h"

namespace vor::test {
namespace {

SOCKET AsSocket(std::uintptr_t s) { return static_cast<SOCKET>(s); }

// send may take fewer bytes than it is offered, so the loop resumes after the part taken. On
// false, the start of a request may already have gone out.
bool SendAll(SOCKET s, const void* data, std::size_t n) {
  const char* p = static_cast<const char*>(data);
  while (n > 0) {
    const int put = send(s, p, static_cast<int>(n), 0);
    if (put <= 0) return false;
    p += put;
    n -= static_cast<std::size_t>(put);
  }
  return true;
}

// Gathers the pieces recv hands over until n bytes are in. A peer that closes first makes recv
// give 0 and the result false, with the buffer filled in part; an n of 0 succeeds without a call.
bool ReceiveAll(SOCKET s, void* data, std::size_t n) {
  char* p = static_cast<char*>(data);
  while (n > 0) {
    const int got = recv(s, p, static_cast<int>(n), 0);
    if (got <= 0) return false;
    p += got;
    n -= static_cast<std::size_t>(got);
  }
  return true;
}

// Lowest byte first, the order ReceiveU32 expects: 300 goes out as 2C 01 00 00.
void PutU32(std::vector<char>& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>(value >> shift));
}

bool ReceiveU32(SOCKET s, std::uint32_t& value) {
  unsigned char b[4];
  if (!ReceiveAll(s, b, 4)) return false;
  // The top byte is made unsigned before its shift, because 128 or more moved up 24 bits does not
  // fit an int.
  value = b[0] | (b[1] << 8) | (b[2] << 16) | (std::uint32_t{b[3]} << 24);
  return true;
}

// The relay's port, from the environment of the test run.
int RelayPort() {
  const char* text = std::getenv(relay::kPortVariable);
  return text ? std::atoi(text) : 0;
}

}  // namespace

PtyPair::PtyPair() {
  static const bool started = [] {
    WSADATA data;
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  const int port = RelayPort();
  if (!started || port <= 0) {
    ADD_FAILURE() << "no serial relay: " << relay::kPortVariable
                  << " must give its port (scripts/test-windows.sh starts it)";
    return;
  }
  const SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<u_short>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (s == INVALID_SOCKET || connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ADD_FAILURE() << "serial relay on port " << port << ": error " << WSAGetLastError();
    if (s != INVALID_SOCKET) closesocket(s);
    return;
  }
  const BOOL on = TRUE;
  setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on), sizeof on);
  relay_ = static_cast<std::uintptr_t>(s);
  // The relay speaks first, with the port's name and a newline. Reading single bytes takes nothing
  // beyond the newline; a lost connection also ends the loop, and the name stays as far as it
  // came.
  for (char c; ReceiveAll(s, &c, 1) && c != '\n';) slave_path_.push_back(c);
  if (slave_path_.rfind("COM", 0) != 0) ADD_FAILURE() << "the relay made no port";
}

PtyPair::~PtyPair() {
  if (AsSocket(relay_) != INVALID_SOCKET) closesocket(AsSocket(relay_));
}

// Sends the command byte, the length in four bytes and the data, so 3 bytes of data make a request
// of 8. The relay answers with one byte, where 1 means success.
bool PtyPair::Write(const std::vector<std::uint8_t>& bytes) {
  std::vector<char> request{relay::kWrite};
  PutU32(request, static_cast<std::uint32_t>(bytes.size()));
  request.insert(request.end(), bytes.begin(), bytes.end());
  unsigned char all = 0;
  return SendAll(AsSocket(relay_), request.data(), request.size()) &&
         ReceiveAll(AsSocket(relay_), &all, 1) && all == 1;
}

std::vector<std::uint8_t> PtyPair::ReadExactly(std::size_t n, std::chrono::milliseconds timeout) {
  std::vector<char> request{relay::kRead};
  PutU32(request, static_cast<std::uint32_t>(n));
  PutU32(request, static_cast<std::uint32_t>(timeout.count()));
  std::uint32_t count = 0;
  std::vector<std::uint8_t> got;
  if (!SendAll(AsSocket(relay_), request.data(), request.size()) ||
      !ReceiveU32(AsSocket(relay_), count)) {
    return got;
  }
  got.resize(count);
  // The relay's count sizes the result, not n. If the connection breaks midway, the partly filled
  // buffer is dropped rather than returned with zeros at its end.
  if (!ReceiveAll(AsSocket(relay_), got.data(), count)) got.clear();
  return got;
}

// Waits for the relay's answering byte, whose value does not matter, so the request has been
// answered on return.
void PtyPair::CloseMaster() {
  const char request = relay::kClose;
  unsigned char done = 0;
  if (!SendAll(AsSocket(relay_), &request, 1) || !ReceiveAll(AsSocket(relay_), &done, 1)) {
    ADD_FAILURE() << "the relay did not close the device";
  }
}

}  // namespace vor::test
