// win_write_latency COMn COUNT: how long the tick's write of 6 bytes takes while the receiver
// waits in its read on the same port (the device stays silent). Prints JSON: the write call's
// duration in ms, p50, p99 and the worst of COUNT writes 10 ms apart.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/monotonic_counter.h"
#include "platform/serial_port.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: win_write_latency COMn COUNT\n");
    return 2;
  }
  vor::SerialPort port;
  if (const int error = port.Open(vor::DevicePathForPort(argv[1]))) {
    std::fprintf(stderr, "%s: error %d\n", argv[1], error);
    return 1;
  }
  vor::LineSettings line;
  line.BaudRate = 115200;
  port.SetState(line);
  port.SetTimeouts({10, 12, 144, 12, 144});

  std::atomic<bool> stop{false};
  std::thread receiver([&] {
    std::uint8_t buffer[256];
    while (!stop) port.Read(buffer, sizeof buffer);
  });
  Sleep(50);  // the first read is waiting

  const int count = std::atoi(argv[2]);
  const double ms_per_count = 1000.0 / static_cast<double>(vor::MonotonicCounterFrequency());
  const std::uint8_t command[6] = {0x01, 0x02, 0x03, 0x04, 0x8A, 0x2B};
  std::vector<double> took;
  int failed = 0;
  for (int i = 0; i < count; ++i) {
    const std::int64_t before = vor::ReadMonotonicCounter();
    const vor::WriteResult w = port.Write(command, sizeof command);
    took.push_back(static_cast<double>(vor::ReadMonotonicCounter() - before) * ms_per_count);
    failed += w.error != 0 || w.written != sizeof command;
    Sleep(10);
  }
  stop = true;
  receiver.join();
  std::sort(took.begin(), took.end());
  const auto at = [&](double p) { return took[static_cast<std::size_t>(p * (took.size() - 1))]; };
  std::printf("{\"writes\": %d, \"failed\": %d, \"write_p50_ms\": %.4f, \"write_p99_ms\": %.4f, "
              "\"write_max_ms\": %.4f}\n",
              count, failed, at(0.5), at(0.99), took.back());
  return 0;
}
