/*
 * Converts the path to wide text for CreateDirectoryW; an existing folder or a missing parent
 * gives false.
 */
#include <windows.h>

#include "platform/win32/wide_text.h"
#include "support/utf8_folder.h"

namespace vor::test {

bool CreateFolderUtf8(const std::string& path_utf8) {
  return CreateDirectoryW(WideFromUtf8(path_utf8).c_str(), nullptr) != 0;
}

}  // namespace vor::test
