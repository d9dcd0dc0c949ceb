#pragma once
// The menu commands and buttons of the main window and the handler each runs, and the close
// sequence: one of each for both windows, which only connect their controls to them.
#include <array>

#include "app/dlg_core.h"

namespace vor {

// The handlers that belong to the window rather than to the state.
class WindowHandlers {
 public:
  virtual void OnExit() = 0;
  virtual void OnAbout() = 0;
  // The close operations' last step.
  virtual void EndProcess(int status) = 0;

 protected:
  ~WindowHandlers() = default;
};

struct CommandEntry {
  int id;  // menu command or button identifier
  // A plain function rather than a member pointer: a pointer to a member of one base class
  // called through the window trips the undefined-behaviour checker of some compilers.
  void (*run)(DlgCore& core, WindowHandlers& window);
};

extern const std::array<CommandEntry, 9> kCommands;

// Runs the handler of a menu command or button; false when `id` has none.
bool RunCommand(int id, DlgCore& core, WindowHandlers& window);

// The close operations (the close box, 終了, the system's requests to end the program): the
// connection is torn down, both logs written out and closed, then the process ends with 0.
void CloseAndExit(DlgCore& core, WindowHandlers& window);

}  // namespace vor
