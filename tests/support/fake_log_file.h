#pragma once
// A log file of the test's own, for the log writer's storage: it can stall until released, fail
// part of the way with an error, and fail its close. The test keeps the state, so it can look on
// after the storage has taken the file.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "log/log_stream.h"

namespace vor::test {

struct FakeLogState {
  // Until Release, with every write that begins meanwhile waiting in it.
  void Stall() {
    std::lock_guard<std::mutex> hold(lock);
    stalled = true;
  }
  void Release() {
    {
      std::lock_guard<std::mutex> hold(lock);
      stalled = false;
    }
    changed.notify_all();
  }
  // Waits until `done` holds of the state, or 10 s.
  template <typename Done>
  bool WaitUntil(Done done) {
    std::unique_lock<std::mutex> hold(lock);
    return changed.wait_for(hold, std::chrono::seconds(10), [&] { return done(*this); });
  }
  std::string Written() {
    std::lock_guard<std::mutex> hold(lock);
    return written;
  }
  int Closes() {
    std::lock_guard<std::mutex> hold(lock);
    return closes;
  }

  std::mutex lock;
  std::condition_variable changed;
  bool open = true;
  bool stalled = false;
  int writes_begun = 0;
  int closes = 0;
  std::string written;
  // A write that would take the file beyond this many bytes stops there with `write_error`.
  std::size_t room = std::string::npos;
  int write_error = 0;
  int close_error = 0;
};

class FakeLogFile final : public LogFile {
 public:
  explicit FakeLogFile(std::shared_ptr<FakeLogState> state) : state_(std::move(state)) {}

  bool IsOpen() const override { return state_->open; }

  LogWriteResult Write(std::string_view stored) override {
    std::unique_lock<std::mutex> hold(state_->lock);
    ++state_->writes_begun;
    state_->changed.notify_all();
    state_->changed.wait(hold, [&] { return !state_->stalled; });
    LogWriteResult result;
    const std::size_t left =
        state_->room == std::string::npos ? stored.size() : state_->room - state_->written.size();
    result.written = std::min(stored.size(), left);
    if (result.written < stored.size()) result.error = state_->write_error;
    state_->written.append(stored.substr(0, result.written));
    state_->changed.notify_all();
    return result;
  }

  int Close() override {
    std::lock_guard<std::mutex> hold(state_->lock);
    if (!state_->open) return 0;
    state_->open = false;
    ++state_->closes;
    state_->changed.notify_all();
    return state_->close_error;
  }

 private:
  std::shared_ptr<FakeLogState> state_;
};

}  // namespace vor::test
