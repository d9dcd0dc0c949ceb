#pragma once
// The most frequent answers in bounded memory (Misra and Gries): exact while there are fewer
// distinct answers than places, otherwise each count low by at most n / places.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vor::report {

struct AnswerCount {
  std::string preview;  // first bytes
  std::uint64_t size = 0;
  std::uint64_t count = 0;
};

class AnswerCounts {
 public:
  explicit AnswerCounts(std::size_t places = 1024) : places_(places) {}
  void Add(std::uint64_t hash, std::uint64_t size, std::string_view preview) {
    // The size joins the hash: answers of different lengths never share a place.
    const std::uint64_t key = hash ^ (size * 0x9E3779B97F4A7C15ull);
    // Answers mostly repeat the one before.
    if (last_ != nullptr && key == last_key_ && usual_ != nullptr) {
      Count();
    } else {
      AddOther(key, size, preview);
    }
  }
  // The most frequent, most first.
  std::vector<AnswerCount> Top(std::size_t n) const;
  bool IsExact() const { return exact_; }
  // The most frequent answer so far, null before the first.
  const AnswerCount* Usual() const { return usual_; }

 private:
  void Count() {
    ++last_->count;
    if (last_->count > usual_->count) {
      usual_key_ = last_key_;
      usual_ = last_;
    }
  }
  void AddOther(std::uint64_t key, std::uint64_t size, std::string_view preview);
  void AddNew(std::uint64_t key, std::uint64_t size, std::string_view preview);
  std::size_t places_;
  bool exact_ = true;
  std::unordered_map<std::uint64_t, AnswerCount> counts_;
  std::uint64_t usual_key_ = 0;
  AnswerCount* usual_ = nullptr;  // the most frequent, null when it lost its place
  std::uint64_t last_key_ = 0;
  AnswerCount* last_ = nullptr;  // the one counted last
};

}  // namespace vor::report
