#pragma once
// The toolkit-free half of handing texts to the user-interface thread latest-wins: each target
// keeps only its newest text, and at most one hand-over to that thread is under way at a time,
// so a flood of texts from a worker never floods the event queue. The window supplies the
// hand-over (a queued call, a posted message) and shows the texts.
#include <compare>
#include <map>
#include <mutex>
#include <string>
#include <variant>

#include "app/dlg_view.h"

namespace vor {

struct TextTarget {
  enum class Kind { Pane, PaneNote, Control, Tip };
  Kind kind;
  int id;  // pane index (Pane, PaneNote) or control identifier (Control, Tip)
  auto operator<=>(const TextTarget&) const = default;
};

// A text, or the source that makes it when it is shown.
using PendingText = std::variant<std::u16string, const TextSource*>;
std::u16string TextOf(const PendingText& pending);

class PendingTexts {
 public:
  // Workers' texts are shown at most this often, 20 times a second: faster changes cannot be
  // read, and each repaint (about a millisecond) takes the processor that the tick and the
  // receiver share with the window.
  static constexpr int kMinShowIntervalMs = 50;
  using Texts = std::map<TextTarget, PendingText>;

  // Any thread. Keeps `text` as the newest of its target; true when the caller must start a
  // hand-over, since none is under way.
  bool Post(TextTarget target, PendingText text);
  // User-interface thread, showing a text itself: a worker's older text must not follow it.
  void Drop(TextTarget target);
  // User-interface thread, in a hand-over: the texts to show now.
  Texts Take();
  // User-interface thread, kMinShowIntervalMs after a hand-over showed its texts: true when
  // nothing came meanwhile and the hand-over has ended; otherwise the caller shows Take() again.
  bool EndIfNothingPending();

 private:
  // Innermost lock: never held while a text is shown.
  std::mutex mutex_;
  Texts pending_;
  bool hand_over_under_way_ = false;
};

}  // namespace vor
