#pragma once
// The entries of a list as long as the log makes it, in a temporary file in the order they
// come: memory stays bounded, and the list is read back whole from its start as often as asked.
// Copies share the file.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace vor::report {

class SpillReader;

class SpillFile {
 public:
  SpillFile();
  template <typename T>
  void Put(const T& value) {
    static_assert(std::is_trivially_copyable_v<T>, "stored as its bytes");
    Write(&value, sizeof value);
  }
  void PutText(std::string_view text) {
    Put(text.size());
    Write(text.data(), text.size());
  }
  // Whether every byte put went to the file and came back; the reason otherwise.
  const std::string& Error() const { return state_->error; }

 private:
  friend class SpillReader;
  struct State {
    ~State();
    std::FILE* file = nullptr;
    std::string pending;  // not yet written
    std::uint64_t size = 0;  // all bytes put
    std::string error;
  };
  void Write(const void* bytes, std::size_t n);
  void Flush() const;
  std::shared_ptr<State> state_;
};

// Reads a SpillFile from its start.
class SpillReader {
 public:
  explicit SpillReader(const SpillFile& spill);
  bool AtEnd() const { return read_ == size_; }
  template <typename T>
  T Get() {
    T value{};
    Read(&value, sizeof value);
    return value;
  }
  std::string GetText();

 private:
  void Read(void* out, std::size_t n);
  std::shared_ptr<SpillFile::State> state_;
  std::uint64_t size_ = 0;
  std::uint64_t read_ = 0;
  std::string buffer_;
  std::size_t at_ = 0;
};

}  // namespace vor::report
