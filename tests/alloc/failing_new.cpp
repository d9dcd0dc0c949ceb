/*
 * Routes the program's global operator new and delete to malloc and free, refusing requests at or
 * above a threshold that the constructor sets and the destructor lifts. Threshold and refusal
 * count are process-wide atomics, so allocations on other threads are refused and counted too.
 */
#include "alloc/failing_new.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> g_fail_at_least{SIZE_MAX};
std::atomic<int> g_refused{0};

void* Allocate(std::size_t size) {
  if (size >= g_fail_at_least.load()) {
    ++g_refused;
    throw std::bad_alloc();
  }
  // malloc(0) may return null, which would pass for exhausted memory, so an empty request asks for
  // one byte.
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace vor::test {

FailingLargeAllocations::FailingLargeAllocations(std::size_t at_least) {
  g_refused = 0;
  g_fail_at_least = at_least;
}

FailingLargeAllocations::~FailingLargeAllocations() { g_fail_at_least = SIZE_MAX; }

int FailingLargeAllocations::Refused() { return g_refused.load(); }

}  // namespace vor::test
