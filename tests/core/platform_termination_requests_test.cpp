// The hand-over of the system's requests to end the program, shared by the backends: a request
// goes to the receiver of the moment, on the thread that handles the request, and waits while
// there is none.
#include <gtest/gtest.h>

#include <future>
#include <thread>
#include <vector>

#include "platform/termination_requests.h"

namespace vor {
namespace {

TEST(TerminationRequests, ARequestBeforeTheWindowWaitsForItsReceiver) {
  std::promise<void> handing_over;
  std::thread::id handled_on;
  std::thread request([&] {
    handled_on = std::this_thread::get_id();
    handing_over.set_value();
    HandOverTerminationRequest();
  });
  handing_over.get_future().wait();
  std::vector<std::thread::id> received_on;
  {
    const TerminationRequestReceiver receiver(
        [&received_on] { received_on.push_back(std::this_thread::get_id()); });
    request.join();
  }
  ASSERT_EQ(received_on.size(), 1u);
  EXPECT_EQ(received_on[0], handled_on);
  EXPECT_NE(received_on[0], std::this_thread::get_id());
}

TEST(TerminationRequests, AReceiverThatIsGoneGetsNoMore) {
  int first = 0;
  int second = 0;
  { const TerminationRequestReceiver gone([&first] { ++first; }); }
  const TerminationRequestReceiver now([&second] { ++second; });
  std::thread([] { HandOverTerminationRequest(); }).join();
  std::thread([] { HandOverTerminationRequest(); }).join();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 2);
}

}  // namespace
}  // namespace vor
