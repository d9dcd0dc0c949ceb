#pragma once
// The window's core as the runner drives it: the same tick, with a budget of list lines. The tick
// that would send the line after the last one of the budget sends nothing and ends the run, so
// that the last command has its period for an answer like every other.
#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>

#include "app/dlg_core.h"

namespace vor::run {

constexpr std::uint64_t kNoBudget = std::numeric_limits<std::uint64_t>::max();

class RunCore : public DlgCore {
 public:
  // at_end runs on the user-interface thread once the budget is spent.
  RunCore(DlgView& view, std::function<void()> at_end);
  // The workers post to the view: they must be gone before the view is.
  ~RunCore() override;

  // Before connecting: list lines to send (kNoBudget, the default: until the run is ended
  // otherwise).
  void SetBudget(std::uint64_t budget) { budget_ = budget; }

  void OnTimerTick() override VOR_REQUIRES(m_tick.m_tickThread);

  // Any thread: list lines the tick has written so far.
  std::uint64_t CommandsSent() const { return sent_.load(); }

 private:
  std::uint64_t budget_ = kNoBudget;
  const std::function<void()> at_end_;
  std::atomic<std::uint64_t> sent_{0};
  bool end_posted_ VOR_GUARDED_BY(m_tick.m_tickThread) = false;
};

}  // namespace vor::run
