// Everything at once, for ThreadSanitizer above all: a device that floods, ticks at the
// smallest period in auto mode with the CRC, manual sends and list loads from this thread, and
// both logs. Afterwards the logs hold every received byte and every transmission, in order.
// Linux only: the Windows test device relays one request at a time, so it cannot be written
// and read by two threads at once.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <optional>
#include <regex>
#include <thread>

#include "core/connected_fixture.h"
#include "log/log_stream.h"
#include "tx/hex_list.h"
#include "tx/sent_bytes.h"

namespace vor::test {
namespace {

using std::chrono::milliseconds;
using Bytes = std::vector<std::uint8_t>;

struct Command {
  Bytes bytes;    // as they go out on the line
  bool manual;    // logged when staged, not when written
  std::string text;  // the command record's text as stored
};

Command MakeCommand(Bytes bytes, bool manual) {
  Command c{std::move(bytes), manual, {}};
  std::string narrow;
  for (const char16_t ch : FormatSentBytes(c.bytes.data(), c.bytes.size())) {
    narrow.push_back(static_cast<char>(ch));
  }
  AppendStoredForm(narrow, c.text);
  return c;
}

Bytes WithCrc(Bytes line) {
  const std::uint16_t crc = CalcCrc16(line.data(), static_cast<int>(line.size()));
  line.push_back(static_cast<std::uint8_t>(crc & 0xFF));
  line.push_back(static_cast<std::uint8_t>(crc >> 8));
  return line;
}

const std::regex kRecordStart(R"(^(\d+\.\d{6},\d\d:\d\d:\d\d),CMD,)");
const std::regex kStamp(R"(^(\d+\.\d{6},\d\d:\d\d:\d\d),)");

struct Record {
  std::size_t command;  // index into the commands
  std::string stamp;    // elapsed seconds and clock text
};

// Splits the RAW log into records of the known commands; nothing may be left over.
std::optional<std::vector<Record>> ParseRaw(const std::string& raw,
                                            const std::vector<Command>& commands) {
  std::vector<Record> records;
  std::size_t at = raw.find("\r\n") + 2;
  while (at < raw.size()) {
    std::smatch m;
    const std::string rest = raw.substr(at, 64);
    if (!std::regex_search(rest, m, kRecordStart)) return std::nullopt;
    const std::size_t text = at + static_cast<std::size_t>(m.length(0));
    std::optional<std::size_t> found;
    for (std::size_t k = 0; k < commands.size() && !found; ++k) {
      const std::string& t = commands[k].text;
      if (raw.compare(text, t.size(), t) != 0) continue;
      const std::string after = raw.substr(text + t.size(), 64);
      if (after.empty() || std::regex_search(after, kRecordStart)) found = k;
    }
    if (!found) return std::nullopt;
    records.push_back({*found, m[1].str()});
    at = text + commands[*found].text.size();
  }
  return records;
}

class AllAtOnceTest : public ConnectedFixture {
 protected:
  std::string WriteList(const std::string& name, const char* lines) {
    const std::string path = logs.path() + "/" + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fputs(lines, f);
    std::fclose(f);
    return path;
  }
};

TEST_F(AllAtOnceTest, LogsHoldEveryByteAndEveryTransmissionInOrder) {
  const std::string list_a = WriteList("a.cmd", "41,42\n43\n");
  const std::string list_b = WriteList("b.cmd", "44,45,46\n");
  const std::vector<Command> commands = {
      MakeCommand(WithCrc({0x41, 0x42}), false), MakeCommand(WithCrc({0x43}), false),
      MakeCommand(WithCrc({0x44, 0x45, 0x46}), false), MakeCommand({0x61, 0x62}, true)};

  view.SetNextChoice(list_a);
  dlg.OnBrowseCmdFile();
  dlg.m_shared.StoreBoundCheck(IDC_ADD_CRC, 1);
  dlg.m_shared.StoreBoundCheck(IDC_LOOP, 1);
  dlg.OnAutoMode();
  SetCommandText(u"61,62");
  Connect(1);

  std::atomic<bool> stop{false};
  std::string flood;
  std::thread device_out([&] {
    Bytes chunk(1000);
    for (std::size_t n = 0; !stop && n < 4000; ++n) {
      for (std::size_t i = 0; i < chunk.size(); ++i) {
        chunk[i] = static_cast<std::uint8_t>('A' + (n * chunk.size() + i) % 26);
      }
      if (!pty.Write(chunk)) break;
      flood.append(chunk.begin(), chunk.end());
    }
  });
  Bytes wire;
  std::thread device_in([&] {
    while (!stop) {
      const Bytes got = pty.ReadExactly(1 << 16, milliseconds(20));
      wire.insert(wire.end(), got.begin(), got.end());
    }
  });

  const auto end = std::chrono::steady_clock::now() + milliseconds(1500);
  for (int round = 0; std::chrono::steady_clock::now() < end; ++round) {
    dlg.OnSend();
    ASSERT_TRUE(WaitFor([&] { return dlg.m_shared.Values().tx_pending == 0; }));
    if (round % 5 == 4) {
      view.SetNextChoice(round % 10 == 4 ? list_b : list_a);
      dlg.OnBrowseCmdFile();
      dlg.OnAutoMode();
    }
    std::this_thread::sleep_for(milliseconds(10));
  }
  stop = true;
  device_out.join();
  device_in.join();
  // Every byte of the flood has been read before the receiver stops, and every byte sent has
  // reached the device before the port closes.
  ASSERT_TRUE(WaitFor([&] {
    const std::u16string shown = view.Control(IDC_RX_VIEW);
    return !shown.empty() && shown[0] == static_cast<char16_t>(flood.back());
  }));
  dlg.OnManualMode();
  for (Bytes got; !(got = pty.ReadExactly(1 << 20, milliseconds(300))).empty();) {
    wire.insert(wire.end(), got.begin(), got.end());
  }
  dlg.OnDisconnect();
  EXPECT_EQ(view.Pane(0).find(u"書き込めなかった"), std::u16string::npos) << "nothing lost";

  // The RAW log: whole records of the known commands.
  const std::string raw = ReadFileBytes(ToUtf8(dlg.RawFile()));
  ASSERT_EQ(raw.substr(0, 3), "#\r\n");
  const auto records = ParseRaw(raw, commands);
  ASSERT_TRUE(records) << "the RAW log is not a sequence of whole records";
  ASSERT_GT(records->size(), 100u);

  // The line carries the records' commands in their order; a manual command is logged when
  // staged, so it may come before the list line whose write was under way at that moment.
  std::size_t at = 0;
  auto matches = [&](std::size_t k) {
    const Bytes& b = commands[k].bytes;
    return at + b.size() <= wire.size() && std::equal(b.begin(), b.end(), wire.begin() + at);
  };
  for (std::size_t r = 0; r < records->size(); ++r) {
    const std::size_t k = (*records)[r].command;
    if (!matches(k) && commands[k].manual && r + 1 < records->size() &&
        matches((*records)[r + 1].command)) {
      at += commands[(*records)[r + 1].command].bytes.size();
      ASSERT_TRUE(matches(k)) << "record " << r;
      at += commands[k].bytes.size();
      ++r;
      continue;
    }
    ASSERT_TRUE(matches(k)) << "record " << r << " of " << records->size();
    at += commands[k].bytes.size();
  }
  EXPECT_EQ(at, wire.size()) << "the line carried more than the records";

  // The BIN log: the flood in order, with the stamp of each record in the RAW log's order.
  const std::string bin = ReadFileBytes(ToUtf8(dlg.BinFile()));
  std::string received;
  std::vector<std::string> stamps;
  for (std::size_t i = 0; i < bin.size();) {
    if (bin[i] >= 'A' && bin[i] <= 'Z') {
      received.push_back(bin[i++]);
      continue;
    }
    std::smatch m;
    const std::string rest_of = bin.substr(i, 64);
    ASSERT_TRUE(std::regex_search(rest_of, m, kStamp)) << "at " << i;
    stamps.push_back(m[1].str());
    i += static_cast<std::size_t>(m.length(0));
  }
  EXPECT_TRUE(received == flood) << received.size() << " of " << flood.size() << " bytes";
  ASSERT_EQ(stamps.size(), records->size());
  for (std::size_t r = 0; r < stamps.size(); ++r) {
    ASSERT_EQ(stamps[r], (*records)[r].stamp) << "record " << r;
  }
}

}  // namespace
}  // namespace vor::test
