/*
 * Sums the kernel and user times of the current process as seconds, or gives 0.0 when
 * GetProcessTimes fails.
 */
#include <windows.h>

#include "support/process_cpu.h"

namespace vor::test {

double ProcessCpuSeconds() {
  FILETIME created{}, exited{}, kernel{}, user{};
  if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return 0.0;
  const auto seconds = [](const FILETIME& t) {
    // FILETIME counts 100 ns units, so 25,000,000 of them give 2.5.
    return static_cast<double>((static_cast<unsigned long long>(t.dwHighDateTime) << 32) |
                               t.dwLowDateTime) / 1e7;
  };
  return seconds(kernel) + seconds(user);
}

}  // namespace vor::test
