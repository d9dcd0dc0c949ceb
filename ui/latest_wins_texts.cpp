#include "ui/latest_wins_texts.h"

namespace vor {

void LatestWinsTexts::Post(TextTarget target, PendingText text) {
  if (toolkit_.OnUserInterfaceThread()) {
    pending_.Drop(target);
    toolkit_.ShowText(target, TextOf(text));
    return;
  }
  if (pending_.Post(target, std::move(text))) toolkit_.RequestShowing();
}

// The hand-over stays under way until the interval has passed, so posts meanwhile ask for
// nothing.
void LatestWinsTexts::ShowPosted() {
  for (const auto& [target, text] : pending_.Take()) toolkit_.ShowText(target, TextOf(text));
  toolkit_.StartShowInterval();
}

void LatestWinsTexts::ShowIntervalOver() {
  if (!pending_.EndIfNothingPending()) ShowPosted();
}

}  // namespace vor
