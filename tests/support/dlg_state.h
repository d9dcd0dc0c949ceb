#pragma once
// Puts a window state in place through its parts' interfaces, as the handlers and the operator
// do.
#include <cstdint>
#include <string>
#include <vector>

#include "app/dlg_core.h"

namespace vor::test {

// Changes some of the fifteen settings as if start-up had read them.
template <typename Change>
void ChangeSettings(DlgCore& dlg, Change change) {
  Settings settings = dlg.CurrentSettings();
  change(settings);
  dlg.LoadSettings(settings);
}

// A list of these lines from the file named, as the loader puts it in place (manual mode, from
// its line 1).
void PutList(DlgCore& dlg, const std::vector<std::vector<std::uint8_t>>& lines,
             std::u16string file = u"list.cmd");
// The list, with the check boxes as given, sent in auto mode.
void PutAutoList(DlgCore& dlg, const std::vector<std::vector<std::uint8_t>>& lines, bool loop,
                 bool crc);

}  // namespace vor::test
