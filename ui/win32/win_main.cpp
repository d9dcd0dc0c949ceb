#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "app/start_up.h"
#include "app/text.h"
#include "ui/win32/application_name.h"
#include "ui/win32/wide_text.h"
#include "ui/win32/zarozorad_app.h"

namespace {

// The arguments after the program's name, as the system splits its command line.
std::vector<std::string> Arguments() {
  std::vector<std::string> args;
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return args;
  for (int i = 1; i < count; ++i) {
    args.push_back(vor::ToUtf8(vor::FromWide(wide[i])));
  }
  LocalFree(wide);
  return args;
}

}  // namespace

// The one application object, there before the program's entry runs.
static vor::CZarozoradApp theApp;

// --help, --version and what cannot be used are told in a message box, as a program without a
// console has nowhere else to tell them.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  vor::StartUp start = vor::TakeCommandLine(Arguments(), {}, "README.txt");
  if (start.exitStatus) {
    const UINT icon = *start.exitStatus == 0 ? 0 : MB_ICONWARNING;
    MessageBoxW(nullptr, vor::Wide(start.text), vor::Wide(vor::ApplicationName()), MB_OK | icon);
    return *start.exitStatus;
  }
  theApp.InitInstance(start.settings);
  return 0;
}
