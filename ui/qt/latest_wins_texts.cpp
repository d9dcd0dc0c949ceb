/*
 * Passes texts to the thread of `ui_`. A post on that thread shows its text directly; one from
 * another thread replaces the target's entry in `pending_` and queues ApplyPending unless a
 * hand-over is under way. ApplyPending shows the batch and starts a timer, after which
 * ApplyOrRelease repeats the round or ends it.
 */
#include "ui/qt/latest_wins_texts.h"

#include <QThread>
#include <QTimer>

namespace vor {

LatestWinsTexts::LatestWinsTexts(QObject* ui, Apply apply) : ui_(ui), apply_(std::move(apply)) {}

void LatestWinsTexts::Post(TextTarget target, std::u16string text) {
  PostPending(target, std::move(text));
}

void LatestWinsTexts::Post(TextTarget target, const TextSource& source) {
  // Only the address is stored, so the source must live until the hand-over has shown it.
  PostPending(target, &source);
}

void LatestWinsTexts::Show(TextTarget target, const Pending& pending) {
  if (const auto* source = std::get_if<const TextSource*>(&pending)) {
    apply_(target, (*source)->Text());
  } else {
    apply_(target, std::get<std::u16string>(pending));
  }
}

void LatestWinsTexts::PostPending(TextTarget target, Pending pending) {
  if (QThread::currentThread() == ui_->thread()) {
    {
      std::lock_guard<std::mutex> hold(mutex_);
      // An older text left waiting would later overwrite the newer one shown below.
      pending_.erase(target);
    }
    Show(target, pending);
    return;
  }
  bool queue_hand_over = false;
  {
    std::lock_guard<std::mutex> hold(mutex_);
    pending_[target] = std::move(pending);
    // Only the post that finds the flag clear queues a call: three quick posts for one target
    // cause one event, which shows the third text.
    queue_hand_over = !hand_over_queued_;
    hand_over_queued_ = true;
  }
  if (queue_hand_over) {
    QMetaObject::invokeMethod(ui_, [this] { ApplyPending(); }, Qt::QueuedConnection);
  }
}

// The hand-over stays taken until the interval has passed, so posts meanwhile queue nothing.
void LatestWinsTexts::ApplyPending() {
  std::map<TextTarget, Pending> texts;
  {
    std::lock_guard<std::mutex> hold(mutex_);
    // Taking the whole map leaves the lock free while texts are shown, so `apply_` may itself
    // post.
    texts.swap(pending_);
  }
  for (const auto& [target, pending] : texts) Show(target, pending);
  QTimer::singleShot(kMinShowInterval, ui_, [this] { ApplyOrRelease(); });
}

void LatestWinsTexts::ApplyOrRelease() {
  {
    std::lock_guard<std::mutex> hold(mutex_);
    // Testing and clearing under one lock loses no text: a post comes either before, and is shown,
    // or after, and queues a new hand-over.
    if (pending_.empty()) {
      hand_over_queued_ = false;
      return;
    }
  }
  ApplyPending();
}

}  // namespace vor
