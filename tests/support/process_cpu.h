#pragma once

namespace vor::test {
// Processor time the whole process has used so far, user and system, in seconds.
double ProcessCpuSeconds();
}  // namespace vor::test
