#pragma once
// This test program's operator new fails, as under a memory limit, for every request of at least
// a chosen size while a FailingLargeAllocations object lives.
#include <cstddef>

namespace vor::test {

class FailingLargeAllocations {
 public:
  explicit FailingLargeAllocations(std::size_t at_least);
  ~FailingLargeAllocations();
  FailingLargeAllocations(const FailingLargeAllocations&) = delete;
  FailingLargeAllocations& operator=(const FailingLargeAllocations&) = delete;

  // Requests refused since the object was made.
  static int Refused();
};

}  // namespace vor::test
