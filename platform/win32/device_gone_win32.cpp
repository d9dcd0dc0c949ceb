#include <windows.h>

#include "platform/serial_port.h"

namespace vor {

// What drivers give after a surprise removal, and what Wine gives for a hung-up terminal
// (ERROR_BROKEN_PIPE for reads, ERROR_NOT_READY for writes). The system also aborts the
// transfers of a removed device; an abort the program asked for itself is no removal.
bool IsDeviceGoneError(int error, bool aborted_by_program) {
  switch (static_cast<DWORD>(error)) {
    case ERROR_BAD_COMMAND:
    case ERROR_GEN_FAILURE:
    case ERROR_DEVICE_NOT_CONNECTED:
    case ERROR_ACCESS_DENIED:
    case ERROR_BROKEN_PIPE:
    case ERROR_NOT_READY:
      return true;
    case ERROR_OPERATION_ABORTED:
      return !aborted_by_program;
    default:
      return false;
  }
}

}  // namespace vor
