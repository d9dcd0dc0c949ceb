#pragma once
// What one thread alone touches is guarded by that thread's role, so that the compiler's
// thread-safety analysis refuses it anywhere else. The thread's entry claims its role, and so
// does a hand-over made while that thread does not run; a claim costs nothing at run time.
#include "platform/thread_annotations.h"

namespace vor {

class VOR_CAPABILITY("role") ThreadRole {
 public:
  void Claim() const VOR_ASSERT_CAPABILITY(this) {}
};

}  // namespace vor
