#pragma once
#include <string>

namespace vor {

// The executable's file name without its extension: the caption of the program's message boxes.
std::u16string ApplicationName();

}  // namespace vor
