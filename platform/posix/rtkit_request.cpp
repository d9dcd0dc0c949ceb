/*
 * Speaks just enough of the D-Bus protocol to make one method call and wait for its result under a
 * single deadline. RequestRealTime connects, goes through the text authentication, then sends
 * Hello and the real call together. Writer builds the outgoing messages; ParseMessageHeader uses
 * Reader to find where a received message ends and what it answers, and bodies are dropped unread.
 * One buffer serves both the text and the binary phase, so bytes that arrive early are kept. The
 * socket does not block: the helpers try first and poll when nothing can move.
 */
#include "platform/posix/rtkit_request.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vor::rtkit {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint8_t kMethodCall = 1;
constexpr std::uint8_t kMethodReturn = 2;
constexpr std::uint8_t kError = 3;
// Replies are matched to calls by these numbers. They must be nonzero and distinct; 0 in a parsed
// header means that it names no call.
constexpr std::uint32_t kHelloSerial = 1;
constexpr std::uint32_t kRequestSerial = 2;
constexpr std::size_t kLargestMessage = 1 << 20;  // far more than any answer here

// Marshals in little-endian order; alignment counts from the start of the message.
class Writer {
 public:
  std::vector<std::uint8_t> bytes;

  void Align(std::size_t boundary) {
    while (bytes.size() % boundary != 0) bytes.push_back(0);
  }
  void U8(std::uint8_t v) { bytes.push_back(v); }
  void U32(std::uint32_t v) {
    Align(4);
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void U64(std::uint64_t v) {
    Align(8);
    for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void String(const std::string& s) {
    U32(static_cast<std::uint32_t>(s.size()));
    bytes.insert(bytes.end(), s.begin(), s.end());
    bytes.push_back(0);
  }
  // The length is a single byte, unlike that of String, so a signature can have at most 255
  // characters and needs no alignment.
  void Signature(const std::string& s) {
    U8(static_cast<std::uint8_t>(s.size()));
    bytes.insert(bytes.end(), s.begin(), s.end());
    bytes.push_back(0);
  }
  // A header field is a structure on an 8-byte boundary: its code, the signature of the value,
  // then the value. Field(3, 's', "Hello") gives 3, 1, 's', 0, the length 5 in four bytes, the
  // text and a NUL, 14 bytes in all.
  void Field(std::uint8_t code, char type, const std::string& value) {
    Align(8);
    U8(code);
    Signature(std::string(1, type));
    if (type == 'g') {
      Signature(value);
    } else {
      String(value);
    }
  }
  // Overwrites four bytes that must already be there, for a length known only after what follows
  // it has been written.
  void PutU32At(std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  }
};

// Reads a message that may come in either byte order.
class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t n, bool big_endian)
      : data_(data), n_(n), big_(big_endian) {}

  // The position may step past the end here; the result tells, and the reads check again before
  // they touch the data.
  bool Align(std::size_t boundary) {
    while (at_ % boundary != 0) ++at_;
    return at_ <= n_;
  }
  bool U8(std::uint8_t& v) {
    if (at_ + 1 > n_) return false;
    v = data_[at_++];
    return true;
  }
  bool U32(std::uint32_t& v) {
    if (!Align(4) || at_ + 4 > n_) return false;
    v = 0;
    for (int i = 0; i < 4; ++i) {
      // The byte of weight i sits at the mirrored place in big-endian order: 0, 0, 1, 2 reads as
      // 258.
      const std::uint32_t b = data_[at_ + (big_ ? 3 - i : i)];
      v |= b << (8 * i);
    }
    at_ += 4;
    return true;
  }
  bool Bytes(std::size_t count, std::string& s) {
    // The extra 1 is the closing NUL, which the length leaves out. The bounds test must come
    // first, as the second test reads that byte.
    if (at_ + count + 1 > n_ || data_[at_ + count] != 0) return false;
    s.assign(reinterpret_cast<const char*>(data_ + at_), count);
    at_ += count + 1;
    return true;
  }
  bool String(std::string& s) {
    std::uint32_t length = 0;
    return U32(length) && Bytes(length, s);
  }
  bool Signature(std::string& s) {
    std::uint8_t length = 0;
    return U8(length) && Bytes(length, s);
  }
  std::size_t at() const { return at_; }
  void Seek(std::size_t at) { at_ = at; }

 private:
  const std::uint8_t* data_;
  std::size_t n_;
  bool big_;
  std::size_t at_ = 0;
};

// Rounded up: with 0.4 ms left, poll() waits 1 ms, where 0 would make the caller spin until the
// deadline.
int MillisecondsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left <= 0 ? 0 : static_cast<int>(left);
}

