// serial_relay DOSDEVICES_DIR PORT_FILE: plays serial devices for test programs under Wine.
// Listens on an ephemeral port of 127.0.0.1, writes its number to PORT_FILE, and serves each
// connection as one device (see serial_relay_protocol.h) until it is ended by a signal.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "wine/serial_relay_protocol.h"

namespace {

using namespace vor::test;

// Set in main before the first thread starts and only read afterwards, so the threads need no lock
// for it.
std::string g_dosdevices;
std::mutex g_links_lock;

// A read may return less than asked, so it loops until n bytes are in; end of stream or an error
// gives false, with data perhaps partly filled.
bool ReadAll(int fd, void* data, std::size_t n) {
  auto* p = static_cast<char*>(data);
  while (n > 0) {
    const ssize_t got = ::read(fd, p, n);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    p += got;
    n -= static_cast<std::size_t>(got);
  }
  return true;
}

bool WriteAll(int fd, const void* data, std::size_t n) {
  const auto* p = static_cast<const char*>(data);
  while (n > 0) {
    const ssize_t put = ::write(fd, p, n);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    p += put;
    n -= static_cast<std::size_t>(put);
  }
  return true;
}

bool ReadU32(int fd, std::uint32_t& value) {
  unsigned char b[4];
  if (!ReadAll(fd, b, 4)) return false;
  // The top byte is widened before its shift, as a promoted int shifted by 24 could reach the sign
  // bit. Bytes 2C 01 00 00 give 300.
  value = b[0] | (b[1] << 8) | (b[2] << 16) | (std::uint32_t{b[3]} << 24);
  return true;
}

bool WriteU32(int fd, std::uint32_t value) {
  const unsigned char b[4] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                              static_cast<unsigned char>(value >> 16),
                              static_cast<unsigned char>(value >> 24)};
  return WriteAll(fd, b, 4);
}

// A pseudo-terminal and its link in the prefix; the relay keeps a slave descriptor open so
// that the master stays usable while the program opens and closes the port.
struct Device {
  int master = -1;
  int slave = -1;
  std::string link;

  bool Make() {
    master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return false;
    char name[128];
    if (ptsname_r(master, name, sizeof name) != 0) return false;
    slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios raw{};
    if (slave < 0 || tcgetattr(slave, &raw) != 0) return false;
    // Raw mode turns off echo, line editing and CR/LF translation, so bytes pass unchanged both
    // ways.
    cfmakeraw(&raw);
    tcsetattr(slave, TCSANOW, &raw);
    std::lock_guard<std::mutex> hold(g_links_lock);
    for (int n = relay::kFirstCom; n <= relay::kLastCom; ++n) {
      const std::string candidate = g_dosdevices + "/com" + std::to_string(n);
      // Creating the link is itself the test for a free number: a taken name fails with EEXIST and
      // the next is tried, while any other error ends the search.
      if (::symlink(name, candidate.c_str()) == 0) {
        link = candidate;
        return true;
      }
      if (errno != EEXIST) return false;
    }
    return false;
  }

  // The last "com" is the one in the link's own name, so a directory containing "com" does no
  // harm; ".../com12" gives "COM12". Needs the link that Make sets.
  std::string PortName() const { return "COM" + link.substr(link.rfind("com") + 3); }

  void Vanish() {
    if (master >= 0) ::close(master);
    if (slave >= 0) ::close(slave);
    // With -1 here, the destructor's second call after a kClose request cannot close a number that
    // another thread has since been given.
    master = slave = -1;
  }

  ~Device() {
    Vanish();
    if (!link.empty()) {
      std::lock_guard<std::mutex> hold(g_links_lock);
      ::unlink(link.c_str());
    }
  }
};

// What the device read within ms milliseconds, at most n bytes.
std::vector<char> ReadFromProgram(int master, std::uint32_t n, std::uint32_t ms) {
  using Clock = std::chrono::steady_clock;
  // Fixed once, so bytes trickling in or interrupted calls do not lengthen the wait.
  const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
  std::vector<char> got;
  while (got.size() < n && master >= 0) {
    // Rounded up: 0.4 ms left still polls for 1 ms, where truncation would give 0 and end the read
    // early.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) break;
    pollfd p{master, POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char buffer[4096];
    // Takes no more than is still wanted; later bytes stay in the pseudo-terminal for the next
    // request.
    const ssize_t count = ::read(master, buffer, std::min<std::size_t>(n - got.size(), sizeof buffer));
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    got.insert(got.end(), buffer, buffer + count);
  }
  return got;
}

void Serve(int client) {
  Device device;
  if (!device.Make()) {
    std::fprintf(stderr, "serial_relay: no device: %s\n", std::strerror(errno));
    ::close(client);
    return;
  }
  const std::string hello = device.PortName() + "\n";
  bool ok = WriteAll(client, hello.data(), hello.size());
  while (ok) {
    char request = 0;
    if (!ReadAll(client, &request, 1)) break;
    std::uint32_t n = 0;
    std::uint32_t ms = 0;
    switch (request) {
      case relay::kWrite: {
        std::vector<char> bytes;
        ok = ReadU32(client, n);
        if (!ok) break;
        bytes.resize(n);
        ok = ReadAll(client, bytes.data(), n);
        if (!ok) break;
        // The bytes were read from the client even if the device has vanished, so that the next
        // request starts at the right place; the answer is then 0.
        const unsigned char all = device.master >= 0 && WriteAll(device.master, bytes.data(), n);
        ok = WriteAll(client, &all, 1);
        break;
      }
      case relay::kRead: {
        ok = ReadU32(client, n) && ReadU32(client, ms);
        if (!ok) break;
        const std::vector<char> got = ReadFromProgram(device.master, n, ms);
        ok = WriteU32(client, static_cast<std::uint32_t>(got.size())) &&
             WriteAll(client, got.data(), got.size());
        break;
      }
      case relay::kClose: {
        // Connection and link outlast this: later reads answer a count of 0.
        device.Vanish();
        const unsigned char done = 1;
        ok = WriteAll(client, &done, 1);
        break;
      }
      default:
        // An unknown request has no known length, so the next one could not be found in the
        // stream.
        ok = false;
    }
  }
  ::close(client);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: serial_relay DOSDEVICES_DIR PORT_FILE\n");
    return 2;
  }
  g_dosdevices = argv[1];
  // Writing to a client that has gone then fails in WriteAll and ends one connection, not the
  // whole process.
  signal(SIGPIPE, SIG_IGN);
  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // Port 0 in the zeroed address lets the system choose; getsockname puts the chosen number into
  // address for the port file.
  if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener, 64) != 0 ||
      ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    std::perror("serial_relay: listen");
    return 1;
  }
  {
    const std::string temporary = std::string(argv[2]) + ".part";
    // The unnamed stream is closed at the end of this statement, so the text is written out before
    // the rename.
    std::ofstream(temporary) << ntohs(address.sin_port) << "\n";
    std::rename(temporary.c_str(), argv[2]);  // whole or not there
  }
  for (;;) {
    const int client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) {
      if (errno == EINTR) continue;
      std::perror("serial_relay: accept");
      return 1;
    }
    const int on = 1;
    ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    std::thread(Serve, client).detach();
  }
}
