/*
 * Words our own negative codes and leaves the others to the system, so a new code of ours needs a
 * case here.
 */
#include "platform/file_system.h"

namespace vor {

std::string FileErrorText(int error) {
  switch (error) {
    case kErrorNotRegularFile: return "not a regular file";
    case kErrorNotOwned: return "owned by another user";
    case kErrorTooLarge: return "file too large";
    case kErrorRemoved: return "file was removed";
    case kErrorNoMemory: return "out of memory";
    default: return SystemErrorText(error);
  }
}

}  // namespace vor
