#pragma once
// Takes typed values off the front of a fuzz input; what is left is the text under test.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace vor::fuzz {

class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  // The next sizeof(T) bytes as a T, zeros once the input is used up.
  template <typename T>
  T Take() {
    T value{};
    const std::size_t n = size_ < sizeof(T) ? size_ : sizeof(T);
    std::memcpy(&value, data_, n);
    data_ += n;
    size_ -= n;
    return value;
  }

  std::string_view RestAsBytes() const {
    return {reinterpret_cast<const char*>(data_), size_};
  }

  // Two bytes a character, little-endian; an odd last byte is a character of its own.
  std::u16string RestAsText() const {
    std::u16string text;
    for (std::size_t i = 0; i < size_; i += 2) {
      const unsigned high = i + 1 < size_ ? data_[i + 1] : 0;
      text.push_back(static_cast<char16_t>(data_[i] | (high << 8)));
    }
    return text;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
};

// A broken property: the fuzzer reports it with the input that broke it.
[[noreturn]] inline void Fail(const char* what) {
  std::fprintf(stderr, "property broken: %s\n", what);
  std::abort();
}

inline void Check(bool holds, const char* what) {
  if (!holds) Fail(what);
}

}  // namespace vor::fuzz
