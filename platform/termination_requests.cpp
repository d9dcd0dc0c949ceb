#include "platform/termination_requests.h"

#include <condition_variable>
#include <mutex>
#include <utility>

namespace vor {

namespace {

std::mutex g_lock;
std::condition_variable g_receiver_came;
std::function<void()> g_receive;  // empty while no window takes the requests

}  // namespace

TerminationRequestReceiver::TerminationRequestReceiver(std::function<void()> receive) {
  {
    const std::lock_guard<std::mutex> hold(g_lock);
    g_receive = std::move(receive);
  }
  g_receiver_came.notify_all();
}

TerminationRequestReceiver::~TerminationRequestReceiver() {
  const std::lock_guard<std::mutex> hold(g_lock);
  g_receive = nullptr;
}

// Held while `receive` runs, so that its window cannot go meanwhile; `receive` only posts.
void HandOverTerminationRequest() {
  std::unique_lock<std::mutex> hold(g_lock);
  g_receiver_came.wait(hold, [] { return g_receive != nullptr; });
  g_receive();
}

}  // namespace vor
