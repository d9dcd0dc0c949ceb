#pragma once
#include <QString>

namespace vor {

// The executable's file name without its extension: the caption of the program's message boxes.
QString ApplicationName();

}  // namespace vor
