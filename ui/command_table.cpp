/*
 * Dispatches command identifiers through one constant table, and runs the close sequence. Each
 * entry forwards either to the dialog state or to the window's own handlers.
 */
#include "ui/command_table.h"

#include "res/resource_ids.h"

namespace vor {

// The lambdas capture nothing, which lets them convert to the plain function pointers of
// CommandEntry.
const std::array<CommandEntry, 9> kCommands{{
    {ID_EXIT, [](DlgCore&, WindowHandlers& window) { window.OnExit(); }},
    {ID_ABOUT, [](DlgCore&, WindowHandlers& window) { window.OnAbout(); }},
    {ID_CONNECT, [](DlgCore& core, WindowHandlers&) { core.OnConnect(); }},
    {ID_DISCONNECT, [](DlgCore& core, WindowHandlers&) { core.OnDisconnect(); }},
    {IDC_MANUAL_MODE, [](DlgCore& core, WindowHandlers&) { core.OnManualMode(); }},
    {IDC_AUTO_MODE, [](DlgCore& core, WindowHandlers&) { core.OnAutoMode(); }},
    {IDC_BROWSE, [](DlgCore& core, WindowHandlers&) { core.OnBrowseCmdFile(); }},
    {IDC_CALC_CRC, [](DlgCore& core, WindowHandlers&) { core.OnCalcCrc(); }},
    {IDC_SEND, [](DlgCore& core, WindowHandlers&) { core.OnSend(); }},
}};

bool RunCommand(int id, DlgCore& core, WindowHandlers& window) {
  // The first match wins, so a second entry with the same identifier would never run.
  for (const CommandEntry& entry : kCommands) {
    if (entry.id == id) {
      entry.run(core, window);
      return true;
    }
  }
  return false;
}

void CloseAndExit(DlgCore& core, WindowHandlers& window) {
  // Must precede EndProcess, which is the last step and may not return.
  core.TearDownConnection();
  window.EndProcess(0);
}

}  // namespace vor
