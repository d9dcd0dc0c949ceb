#pragma once
// Comparisons of a few bytes (stamp digits, an answer, a command text) done in place: a call to
// memcmp costs more than the bytes take, once for every record.
#include <cstddef>
#include <string_view>

namespace vor::report {

inline bool SameBytes(const char* a, const char* b, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

inline bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && SameBytes(a.data(), b.data(), a.size());
}

inline bool EndsWithText(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && SameBytes(text.data() + text.size() - end.size(), end.data(), end.size());
}

}  // namespace vor::report
