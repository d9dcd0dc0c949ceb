#pragma once
// The real program's command line under Windows: what it tells in its message box, and its exit
// status.
#include <string>

namespace drv {

// WORKDIR holds vororuder.exe.
void CheckCommandLine(const std::wstring& work_dir);

}  // namespace drv
