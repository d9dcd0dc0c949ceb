// Placeholder: replaced by its owner.
#include "app/dlg_core.h"
namespace vor {
void DlgCore::OnBrowseCmdFile() {}
void DlgCore::OnManualMode() {}
void DlgCore::OnAutoMode() {}
}  // namespace vor
