#include "ui/latest_wins_texts.h"

#include <QThread>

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

void LatestWinsTexts::ApplyPending() {
  std::map<TextTarget, std::u16string> texts;
  {
    std::lock_guard<std::mutex> hold(mutex_);
    texts.swap(pending_);
    hand_over_queued_ = false;
  }
  for (const auto& [target, text] : texts) apply_(target, text);
}

}  // namespace vor
