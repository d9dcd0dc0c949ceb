#pragma once
// Where the report reads a log from: a file up to its size at the start, or bytes in memory.
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace vor::report {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Up to n bytes; 0 only at the end. A read error ends the source and sets the error text.
  virtual std::size_t Read(char* out, std::size_t n) = 0;
  const std::string& Error() const { return error_; }

 protected:
  std::string error_;
};

// At most `piece` bytes a read (all at once by default; a few, as a log copied in small writes
// comes, for the tests).
class MemorySource : public ByteSource {
 public:
  explicit MemorySource(std::string_view bytes, std::size_t piece = std::string_view::npos)
      : bytes_(bytes), piece_(piece) {}
  std::size_t Read(char* out, std::size_t n) override {
    const std::size_t take = std::min({n, piece_, bytes_.size()});
    bytes_.copy(out, take);
    bytes_.remove_prefix(take);
    return take;
  }

 private:
  std::string_view bytes_;
  std::size_t piece_;
};

}  // namespace vor::report
