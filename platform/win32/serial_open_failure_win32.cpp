// Why a port could not be opened, in the operator's terms.
#include "platform/file_system.h"
#include "platform/serial_port.h"

namespace vor {

// The system's own text for its code, in the user's language.
std::string DescribeOpenFailure(const std::string& device_path, int error) {
  return device_path + ": " + FileErrorText(error);
}

}  // namespace vor
