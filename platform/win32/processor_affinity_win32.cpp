#include <windows.h>

#include "platform/processor_affinity.h"

namespace vor {

// The mask is the process's, so every thread, also those started later, runs on processor 0.
bool ConfineToFirstProcessor() {
  DWORD_PTR process_mask = 0;
  DWORD_PTR system_mask = 0;
  if (!GetProcessAffinityMask(GetCurrentProcess(), &process_mask, &system_mask)) return false;
  if (process_mask == 0 || (process_mask & 1) == 0) return false;
  return SetProcessAffinityMask(GetCurrentProcess(), 1) != 0;
}

}  // namespace vor
