// A receiver at its simplest: reads the device's flood in a loop of fixed-size reads until the
// line has been quiet for a second, checks the bytes against the flood's pattern, and prints one
// line of JSON.
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "raw_port.h"
#include "vorsim/flood_pattern.h"

namespace {

double Seconds() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || std::atoi(argv[2]) <= 0) {
    std::fprintf(stderr, "usage: ref_reader PORT READ_SIZE\n");
    return 2;
  }
  const std::size_t read_size = static_cast<std::size_t>(std::atoi(argv[2]));
  // Quiet for a second after the flood means it is over; wait longer for it to begin.
  const int fd = bench::OpenRawPort(argv[1], 10);
  if (fd < 0) return 1;

  std::vector<char> buf(read_size);
  std::uint64_t total = 0;
  std::uint64_t breaks = 0;
  std::size_t expect = 0;  // position in the pattern's cycle of the next byte
  double first = 0;
  double last = 0;
  const double opened = Seconds();
  for (;;) {
    const ssize_t n = read(fd, buf.data(), buf.size());
    if (n < 0) break;
    if (n == 0) {
      if (total > 0 || Seconds() - opened > 10) break;
      continue;
    }
    last = Seconds();
    if (total == 0) first = last;
    total += static_cast<std::uint64_t>(n);
    for (ssize_t i = 0; i < n; ++i) {
      if (buf[i] != vorsim::kFloodAlphabet[expect]) {
        // Follow the stream from where it now stands, so that one gap counts once.
        ++breaks;
        const auto at = vorsim::kFloodAlphabet.find(buf[i]);
        if (at != std::string_view::npos) expect = at;
      }
      expect = (expect + 1) % vorsim::kFloodAlphabet.size();
    }
  }
  close(fd);
  const double seconds = last - first;
  std::printf(
      "{\"read_size\": %zu, \"bytes\": %llu, \"seconds\": %.6f, \"bytes_per_s\": %.1f, "
      "\"pattern_breaks\": %llu}\n",
      read_size, static_cast<unsigned long long>(total), seconds,
      seconds > 0 ? static_cast<double>(total) / seconds : 0.0,
      static_cast<unsigned long long>(breaks));
  return 0;
}
