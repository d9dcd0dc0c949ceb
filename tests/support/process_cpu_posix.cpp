/*
 * Adds the user and system times that getrusage reports for all the process's threads together.
 */
#include <sys/resource.h>

#include "support/process_cpu.h"

namespace vor::test {

double ProcessCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

}  // namespace vor::test
