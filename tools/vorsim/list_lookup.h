#pragma once
// Finds the line of a command list that a received command is.
#include <cstddef>
#include <string_view>

#include "tx/expected_answers.h"

namespace vorsim {

class ListLookup {
 public:
  explicit ListLookup(const vor::ExpectedList& list) : list_(list) {}

  // The list's command that `received` is, alone or followed by its CRC (low byte first), or
  // null when the list holds none such. The search starts after the line found last, so that a
  // list sent in order, also in a loop, finds each of its lines, even where two hold the same
  // bytes, and finds its place again after a lost or foreign command.
  const vor::ListCommand* Find(std::string_view received);

 private:
  const vor::ExpectedList& list_;
  std::size_t next_ = 0;
};

}  // namespace vorsim
