#pragma once
// Opening a serial device the way a measuring program needs it: raw, no echo, no line editing.
#include <string>

namespace bench {

// Returns the descriptor, or -1 after printing why. Reads return as soon as a byte is there, or
// with nothing after read_timeout_ds tenths of a second (0: wait for a byte).
int OpenRawPort(const std::string& path, int read_timeout_ds);

}  // namespace bench
