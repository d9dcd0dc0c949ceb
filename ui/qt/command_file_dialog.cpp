#include "ui/qt/command_file_dialog.h"

namespace vor {

const QString kCommandFileFilterText = QStringLiteral("CMDS Files (*.cmd;*.cmds)");

void SetUpCommandFileDialog(QFileDialog& dialog) {
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  // Qt takes the patterns from the last parenthesis of an entry, separated by blanks, so
  // "(*.cmd;*.cmds)" alone would be one pattern that matches no file. The entry therefore
  // carries its patterns in a second parenthesis and shows only the text before it.
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  dialog.setNameFilter(kCommandFileFilterText + QStringLiteral(" (*.cmd *.cmds)"));
}

}  // namespace vor
