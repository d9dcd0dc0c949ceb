#pragma once
// Makes a folder named by a UTF-8 path, as the program names its files on every OS (the C++
// library's own conversion of such paths is not reliable under mingw).
#include <string>

namespace vor::test {
bool CreateFolderUtf8(const std::string& path_utf8);
}  // namespace vor::test
