#include <windows.h>

#include "console.h"

namespace vor::run {

// The texts are UTF-8; the console shows them so only when told. The status line is rewritten
// with the terminal's sequences, which a console takes once asked to.
bool PrepareTerminal() {
  const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  DWORD mode = 0;
  if (error == INVALID_HANDLE_VALUE || !GetConsoleMode(error, &mode)) return false;
  SetConsoleOutputCP(CP_UTF8);
  SetConsoleMode(error, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
  return true;
}

}  // namespace vor::run
