#include <cerrno>

#include "platform/serial_port.h"

namespace vor {

// A USB adapter that was unplugged gives ENODEV or EIO, a hung-up terminal EIO (the port also
// maps a hang-up seen by poll to EIO), a line whose driver went ENXIO.
bool IsDeviceGoneError(int error, bool /*aborted_by_program*/) {
  return error == EIO || error == ENXIO || error == ENODEV;
}

}  // namespace vor
