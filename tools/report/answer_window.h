#pragma once
// The received bytes of one answer window, taken from the BIN log's stored form piece by piece:
// their number, a hash of all of them and the first few for showing.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vor::report {

// Enough for two answers of up to 32 bytes side by side, which tells a late answer.
constexpr std::size_t kAnswerPreviewSize = 64;

class AnswerWindow {
 public:
  // Stored bytes in their order; a CR LF split between two calls is still one line feed.
  void Add(std::string_view stored);
  // Ends the window: a CR waiting for its LF was a received 0D.
  void Close() {
    if (pending_cr_) {
      pending_cr_ = false;
      Take('\r');
    }
  }
  void Clear() {
    size_ = 0;
    hash_ = kHashStart;
    kept_.clear();
    pending_cr_ = false;
  }
  // Keeps the first n bytes, at least the preview's, for judging them whole.
  void KeepUpTo(std::size_t n) { keep_ = n > kAnswerPreviewSize ? n : kAnswerPreviewSize; }
  // The bytes after the preview's that KeepUpTo asked for.
  const std::string& KeptAfterPreview() const { return kept_; }
  std::uint64_t Size() const { return size_; }
  std::uint64_t Hash() const { return hash_; }
  // The first kAnswerPreviewSize bytes, once closed; Head() without a copy, valid until the
  // window changes.
  std::string_view Head() const {
    return {head_.data(), static_cast<std::size_t>(size_ < kAnswerPreviewSize ? size_ : kAnswerPreviewSize)};
  }
  std::string Preview() const { return std::string(Head()); }

 private:
  // Inline: it runs for every received byte.
  [[gnu::always_inline]] void Take(char byte) {
    hash_ = (hash_ ^ static_cast<std::uint8_t>(byte)) * kHashPrime;
    // One test for a byte of the preview, which most answers fit; keep_ is at least its size.
    if (size_ < kAnswerPreviewSize) {
      head_[size_] = byte;
    } else if (size_ < keep_) {
      kept_.push_back(byte);
    }
    ++size_;
  }
  std::uint64_t size_ = 0;
  std::uint64_t hash_ = kHashStart;
  std::array<char, kAnswerPreviewSize> head_{};  // the first bytes
  std::string kept_;
  std::size_t keep_ = kAnswerPreviewSize;
  bool pending_cr_ = false;
  static constexpr std::uint64_t kHashStart = 14695981039346656037ull;  // FNV-1a 64
  static constexpr std::uint64_t kHashPrime = 1099511628211ull;
};

}  // namespace vor::report
