#include "ui/qt/latest_wins_texts.h"

#include <QThread>
#include <QTimer>

namespace vor {

LatestWinsTexts::LatestWinsTexts(QObject* ui, Apply apply) : ui_(ui), apply_(std::move(apply)) {}

void LatestWinsTexts::Post(TextTarget target, std::u16string text) {
  if (QThread::currentThread() == ui_->thread()) {
    {
      std::lock_guard<std::mutex> hold(mutex_);
      pending_.erase(target);
    }
    apply_(target, text);
    return;
  }
  bool queue_hand_over = false;
  {
    std::lock_guard<std::mutex> hold(mutex_);
    pending_[target] = std::move(text);
    queue_hand_over = !hand_over_queued_;
    hand_over_queued_ = true;
  }
  if (queue_hand_over) {
    QMetaObject::invokeMethod(ui_, [this] { ApplyPending(); }, Qt::QueuedConnection);
  }
}

// The hand-over stays taken until the interval has passed, so posts meanwhile queue nothing.
void LatestWinsTexts::ApplyPending() {
  std::map<TextTarget, std::u16string> texts;
  {
    std::lock_guard<std::mutex> hold(mutex_);
    texts.swap(pending_);
  }
  for (const auto& [target, text] : texts) apply_(target, text);
  QTimer::singleShot(kMinShowInterval, ui_, [this] { ApplyOrRelease(); });
}

void LatestWinsTexts::ApplyOrRelease() {
  {
    std::lock_guard<std::mutex> hold(mutex_);
    if (pending_.empty()) {
      hand_over_queued_ = false;
      return;
    }
  }
  ApplyPending();
}

}  // namespace vor
