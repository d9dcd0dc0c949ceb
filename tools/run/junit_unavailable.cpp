#include "junit_output.h"

namespace vor::run {

// Built without an XML library: the file is not written by hand.
bool JunitAvailable() { return false; }

std::optional<std::string> JunitText(const RunOptions&, const RunOutcome&, std::string& reason) {
  reason = kJunitUnavailableText;
  return std::nullopt;
}

}  // namespace vor::run
