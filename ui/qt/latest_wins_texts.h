#pragma once
// Texts for status panes and controls, handed to the user-interface thread from any thread
// without waiting for it. Each target keeps only its newest text, and at most one hand-over is
// queued at a time, so a flood of texts from a worker never floods the event queue. Under a
// flood the window shows new texts at most every kMinShowInterval: repainting for every read
// would take the processor that the receiver shares with the window.
#include <compare>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <variant>

#include <QObject>

#include "app/dlg_view.h"

namespace vor {

struct TextTarget {
  enum class Kind { Pane, Control, Tip };
  Kind kind;
  int id;  // pane index or control identifier (Control, Tip)
  auto operator<=>(const TextTarget&) const = default;
};

class LatestWinsTexts {
 public:
  static constexpr int kMinShowInterval = 16;  // ms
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
  void ApplyPending();
  // After kMinShowInterval: shows what came meanwhile, or ends the hand-over.
  void ApplyOrRelease();

  QObject* ui_;
  Apply apply_;
  // Innermost lock: never held while a text is shown.
  std::mutex mutex_;
  using Pending = std::variant<std::u16string, const TextSource*>;
  void PostPending(TextTarget target, Pending pending);
  void Show(TextTarget target, const Pending& pending);
  std::map<TextTarget, Pending> pending_;
  bool hand_over_queued_ = false;
};

}  // namespace vor
