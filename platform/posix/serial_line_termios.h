#pragma once
// The line settings on the kernel's termios2 record: a standard rate by its constant, any other
// through BOTHER.
// <asm/termbits.h> and <termios.h> declare the same names: never include both in one file.
#include <asm/termbits.h>

#include "platform/serial_port.h"

namespace vor {

// Writes the fields of `settings` into `t` (raw mode: no translation, no software flow control,
// receiver on, modem lines ignored) and leaves every other flag and special character
// as it is. Returns false, with `t` unchanged, for values the line cannot take.
bool ApplyLineSettings(const LineSettings& settings, struct termios2& t);

// What `t` holds, in the terms of the line settings.
LineSettings DecodeLineSettings(const struct termios2& t);

}  // namespace vor
