#pragma once
// The menu commands and buttons of the main window and the handler each runs: one table for
// both windows, which only connect their controls to it.
#include <array>

#include "app/dlg_core.h"

namespace vor {

// The handlers that belong to the window rather than to the state.
class WindowHandlers {
 public:
  virtual void OnExit() = 0;
  virtual void OnAbout() = 0;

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

}  // namespace vor
