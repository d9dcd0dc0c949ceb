#include "sent_text.h"

#include "log/stored_form.h"

namespace vor::report {

std::string DecodeSentText(std::string_view text) {
  std::string bytes;
  if (text.empty()) return bytes;
  std::size_t i = 0;
  for (;;) {
    // A byte's place: a stored line feed, a character, or nothing (00) before the next blank.
    if (text.substr(i).starts_with(kStoredLineFeed)) {
      bytes.push_back('\n');
      i += kStoredLineFeed.size();
    } else if (i == text.size()) {
      bytes.push_back('\0');
    } else if (text[i] == ' ' && i + 1 < text.size() && text[i + 1] != ' ') {
      bytes.push_back('\0');
      ++i;
      continue;
    } else {
      bytes.push_back(text[i]);
      ++i;
    }
    if (i >= text.size()) return bytes;
    ++i;  // the blank between two bytes
  }
}

}  // namespace vor::report
