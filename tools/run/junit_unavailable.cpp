#include "junit_output.h"

namespace vor::run {

// Built without an XML library: the file is not written by hand.
std::optional<std::string> JunitText(const RunOptions&, const RunOutcome&, std::string& reason) {
  reason = "--junit はこのビルドでは使えません (pugixml なしでビルドされました)";
  return std::nullopt;
}

}  // namespace vor::run
