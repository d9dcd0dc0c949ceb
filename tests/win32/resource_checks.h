#pragma once
// Checks of the resources the program carries, read from its file: the templates of dialogs 102
// and 100 control by control, menu 129, string 101 and icon 128.
#include <string>

namespace drv {

void CheckResources(const std::wstring& exe);

}  // namespace drv
