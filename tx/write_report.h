#pragma once
// The operator's reports of the writes: one that did not go out whole, and the periods that went
// by without one.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/serial_port.h"
#include "platform/thread_scheduling.h"

namespace vor {

// Empty when all n bytes went out.
std::u16string DescribeFailedWrite(const WriteResult& result, std::size_t n);

// "スキップした周期: n"
std::u16string SkippedDeadlinesText(std::uint64_t skipped);

// The interval's tooltip: the skipped periods and what scheduling the tick got, so that an
// operator who sees skips knows why ("スキップした周期: n．通常の優先度").
std::u16string IntervalTipText(std::uint64_t skipped, const ThreadScheduling& scheduling);

}  // namespace vor
