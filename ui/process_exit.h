#pragma once

namespace vor {

// Ends the process at once with `status`, after writing out what stdio still buffers. No
// destructor runs and no window is destroyed.
[[noreturn]] void ExitProcessNow(int status);

}  // namespace vor
