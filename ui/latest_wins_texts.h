#pragma once
// Texts for status panes, controls and tooltips, handed to the user-interface thread from any
// thread without waiting for it, latest-wins (ui/pending_texts.h). The window supplies the
// toolkit's part: waking its thread, a timer, showing one text.
#include <string>

#include "ui/pending_texts.h"

namespace vor {

class LatestWinsTexts {
 public:
  class Toolkit {
   public:
    virtual bool OnUserInterfaceThread() const = 0;
    // Any thread: ShowPosted is to run on the user-interface thread.
    virtual void RequestShowing() = 0;
    // User-interface thread: ShowIntervalOver is to run PendingTexts::kMinShowIntervalMs later.
    virtual void StartShowInterval() = 0;
    virtual void ShowText(TextTarget target, const std::u16string& text) = 0;

   protected:
    ~Toolkit() = default;
  };

  explicit LatestWinsTexts(Toolkit& toolkit) : toolkit_(toolkit) {}

  // Any thread, never waits for the user-interface thread. On that thread the text is shown at
  // once and replaces a text of the same target still waiting from a worker.
  void Post(TextTarget target, PendingText text);
  // User-interface thread, when asked by RequestShowing: shows what waits.
  void ShowPosted();
  // User-interface thread, when the interval has passed: shows what came meanwhile, or ends the
  // hand-over.
  void ShowIntervalOver();

 private:
  Toolkit& toolkit_;
  PendingTexts pending_;
};

}  // namespace vor
