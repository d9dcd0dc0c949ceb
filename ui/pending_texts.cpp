/*
 * Keeps the newest text per target and tracks whether a hand-over is running, both under one
 * mutex.
 */
#include "ui/pending_texts.h"

namespace vor {

std::u16string TextOf(const PendingText& pending) {
  if (const auto* source = std::get_if<const TextSource*>(&pending)) return (*source)->Text();
  return std::get<std::u16string>(pending);
}

bool PendingTexts::Post(TextTarget target, PendingText text) {
  std::lock_guard<std::mutex> hold(mutex_);
  pending_[target] = std::move(text);
  // Only the post that finds no hand-over running returns true.
  const bool start = !hand_over_under_way_;
  hand_over_under_way_ = true;
  return start;
}

void PendingTexts::Drop(TextTarget target) {
  std::lock_guard<std::mutex> hold(mutex_);
  pending_.erase(target);
}

PendingTexts::Texts PendingTexts::Take() {
  Texts texts;
  std::lock_guard<std::mutex> hold(mutex_);
  // The flag stays set, so posts from now on start no second hand-over.
  texts.swap(pending_);
  return texts;
}

bool PendingTexts::EndIfNothingPending() {
  // Check and reset share one hold; otherwise a text posted between them would wait without a
  // hand-over.
  std::lock_guard<std::mutex> hold(mutex_);
  if (!pending_.empty()) return false;
  hand_over_under_way_ = false;
  return true;
}

}  // namespace vor
