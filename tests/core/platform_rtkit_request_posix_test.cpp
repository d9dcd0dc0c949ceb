// The request for real-time priority: its messages byte for byte, the exchange against a bus
// of the test's own, and, where the daemons are installed, against the real service.
#include <fcntl.h>
#include <linux/capability.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <future>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

#include "platform/posix/real_time_priority.h"
#include "platform/posix/rtkit_request.h"
#include "support/temp_folder.h"

namespace vor::rtkit {
namespace {

using std::chrono::milliseconds;
using Bytes = std::vector<std::uint8_t>;

// Lowest byte first, whatever the machine's own order: Le32(160) gives A0 00 00 00.
Bytes Le32(std::uint32_t v) {
  return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
          static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
}
// A string on the wire ends with a zero byte that its length does not count. Callers write "1 + n"
// for that byte plus n bytes of padding up to the next multiple of 8.
Bytes Text(const std::string& s, std::size_t zeros = 0) {
  Bytes b(s.begin(), s.end());
  b.insert(b.end(), zeros, 0);
  return b;
}
// Adds no alignment of its own, so each part must bring the padding that the next one needs.
Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// Laid out by hand from the D-Bus wire format: offsets in the comments.
TEST(RtkitRequest, MakeThreadRealtimeMessageByteForByte) {
  // The fields run from 16 to 176, hence the length of 160, and the body is 8 + 4 = 12 bytes. The
  // first field shows the padding: 4 bytes of code and type, 4 of length and 29 of text end at 53,
  // and 1 + 2 zeros lead to 56. A signature has a length of one byte, not four.
  const Bytes expected = Join({
      Text("l"), {1, 0, 1}, Le32(12), Le32(2), Le32(160),               // 0: fixed header
      {1, 1}, Text("o", 1), Le32(29), Text("/org/freedesktop/RealtimeKit1", 1 + 2),  // 16
      {2, 1}, Text("s", 1), Le32(28), Text("org.freedesktop.RealtimeKit1", 1 + 3),   // 56
      {3, 1}, Text("s", 1), Le32(18), Text("MakeThreadRealtime", 1 + 5),              // 96
      {6, 1}, Text("s", 1), Le32(28), Text("org.freedesktop.RealtimeKit1", 1 + 3),   // 128
      {8, 1}, Text("g", 1), {2}, Text("tu", 1),                          // 168, ends at 176
      {8, 7, 6, 5, 4, 3, 2, 1}, Le32(10),                                // 176: body
  });
  // The thread id has eight different bytes, so a swapped or shortened number shows up in the
  // comparison.
  EXPECT_EQ(EncodeMethodCall(2, MakeThreadRealtimeCall(0x0102030405060708ull, 10)), expected);
}

// The field length leaves out the padding after the last field: the fields end at 125, so it is
// 125 - 16 = 109, although the message goes on to 128. With an empty body the signature field is
// left out altogether.
TEST(RtkitRequest, HelloMessageHasNoBodyAndNoSignature) {
  const Bytes expected = Join({
      Text("l"), {1, 0, 1}, Le32(0), Le32(1), Le32(109),
      {1, 1}, Text("o", 1), Le32(21), Text("/org/freedesktop/DBus", 1 + 2),  // 16, to 48
      {2, 1}, Text("s", 1), Le32(20), Text("org.freedesktop.DBus", 1 + 3),   // 48, to 80
      {3, 1}, Text("s", 1), Le32(5), Text("Hello", 1 + 2),                   // 80, to 96
      {6, 1}, Text("s", 1), Le32(20), Text("org.freedesktop.DBus", 1 + 3),   // 96, to 125 + 3
  });
  EXPECT_EQ(EncodeMethodCall(1, HelloCall()), expected);
}

// An answer as a bus sends it, in either byte order.
Bytes BusAnswer(std::uint8_t type, std::uint32_t reply_serial, const std::string& error_name,
             bool big_endian) {
  // Only the 32-bit numbers depend on the byte order; codes, types and text are single bytes and
  // stay as they are.
  auto u32 = [big_endian](std::uint32_t v) {
    Bytes b = Le32(v);
    if (big_endian) std::reverse(b.begin(), b.end());
    return b;
  };
  // Eight bytes from offset 16 end at 24, so the error name can follow without padding.
  Bytes fields = Join({{5, 1}, Text("u", 1), u32(reply_serial)});  // 8 bytes
  if (!error_name.empty()) {
    fields = Join({fields, {4, 1}, Text("s", 1), u32(static_cast<std::uint32_t>(error_name.size())),
                   Text(error_name, 1)});
  }
  // Taken before the padding, which the field length must not count. For the AccessDenied error it
  // is 8 + 8 + 39 + 1 = 56, and the message has 16 + 56 = 72 bytes, already a multiple of 8. The
  // body length is 0, so the padded header is the whole message.
  const std::uint32_t fields_length = static_cast<std::uint32_t>(fields.size());
  Bytes message = Join({Text(big_endian ? "B" : "l"), {type, 1, 1}, u32(0), u32(7),
                        u32(fields_length), fields});
  while (message.size() % 8 != 0) message.push_back(0);
  return message;
}

// A message cut short must be told apart from a broken one: the first means read on, the second
// means give up. Each message is tried whole, one byte short, and at 15 bytes, one less than the
// fixed part of the header.
TEST(RtkitRequest, AnswersParseInEitherByteOrder) {
  for (const bool big : {false, true}) {
    const Bytes error = BusAnswer(3, 2, "org.freedesktop.DBus.Error.AccessDenied", big);
    MessageHeader header;
    ASSERT_EQ(ParseMessageHeader(error.data(), error.size(), header), Parse::kDone) << big;
    EXPECT_EQ(header.type, 3);
    EXPECT_EQ(header.reply_serial, 2u);
    EXPECT_EQ(header.error_name, "org.freedesktop.DBus.Error.AccessDenied");
    EXPECT_EQ(header.size, error.size());
    EXPECT_EQ(ParseMessageHeader(error.data(), error.size() - 1, header), Parse::kIncomplete);
    EXPECT_EQ(ParseMessageHeader(error.data(), 15, header), Parse::kIncomplete);
  }
  Bytes bad = BusAnswer(2, 2, "", false);
  // The first byte names the byte order, 'l' or 'B'. Without it no number can be read, so more
  // bytes would not help.
  bad[0] = 'x';
  MessageHeader header;
  EXPECT_EQ(ParseMessageHeader(bad.data(), bad.size(), header), Parse::kMalformed);
}

// A bus of the test's own on a unix socket: checks the authentication, takes the two calls
// and answers as told.
class FakeBus {
 public:
  // kSilent still takes the authentication and both calls, but leaves them unanswered so that the
  // client runs into its time limit.
  enum class Reply { kGrant, kRefuse, kSilent };

