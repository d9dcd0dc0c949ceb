#pragma once
// Texts for status panes and controls, handed to the user-interface thread from any thread
// without waiting for it, latest-wins (ui/pending_texts.h), through queued calls.
#include <functional>
#include <string>

#include <QObject>

#include "ui/pending_texts.h"

namespace vor {

class LatestWinsTexts {
 public:
  static constexpr int kMinShowInterval = PendingTexts::kMinShowIntervalMs;
  using Apply = std::function<void(TextTarget, const std::u16string&)>;

  // `ui` is the object whose thread applies the texts; `apply` shows one text.
  LatestWinsTexts(QObject* ui, Apply apply);

  // Any thread, never waits for the user-interface thread. On that thread the text is shown at
  // once and replaces a text of the same target still waiting from a worker.
  void Post(TextTarget target, std::u16string text);
  // The same with a text made from its source when it is shown: at most once per hand-over,
  // however often it is posted meanwhile.
  void Post(TextTarget target, const TextSource& source);

 private:
  void PostPending(TextTarget target, PendingText pending);
  void ApplyPending();
  // After kMinShowInterval: shows what came meanwhile, or ends the hand-over.
  void ApplyOrRelease();

  QObject* ui_;
  Apply apply_;
  PendingTexts pending_;
};

}  // namespace vor