bool WaitFor(int fd, short events, Clock::time_point deadline) {
  for (;;) {
    pollfd p{fd, events, 0};
    const int ready = ::poll(&p, 1, MillisecondsLeft(deadline));
    // An error or hang-up also counts as ready; the send or recv that follows then reports it.
    if (ready > 0) return true;
    if (ready == 0 || errno != EINTR) return false;
  }
}

bool SendAll(int fd, const std::vector<std::uint8_t>& bytes, Clock::time_point deadline) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    // MSG_NOSIGNAL turns a closed connection into an EPIPE error, where SIGPIPE could end the
    // process.
    const ssize_t put = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (put > 0) {
      done += static_cast<std::size_t>(put);
    } else if (put < 0 && errno != EAGAIN && errno != EINTR) {
      return false;
    } else if (!WaitFor(fd, POLLOUT, deadline)) {
      return false;
    }
  }
  return true;
}

// Appends what has come; false on time-out, error or end of stream.
bool ReceiveMore(int fd, std::vector<std::uint8_t>& buffer, Clock::time_point deadline) {
  for (;;) {
    std::uint8_t chunk[4096];
    // Bytes already waiting are taken even after the deadline, which counts only once the socket
    // is empty.
    const ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
    if (got > 0) {
      buffer.insert(buffer.end(), chunk, chunk + got);
      return true;
    }
    if (got == 0 || (errno != EAGAIN && errno != EINTR)) return false;
    if (!WaitFor(fd, POLLIN, deadline)) return false;
  }
}

// The authentication wants the user id as the hex of its decimal digits: 1000 becomes 31303030.
std::string Hex(const std::string& text) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  for (const unsigned char c : text) {
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out;
}

// Owns the descriptor and closes it on every way out of RequestRealTime. Copying is ruled out
// because two owners would close it twice.
class Socket {
 public:
  explicit Socket(int fd) : fd_(fd) {}
  ~Socket() {
    if (fd_ >= 0) ::close(fd_);
  }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

Answer Failure(std::string why) {
  Answer a;
  a.failure = std::move(why);
  return a;
}

}  // namespace

std::vector<std::uint8_t> EncodeMethodCall(std::uint32_t serial, const MethodCall& call) {
  Writer w;
  w.U8('l');
  w.U8(kMethodCall);
  w.U8(0);  // flags: a reply is wanted
  w.U8(1);  // protocol version
  w.U32(static_cast<std::uint32_t>(call.body.size()));
  w.U32(serial);
  const std::size_t length_at = w.bytes.size();
  w.U32(0);
  w.Align(8);
  const std::size_t fields_start = w.bytes.size();
  w.Field(1, 'o', call.path);
  w.Field(2, 's', call.interface);
  w.Field(3, 's', call.member);
  w.Field(6, 's', call.destination);
  if (!call.signature.empty()) w.Field(8, 'g', call.signature);
  // The length leaves out the padding before the first field and after the last one, so it is
  // taken before the next Align.
  w.PutU32At(length_at, static_cast<std::uint32_t>(w.bytes.size() - fields_start));
  w.Align(8);
  w.bytes.insert(w.bytes.end(), call.body.begin(), call.body.end());
  return w.bytes;
}

MethodCall HelloCall() {
  return {"org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "Hello", "",
          {}};
}

MethodCall MakeThreadRealtimeCall(std::uint64_t thread_id, std::uint32_t priority) {
  // The body starts on an 8-byte boundary of the message, so its own alignment is the same.
  Writer body;
  body.U64(thread_id);
  body.U32(priority);
  return {"org.freedesktop.RealtimeKit1", "/org/freedesktop/RealtimeKit1",
          "org.freedesktop.RealtimeKit1", "MakeThreadRealtime", "tu", body.bytes};
}