  // The socket is listening before the thread starts, so a client may connect as soon as the
  // constructor returns, even if accept has not been reached yet.
  FakeBus(const std::string& path, Reply reply) : path_(path), reply_(reply) {
    listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address starts zeroed and its last byte is never written, so the path stays terminated
    // even when it is cut.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    EXPECT_EQ(bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(listen(listener_, 1), 0);
    thread_ = std::thread([this] { Serve(); });
  }
  // The join waits for Serve, which ends after its client has hung up. Some client must therefore
  // have connected, or accept keeps the destructor waiting.
  ~FakeBus() {
    thread_.join();
    close(listener_);
  }
  // What came after BEGIN: the two calls.
  Bytes received;
  // Set before the bus answers the two calls, so it is complete once a client has its grant. It
  // keeps the leading zero byte and the closing CRLF.
  std::string auth_line;

 private:
  // Plays one connection in the order the protocol asks: the authentication line, OK, BEGIN with
  // the two calls, the answers, then waiting for the client to close. One client is served, then
  // the thread ends.
  void Serve() {
    const int client = accept(listener_, nullptr, nullptr);
    if (client < 0) return;
    std::string text;
    char c = 0;
    // One byte at a time, so that nothing after the line end is taken from the socket and lost to
    // the loop that collects the calls.
    while (read(client, &c, 1) == 1) {
      text += c;
      if (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0) break;
    }
    auth_line = text;
    const std::string ok = "OK 0123456789abcdef0123456789abcdef\r\n";
    EXPECT_EQ(write(client, ok.data(), ok.size()), static_cast<ssize_t>(ok.size()));
    // BEGIN, then the calls, until both are whole.
    Bytes in;
    for (;;) {
      const std::size_t begin = std::strlen("BEGIN\r\n");
      if (in.size() > begin) {
        MessageHeader first, second;
        const Bytes calls(in.begin() + begin, in.end());
        // A read may end in the middle of a message, so the whole buffer is parsed again after
        // each one. The second call starts where the first ends, and first.size is used only once
        // the first has parsed.
        if (ParseMessageHeader(calls.data(), calls.size(), first) == Parse::kDone &&
            ParseMessageHeader(calls.data() + first.size, calls.size() - first.size, second) ==
                Parse::kDone) {
          received = calls;
          break;
        }
      }
      std::uint8_t chunk[1024];
      const ssize_t got = read(client, chunk, sizeof chunk);
      // The client closed early or the read failed; received then stays empty, and a test that
      // compares it fails.
      if (got <= 0) break;
      in.insert(in.end(), chunk, chunk + got);
    }
    if (reply_ != Reply::kSilent) {
      // The answer the client wants, to serial 2, comes behind the one to Hello (serial 1) and a
      // signal that answers nothing. They leave in one write, so the client must separate them by
      // their sizes and skip the first two.
      Bytes out = Join({BusAnswer(2, 1, "", false), BusAnswer(4, 0, "", false)});  // Hello, a signal
      // The refusal is big-endian after two little-endian messages, so the client must take the
      // byte order from each message anew.
      out = Join({out, reply_ == Reply::kGrant
                           ? BusAnswer(2, 2, "", false)
                           : BusAnswer(3, 2, "org.freedesktop.DBus.Error.AccessDenied", true)});
      EXPECT_EQ(write(client, out.data(), out.size()), static_cast<ssize_t>(out.size()));
    }
    std::uint8_t rest[64];
    // Holding the connection open until the client leaves makes silence end in its time limit
    // rather than in a closed connection.
    while (read(client, rest, sizeof rest) > 0) {
    }
    close(client);
  }

