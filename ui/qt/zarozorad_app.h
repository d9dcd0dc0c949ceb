#pragma once
// The application object: takes the command line, reads the settings, starts the toolkit and
// runs the main window modally.
#include "app/settings.h"

namespace vor {

class CZarozoradApp {
 public:
  // The program's entry. --help and --version are answered, and a command line that cannot be
  // used or a --settings file that cannot be read is told on standard error (status 2), before
  // the toolkit starts. Otherwise confines the process to the first processor, starts the
  // toolkit, then InitInstance. The close operations end the process from inside the window's
  // modal run.
  int Run(int& argc, char** argv);

  // Creates the main window as a local object on the settings read, with the toolkit's texts in
  // the language of the system's locale, and runs it modally; returns false, as the run of the
  // window is the whole run of the program. A request of the system to end the program
  // (SIGTERM, SIGHUP, SIGINT) closes the window as its close box does.
  bool InitInstance();

 private:
  SettingsFile m_settings;
};

}  // namespace vor
