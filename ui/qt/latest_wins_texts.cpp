#include "ui/qt/latest_wins_texts.h"

#include <QThread>
#include <QTimer>

namespace vor {

LatestWinsTexts::LatestWinsTexts(QObject* ui, Apply apply) : ui_(ui), apply_(std::move(apply)) {}

void LatestWinsTexts::Post(TextTarget target, std::u16string text) {
  PostPending(target, std::move(text));
}

void LatestWinsTexts::Post(TextTarget target, const TextSource& source) {
  PostPending(target, &source);
}

void LatestWinsTexts::PostPending(TextTarget target, PendingText pending) {
  if (QThread::currentThread() == ui_->thread()) {
    pending_.Drop(target);
    apply_(target, TextOf(pending));
    return;
  }
  if (pending_.Post(target, std::move(pending))) {
    QMetaObject::invokeMethod(ui_, [this] { ApplyPending(); }, Qt::QueuedConnection);
  }
}

// The hand-over stays under way until the interval has passed, so posts meanwhile queue nothing.
void LatestWinsTexts::ApplyPending() {
  for (const auto& [target, pending] : pending_.Take()) apply_(target, TextOf(pending));
  QTimer::singleShot(kMinShowInterval, ui_, [this] { ApplyOrRelease(); });
}

void LatestWinsTexts::ApplyOrRelease() {
  if (!pending_.EndIfNothingPending()) ApplyPending();
}

}  // namespace vor
