/*
 * Creates one folder that its owner alone can use; an existing folder or a missing parent gives
 * false.
 */
#include <sys/stat.h>

#include "support/utf8_folder.h"

namespace vor::test {

bool CreateFolderUtf8(const std::string& path_utf8) { return ::mkdir(path_utf8.c_str(), 0700) == 0; }

}  // namespace vor::test
