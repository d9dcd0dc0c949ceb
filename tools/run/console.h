#pragma once
// Standard error as the runner writes its status line there. One backend per OS.

namespace vor::run {

// Sets standard error up for UTF-8 text and for a line rewritten in place, where it is a
// terminal (a console); returns whether it is one.
bool PrepareTerminal();

}  // namespace vor::run
