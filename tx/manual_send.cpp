// Placeholder: replaced by its owner.
#include "app/dlg_core.h"
namespace vor {
void DlgCore::OnSend() {}
}  // namespace vor
