#pragma once
// Which requested line settings a port did not take.
#include <string>

#include "platform/serial_port.h"

namespace vor {

// One line per setting that differs, named by its settings key: "BYTESIZE: 9 → 8".
// Empty when the port holds every requested value.
std::u16string DescribeRejectedSettings(const LineSettings& requested, const LineSettings& actual);

}  // namespace vor
