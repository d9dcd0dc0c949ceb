/*
 * Handles the answers that Add's inline path cannot count as a repeat, and ranks the stored ones.
 * AddOther looks the key up: a hit becomes the last answer and is counted, a miss goes to AddNew,
 * which fills a free place or lowers all counts. last_ and usual_ point into the map, so they must
 * be renewed whenever entries are erased.
 */
#include "answer_counts.h"

#include <algorithm>

namespace vor::report {

void AnswerCounts::AddOther(std::uint64_t key, std::uint64_t size, std::string_view preview) {
  if (last_ == nullptr || key != last_key_) {
    auto found = counts_.find(key);
    if (found == counts_.end()) {
      AddNew(key, size, preview);
      return;
    }
    last_key_ = key;
    last_ = &found->second;
  }
  if (usual_ == nullptr) {
    usual_key_ = key;
    usual_ = last_;
  }
  Count();
}

void AnswerCounts::AddNew(std::uint64_t key, std::uint64_t size, std::string_view preview) {
  if (counts_.size() < places_) {
    // A map's elements stay where they are as it grows: the pointers to them hold.
    AnswerCount& added = counts_.emplace(key, AnswerCount{std::string(preview), size, 1}).first->second;
    if (usual_ == nullptr) {
      usual_key_ = key;
      usual_ = &added;
    }
    return;
  }
  // With two places holding A at 3 and B at 1, a new C leaves A at 2, drops B and is not stored
  // itself.
  exact_ = false;
  // The entry last_ points to may be erased below; null sends the next Add through the lookup.
  last_ = nullptr;
  for (auto it = counts_.begin(); it != counts_.end();) {
    it = --it->second.count == 0 ? counts_.erase(it) : std::next(it);
  }
  const auto usual = counts_.find(usual_key_);
  usual_ = usual == counts_.end() ? nullptr : &usual->second;
}

std::vector<AnswerCount> AnswerCounts::Top(std::size_t n) const {
  std::vector<AnswerCount> all;
  all.reserve(counts_.size());
  for (const auto& [key, count] : counts_) all.push_back(count);
  std::sort(all.begin(), all.end(), [](const AnswerCount& a, const AnswerCount& b) {
    // Equal counts go by preview, as the map's own order is arbitrary.
    return a.count != b.count ? a.count > b.count : a.preview < b.preview;
  });
  if (all.size() > n) all.resize(n);
  return all;
}

}  // namespace vor::report