  std::string path_;
  Reply reply_;
  int listener_ = -1;
  std::thread thread_;
};

// The request with a guard: a hang fails the test instead of stopping the suite.
Answer Ask(const std::string& socket, milliseconds limit) {
  auto asking = std::async(std::launch::async,
                           [&] { return RequestRealTime(socket, 4242, 10, limit); });
  // Ten seconds lie well above the longest limit the tests pass, 2000 ms, so only a real hang gets
  // here.
  if (asking.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
    ADD_FAILURE() << "the request does not end";
    // Returning is no way out: the destructor of a future from std::async waits for its task, so
    // it would hang as well.
    std::abort();
  }
  return asking.get();
}

TEST(RtkitRequest, GrantedAfterHelloAndASignal) {
  test::TempFolder folder;
  const std::string socket = folder.path() + "/bus";
  Answer answer;
  Bytes received;
  std::string auth;
  {
    FakeBus bus(socket, FakeBus::Reply::kGrant);
    answer = Ask(socket, milliseconds(2000));
    // Copied while the bus exists; it is gone after the closing brace.
    received = bus.received;
    auth = bus.auth_line;
  }
  EXPECT_TRUE(answer.granted) << answer.failure;
  // The user id is sent as decimal digits, each written as the hex code of its character. The
  // digits are 0x30 to 0x39, so a 3 goes before each: user 1000 becomes 31303030.
  EXPECT_EQ(auth, std::string(1, '\0') + "AUTH EXTERNAL " + [] {
    std::string hex;
    for (const char c : std::to_string(geteuid())) hex += "3" + std::string(1, c);
    return hex;
  }() + "\r\n");
  // Serial 1 for Hello and 2 for the request, with the thread id and priority that Ask passes.
  EXPECT_EQ(received, Join({EncodeMethodCall(1, HelloCall()),
                            EncodeMethodCall(2, MakeThreadRealtimeCall(4242, 10))}));
}

TEST(RtkitRequest, RefusalOrSilenceEndsWithTheReason) {
  struct Case {
    FakeBus::Reply reply;
    milliseconds limit;
    std::string failure;
  };
  const Case cases[] = {
      {FakeBus::Reply::kRefuse, milliseconds(2000), "org.freedesktop.DBus.Error.AccessDenied"},
      {FakeBus::Reply::kSilent, milliseconds(50), "no answer in time"},
  };
  for (const Case& c : cases) {
    test::TempFolder folder;
    const std::string socket = folder.path() + "/bus";
    FakeBus bus(socket, c.reply);
    const Answer answer = Ask(socket, c.limit);
    EXPECT_FALSE(answer.granted);
    EXPECT_EQ(answer.failure, c.failure);
  }
  test::TempFolder folder;
  const Answer none = Ask(folder.path() + "/none", milliseconds(50));
  EXPECT_FALSE(none.granted);
  // Finding the text at position 0 is a test for the beginning only; what follows it may vary.
  EXPECT_EQ(none.failure.rfind("no system bus", 0), 0u) << none.failure;
}

// Root's right to set real-time priority leaves the calling thread alone (capabilities are per
// thread), so that with an rtprio limit of 0 it must ask the service as any user would.
bool DropOwnNicePrivilege() {
  // A pid of 0 means the calling thread.
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  // Version 3 spreads the capability bits over two 32-bit words, hence the array and the index
  // below.
  __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
  if (syscall(SYS_capget, &header, data) != 0) return false;
  // Setting replaces the whole sets, so they are read first and a single bit is taken out. The
  // permitted set keeps it; the kernel checks the effective one.
  data[CAP_TO_INDEX(CAP_SYS_NICE)].effective &= ~CAP_TO_MASK(CAP_SYS_NICE);
  return syscall(SYS_capset, &header, data) == 0;
}

TEST(RaiseToRealTime, SaysWhatTheThreadGot) {
  using Policy = vor::ThreadScheduling::Policy;
  struct Case {
    const char* name;
    bool privileged;
    // Empty means no bus is started and the socket path leads nowhere, so the thread has to manage
    // without the service.
    std::optional<FakeBus::Reply> bus;
    vor::ThreadScheduling got;
    int policy;  // what the kernel then says of the thread
  };
  const Case cases[] = {
      {"root sets SCHED_FIFO itself", true, std::nullopt, {Policy::kFifo, 10, false}, SCHED_FIFO},
      // The test's bus grants without changing the thread: the answer alone tells.
      {"granted through the service", false, FakeBus::Reply::kGrant,
       {Policy::kRoundRobin, 10, true}, SCHED_OTHER},
      {"refused", false, FakeBus::Reply::kRefuse, {Policy::kNormal, 0, false}, SCHED_OTHER},
  };
  rlimit rtprio{};
  getrlimit(RLIMIT_RTPRIO, &rtprio);
  rlimit rttime{};
  getrlimit(RLIMIT_RTTIME, &rttime);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Root alone sets it itself; an rtprio limit would let any thread do so.
    if (c.privileged ? geteuid() != 0 : rtprio.rlim_cur >= 10) continue;
    test::TempFolder folder;
    const std::string socket = folder.path() + "/bus";
    std::optional<FakeBus> bus;
    // Built in place, since a bus owns a running thread and can be neither copied nor moved.
    if (c.bus) bus.emplace(socket, *c.bus);
    vor::ThreadScheduling got;
    int policy = -1;
    bool dropped = true;
    std::thread raised([&] {
      // Done inside the new thread, so the privilege is lost to that thread alone and later cases
      // start with it intact.
      if (!c.privileged && geteuid() == 0) dropped = DropOwnNicePrivilege();
      if (!dropped) return;
      got = vor::RaiseToRealTime(10, socket.c_str());
      // Zero asks about the calling thread. The reset-on-fork flag comes back mixed into the
      // policy and is masked off for the comparison.
      policy = sched_getscheduler(0) & ~SCHED_RESET_ON_FORK;
    });
    raised.join();
    ASSERT_TRUE(dropped);
    EXPECT_EQ(got, c.got);
    EXPECT_EQ(policy, c.policy);
  }
  // Asking the service lowered the process's real-time processor limit; root may lift it again.
  setrlimit(RLIMIT_RTTIME, &rttime);
}

// --- The real service, on a system bus of the test's own ---------------------------------

constexpr const char* kBusDaemon = "/usr/bin/dbus-daemon";
constexpr const char* kRtkitDaemon = "/usr/libexec/rtkit-daemon";
constexpr const char* kPolkitDaemon = "/usr/lib/polkit-1/polkitd";

// Runs a program with the given bus as its system bus and its standard streams on /dev/null.
// Returns the child's pid, or -1 when the fork fails, which Stop accepts.
pid_t Start(const std::vector<std::string>& argv, const std::string& bus_address) {
  const pid_t child = fork();
  if (child == 0) {
    setenv("DBUS_SYSTEM_BUS_ADDRESS", bus_address.c_str(), 1);
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    std::vector<char*> args;
    // The pointers lead into argv's strings, which outlive the execv; it does not write to them.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    // Reached only when execv fails. _exit skips the exit handlers and the buffered output that
    // the child copied from the test program.
    _exit(127);
  }
  return child;
}

// The socket exists a moment before the bus takes connections on it.
bool BusAccepts(const std::string& socket_path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, socket_path.c_str(), sizeof address.sun_path - 1);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const bool accepts = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return accepts;
}

