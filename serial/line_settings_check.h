#pragma once
// Which requested line settings a port did not take.
#include <string>

#include "platform/serial_port.h"

namespace vor {

// One line per setting that differs, named by its settings key: "BYTESIZE: 9 → 8".
// Empty when the port holds every requested value. Only the settings that every driver reports
// back are compared: speed, data bits, parity and stop bits (parity checking is not, under Wine).
std::u16string DescribeRejectedSettings(const LineSettings& requested, const LineSettings& actual);

}  // namespace vor
