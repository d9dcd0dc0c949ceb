#include "run_core.h"

#include <utility>

namespace vor::run {

RunCore::RunCore(DlgView& view, std::function<void()> at_end)
    : DlgCore(view), at_end_(std::move(at_end)) {}

RunCore::~RunCore() { TearDownConnection(); }

// Only the timer's thread moves the line index while the runner runs (it loads no list and
// stages no manual command then), so the line due before the tick and the index after it tell
// whether the tick wrote that line.
void RunCore::OnTimerTick() {
  if (sent_.load(std::memory_order_relaxed) == budget_) {
    if (!end_posted_) {
      end_posted_ = true;
      m_view.Post(at_end_);
    }
    return;
  }
  const std::optional<std::uint32_t> line = m_shared.NextListLine();
  DlgCore::OnTimerTick();
  if (line && m_shared.ListPosition() == *line + 1) sent_.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace vor::run
