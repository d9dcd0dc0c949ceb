#pragma once
// The application object: registers the common controls and runs the main window modally.
#include "app/settings.h"

namespace vor {

class CZarozoradApp {
 public:
  // Creates the main window as a local object on the settings that start-up read and runs it
  // modally; returns false, as the run of the window is the whole run of the program. The close
  // operations end the process from inside the window's modal run.
  bool InitInstance(const SettingsFile& settings);
};

}  // namespace vor
