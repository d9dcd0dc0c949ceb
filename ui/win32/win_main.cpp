#include <windows.h>

#include "ui/win32/zarozorad_app.h"

// The one application object, there before the program's entry runs.
static vor::CZarozoradApp theApp;

// The program takes no command-line arguments.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  theApp.InitInstance();
  return 0;
}
