#pragma once
// The file-open dialog for command list files: one filter entry, "CMDS Files (*.cmd;*.cmds)",
// that lists the files ending in .cmd and in .cmds.
#include <QFileDialog>

namespace vor {

extern const QString kCommandFileFilterText;

// Set up but not shown. Open mode for one existing file; there is no read-only check box.
void SetUpCommandFileDialog(QFileDialog& dialog);

}  // namespace vor
