/*
 * Gives an empty folder name on Windows, whatever the user's environment.
 */
#include "platform/user_config_folder.h"

namespace vor {

std::string UserConfigFolder() { return {}; }

}  // namespace vor
