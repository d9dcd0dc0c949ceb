#pragma once
// A window onto a source read once, front to back, in large pieces: the parser looks ahead as
// far as it asks and lets go of what it has passed.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "byte_source.h"

namespace vor::report {

class StreamBuffer {
 public:
  explicit StreamBuffer(ByteSource& source, std::size_t piece = std::size_t{1} << 20);
  // Makes n bytes from the current position available, fewer only where the source ends.
  std::string_view Fill(std::size_t n);
  std::string_view View() const { return {buffer_.data() + begin_, end_ - begin_}; }
  void Advance(std::size_t n) {
    begin_ += n;
    offset_ += n;
  }
  std::uint64_t Offset() const { return offset_; }
  // The source has ended: View() holds all that is left.
  bool Ended() const { return ended_; }

 private:
  ByteSource& source_;
  std::vector<char> buffer_;
  std::size_t piece_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  std::uint64_t offset_ = 0;  // of begin_
  bool ended_ = false;
};

}  // namespace vor::report