// The header is written only once the whole message is in, so on kIncomplete it is unchanged and
// the caller can try again with more bytes.
Parse ParseMessageHeader(const std::uint8_t* data, std::size_t n, MessageHeader& header) {
  if (n < 16) return Parse::kIncomplete;
  if (data[0] != 'l' && data[0] != 'B') return Parse::kMalformed;
  Reader fixed(data, n, data[0] == 'B');
  fixed.Seek(4);
  std::uint32_t body_length = 0, serial = 0, fields_length = 0;
  fixed.U32(body_length);
  fixed.U32(serial);
  fixed.U32(fields_length);
  // Checked before the sizes are added up, so a wild length neither overflows the sum nor keeps
  // the caller collecting bytes.
  if (fields_length > kLargestMessage || body_length > kLargestMessage) return Parse::kMalformed;
  const std::size_t fields_end = 16 + fields_length;
  // The fields are padded to 8 before the body: 61 bytes of fields end at 77, the body starts at
  // 80, and 9 bytes of body make a size of 89.
  const std::size_t size = (fields_end + 7) / 8 * 8 + body_length;
  if (n < size) return Parse::kIncomplete;

  header = MessageHeader{};
  header.type = data[1];
  header.size = size;
  // Ends at the last field, so a bad length inside a field cannot reach into the body.
  Reader r(data, fields_end, data[0] == 'B');
  r.Seek(16);
  // Aligning after the last field may step past the end, from 77 to 80 say; that ends the loop
  // normally.
  while (r.Align(8) && r.at() < fields_end) {
    std::uint8_t code = 0;
    std::string type;
    if (!r.U8(code) || !r.Signature(type) || type.size() != 1) return Parse::kMalformed;
    std::string text;
    std::uint32_t number = 0;
    switch (type[0]) {
      case 's':
      case 'o':
        if (!r.String(text)) return Parse::kMalformed;
        break;
      case 'g':
        if (!r.Signature(text)) return Parse::kMalformed;
        break;
      case 'u':
      case 'h':
        if (!r.U32(number)) return Parse::kMalformed;
        break;
      // A value of unknown type has no known length, so the fields after it could not be found.
      default:
        return Parse::kMalformed;
    }
    if (code == 4) header.error_name = text;
    if (code == 5) header.reply_serial = number;
  }
  return Parse::kDone;
}

Answer RequestRealTime(const std::string& bus_socket, std::uint64_t thread_id,
                       std::uint32_t priority, std::chrono::milliseconds limit) {
  // One deadline for all the steps together, so a slow bus cannot use up the limit several times.
  const auto deadline = Clock::now() + limit;
  sockaddr_un address{};
  // The path needs room for its NUL, so a length equal to the array is already too long.
  if (bus_socket.size() >= sizeof address.sun_path) return Failure("socket path too long");
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, bus_socket.c_str(), bus_socket.size() + 1);
  Socket bus(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (bus.fd() < 0 ||
      ::connect(bus.fd(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    return Failure(std::string("no system bus: ") + std::strerror(errno));
  }

  // The bus knows who we are from the socket; we only name our user id.
  const std::string auth =
      std::string(1, '\0') + "AUTH EXTERNAL " + Hex(std::to_string(::geteuid())) + "\r\n";
  if (!SendAll(bus.fd(), std::vector<std::uint8_t>(auth.begin(), auth.end()), deadline)) {
    return Failure("the bus did not take the authentication");
  }
  std::vector<std::uint8_t> buffer;
  std::string line;
  for (;;) {
    // The whole buffer is searched again after each receive, so a line end split between two
    // receives is still found.
    const std::string seen(buffer.begin(), buffer.end());
    if (const auto end = seen.find("\r\n"); end != std::string::npos) {
      line = seen.substr(0, end);
      buffer.erase(buffer.begin(), buffer.begin() + static_cast<long>(end + 2));
      break;
    }
    if (buffer.size() > 512 || !ReceiveMore(bus.fd(), buffer, deadline)) {
      return Failure("no answer to the authentication");
    }
  }
  if (line.rfind("OK ", 0) != 0) return Failure("authentication refused: " + line);

  // BEGIN ends the text phase. Both calls follow without waiting for a reply, which saves a round
  // trip; Hello has to be the first message on the connection.
  const std::string begin = "BEGIN\r\n";
  std::vector<std::uint8_t> out(begin.begin(), begin.end());
  for (const auto& message : {EncodeMethodCall(kHelloSerial, HelloCall()),
                              EncodeMethodCall(kRequestSerial,
                                               MakeThreadRealtimeCall(thread_id, priority))}) {
    out.insert(out.end(), message.begin(), message.end());
  }
  if (!SendAll(bus.fd(), out, deadline)) return Failure("the bus did not take the request");

  // Signals and the answer to Hello may come first.
  for (;;) {
    MessageHeader header;
    const Parse parsed = ParseMessageHeader(buffer.data(), buffer.size(), header);
    if (parsed == Parse::kMalformed) return Failure("malformed message from the bus");
    if (parsed == Parse::kIncomplete) {
      if (!ReceiveMore(bus.fd(), buffer, deadline)) return Failure("no answer in time");
      continue;
    }
    // Done before the message is judged, so one that is of no interest is gone when the loop goes
    // round.
    buffer.erase(buffer.begin(), buffer.begin() + static_cast<long>(header.size));
    // A refused Hello ends the wait too, since the request cannot succeed without it.
    if (header.type == kError && (header.reply_serial == kRequestSerial ||
                                  header.reply_serial == kHelloSerial)) {
      return Failure(header.error_name);
    }
    if (header.type == kMethodReturn && header.reply_serial == kRequestSerial) {
      Answer granted;
      granted.granted = true;
      return granted;
    }
  }
}

}  // namespace vor::rtkit
