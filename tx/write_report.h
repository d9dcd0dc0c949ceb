#pragma once
// The operator's report of a write that did not go out whole.
#include <cstddef>
#include <string>

#include "platform/serial_port.h"

namespace vor {

// Empty when all n bytes went out.
std::u16string DescribeFailedWrite(const WriteResult& result, std::size_t n);

}  // namespace vor
