#pragma once
// What assistive tools (screen readers, test robots) announce for the controls, beyond what the
// controls show: none of it appears on screen.
#include <QWidget>

namespace vor {

// The text of a label or group box becomes the name of the control it labels; a static label
// becomes that control's buddy as well, so tools see which control it labels.
void NameByLabel(QWidget* label, QWidget* labelled);

// Names and descriptions of our own for the controls of the main window that nothing on screen
// names; `client` holds the controls.
void NameUnlabelledControls(QWidget* client);

}  // namespace vor
