#include "answer_counts.h"

#include <algorithm>

namespace vor::report {

void AnswerCounts::Add(std::uint64_t hash, std::uint64_t size, const std::string& preview) {
  // The size joins the hash: answers of different lengths never share a place.
  const std::uint64_t key = hash ^ (size * 0x9E3779B97F4A7C15ull);
  // Answers mostly repeat the one before.
  if (last_ != nullptr && key == last_key_) {
    ++last_->count;
    const AnswerCount* usual = Usual();
    if (usual == nullptr || last_->count > usual->count) usual_ = key;
    return;
  }
  auto found = counts_.find(key);
  if (found != counts_.end()) {
    last_key_ = key;
    last_ = &found->second;
    ++found->second.count;
    const AnswerCount* usual = Usual();
    if (usual == nullptr || found->second.count > usual->count) usual_ = key;
    return;
  }
  if (counts_.size() < places_) {
    counts_.emplace(key, AnswerCount{preview, size, 1});
    if (Usual() == nullptr) usual_ = key;
    return;
  }
  exact_ = false;
  last_ = nullptr;
  for (auto it = counts_.begin(); it != counts_.end();) {
    it = --it->second.count == 0 ? counts_.erase(it) : std::next(it);
  }
}

const AnswerCount* AnswerCounts::Usual() const {
  const auto found = counts_.find(usual_);
  return found == counts_.end() ? nullptr : &found->second;
}

std::vector<AnswerCount> AnswerCounts::Top(std::size_t n) const {
  std::vector<AnswerCount> all;
  all.reserve(counts_.size());
  for (const auto& [key, count] : counts_) all.push_back(count);
  std::sort(all.begin(), all.end(), [](const AnswerCount& a, const AnswerCount& b) {
    return a.count != b.count ? a.count > b.count : a.preview < b.preview;
  });
  if (all.size() > n) all.resize(n);
  return all;
}

}  // namespace vor::report
