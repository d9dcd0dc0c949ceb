// The tick allocates nothing from its wake-up to its end: the global allocation functions of
// this test program count what the tick thread allocates while a tick runs.
#include <atomic>
#include <cstdlib>
#include <new>

#include "core/connected_fixture.h"

namespace {

thread_local bool tls_in_tick = false;
std::atomic<int> g_tick_allocations{0};

void* Allocate(std::size_t n) {
  if (tls_in_tick) ++g_tick_allocations;
  if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  if (tls_in_tick) ++g_tick_allocations;
  return std::malloc(n == 0 ? 1 : n);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace vor::test {
namespace {

class CountingDlg : public DlgCore {
 public:
  using DlgCore::DlgCore;
  void OnTimerTick() override VOR_REQUIRES(m_tick.m_tickThread) {
    tls_in_tick = true;
    DlgCore::OnTimerTick();
    tls_in_tick = false;
    ++ticks;
  }
  std::atomic<int> ticks{0};
};

class TickAllocationTest : public ConnectedFixture {};

TEST_F(TickAllocationTest, TicksAllocateNothingWhileSendingLoggingAndShowing) {
  // The fixture's window core is replaced by one that counts; the same settings.
  FakeView counting_view;
  CountingDlg counted(counting_view);
  CopySettingsTo(counted);
  PutAutoList(counted, {{0x12, 0x0A}}, true, true);
  counted.m_shared.StoreBoundText(IDC_CMD, u"41,42");
  ChangeSettings(counted, [&](Settings& s) { s.step = 1; });
  counted.OnConnect();
  ASSERT_TRUE(counted.IsConnected());
  for (int i = 0; i < 20; ++i) {
    counted.OnSend();
    pty.ReadExactly(1 << 16, std::chrono::milliseconds(20));
  }
  counted.OnDisconnect();
  EXPECT_GT(counted.ticks.load(), 50);
  EXPECT_EQ(g_tick_allocations.load(), 0);
  // The texts were made elsewhere all the same.
  EXPECT_FALSE(counting_view.Control(IDC_INTERVAL).empty());
  EXPECT_EQ(counting_view.Control(IDC_CMD_LINE), u"1");
}

}  // namespace
}  // namespace vor::test