void Stop(pid_t child) {
  // A pid of -1 from a failed fork would make kill signal every process it may reach, and 0 its
  // own process group.
  if (child <= 0) return;
  kill(child, SIGTERM);
  // Waiting reaps the child and makes sure it has ended before the test's folder goes.
  waitpid(child, nullptr, 0);
}

TEST(RtkitRequest, RealServiceMakesTheThreadRealTime) {
  for (const char* daemon : {kBusDaemon, kRtkitDaemon, kPolkitDaemon}) {
    if (access(daemon, X_OK) != 0) GTEST_SKIP() << daemon << " is not installed (package rtkit)";
  }
  if (geteuid() != 0) GTEST_SKIP() << "the real-time service must be started as root";
  test::TempFolder folder;
  chmod(folder.path().c_str(), 0755);  // the daemons drop root and must still reach the socket
  const std::string socket = folder.path() + "/system_bus_socket";
  const std::string config = folder.path() + "/bus.conf";
  // The stream is a temporary, closed at the end of the statement, so the file is complete before
  // the bus reads it.
  std::ofstream(config) << "<busconfig><type>system</type><listen>unix:path=" << socket
                        << "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                           "<allow user=\"*\"/><allow own=\"*\"/>"
                           "<allow send_destination=\"*\"/><allow receive_sender=\"*\"/>"
                           "</policy></busconfig>\n";
  const std::string address = "unix:path=" + socket;
  const pid_t bus = Start({kBusDaemon, "--config-file=" + config, "--nofork"}, address);
  // Up to 200 tries 10 ms apart, about two seconds. The other two daemons need the bus, so they
  // start after it.
  for (int i = 0; i < 200 && !BusAccepts(socket); ++i) {
    std::this_thread::sleep_for(milliseconds(10));
  }
  const pid_t polkit = Start({kPolkitDaemon, "--no-debug"}, address);
  // A failed try is repeated after 50 ms for ten seconds, so at most some 200 requests; the burst
  // limit of 1000 leaves room for them.
  const pid_t rtkit = Start({kRtkitDaemon, "--no-canary", "--actions-per-burst-max=1000"},
                            address);

  // The service serves only processes with a real-time processor limit (root may lift it
  // again afterwards). Asked from a thread of its own, which alone becomes real-time, and
  // again while the daemons come up.
  rlimit unlimited{};
  getrlimit(RLIMIT_RTTIME, &unlimited);
  // In microseconds: 200 ms of real-time processor time without a blocking call.
  const rlimit limited{200000, 200000};
  ASSERT_EQ(setrlimit(RLIMIT_RTTIME, &limited), 0);
  Answer answer;
  int policy = -1;
  std::thread asker([&] {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    do {
      // gettid must be called here, in the asking thread, as that is the one to be raised. A try
      // begun just before the deadline may run a second past it.
      answer = RequestRealTime(socket, static_cast<std::uint64_t>(gettid()), 5, milliseconds(1000));
      if (answer.granted) break;
      std::this_thread::sleep_for(milliseconds(50));
    } while (std::chrono::steady_clock::now() < give_up);
    policy = sched_getscheduler(0) & ~SCHED_RESET_ON_FORK;
  });
  asker.join();
  setrlimit(RLIMIT_RTTIME, &unlimited);
  // The bus goes last, after the daemons that are connected to it.
  Stop(rtkit);
  Stop(polkit);
  Stop(bus);
  EXPECT_TRUE(answer.granted) << answer.failure;
  EXPECT_EQ(policy, SCHED_RR);
}

}  // namespace
}  // namespace vor::rtkit
