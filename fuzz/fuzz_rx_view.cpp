// The received-data view: any running text, count and line setting give a view of at most count
// items, newest first, each followed by one blank, with a line break before every
// (linefeed + 1)-th item; the running text stays within its bound.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "serial/rx_view.h"

namespace {

// The kept text read backwards up to its newest NUL, split at single blanks, up to count items
// or the first empty one.
std::vector<std::u16string> ExpectedItems(std::u16string_view running, std::uint32_t count) {
  if (running.size() > vor::kRxTextBound) running.remove_prefix(running.size() - vor::kRxTextBound);
  std::u16string newest_first(running.rbegin(), running.rend());
  newest_first.resize(std::min(newest_first.find(u'\0'), newest_first.size()));
  std::vector<std::u16string> items;
  std::size_t start = 0;
  while (items.size() < count) {
    std::size_t blank = newest_first.find(u' ', start);
    if (blank == std::u16string::npos) blank = newest_first.size();
    if (blank == start) break;
    items.push_back(newest_first.substr(start, blank - start));
    start = blank + 1;
    if (start > newest_first.size()) break;
  }
  return items;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using vor::fuzz::Check;
  vor::fuzz::Input input(data, size);
  const std::uint32_t count = input.Take<std::uint32_t>();
  const std::int32_t linefeed = input.Take<std::int32_t>();
  const std::size_t read_size = input.Take<std::uint8_t>() + 1u;
  const std::string_view bytes = input.RestAsBytes();
  std::u16string received;
  for (const char byte : bytes) received.push_back(static_cast<unsigned char>(byte));

  std::u16string running;
  for (std::size_t at = 0; at < bytes.size(); at += read_size) {
    vor::AppendRxBytes(running, reinterpret_cast<const std::uint8_t*>(bytes.data()) + at,
                       std::min(read_size, bytes.size() - at));
    Check(running.size() <= 2 * vor::kRxTextBound, "running text within its bound");
  }
  const std::size_t kept = received.size() < vor::kRxTextBound ? received.size()
                                                                : vor::kRxTextBound;
  Check(running.size() >= kept, "the newest characters are kept");
  Check(running.compare(running.size() - kept, kept, received, received.size() - kept, kept) == 0,
        "the newest characters are kept in order");

  const std::u16string view = vor::BuildRxView(running, count, linefeed);
  const std::vector<std::u16string> expected = ExpectedItems(running, count);
  // Split the view back into its items: a break stands before an item exactly where the line
  // already holds linefeed + 1 of them (so -1 breaks once, before the first, and below -1 never).
  std::vector<std::u16string> shown;
  const std::int64_t per_line = static_cast<std::int64_t>(linefeed) + 1;
  std::int64_t on_line = 0;
  std::size_t i = 0;
  while (i < view.size()) {
    if (on_line == per_line) {
      Check(view.compare(i, 2, u"\r\n") == 0, "a break after linefeed + 1 items");
      i += 2;
      on_line = 0;
    }
    const std::size_t blank = view.find(u' ', i);
    Check(blank != std::u16string::npos && blank > i, "each item is followed by one blank");
    shown.push_back(view.substr(i, blank - i));
    ++on_line;
    i = blank + 1;
  }
  const std::size_t items = shown.size();
  Check(items <= count, "at most count items");
  Check(shown == expected, "the newest items, newest first, up to the first empty one");
  Check(view.size() <= 3 * vor::kRxTextBound + 2, "the view grows with the kept text only");
  return 0;
}
