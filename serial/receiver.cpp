// Placeholder: replaced by its owner.
#include "app/dlg_core.h"
namespace vor {
void DlgCore::RecvThreadProc(DlgCore*) {}
void DlgCore::TakeReceivedBytes(const std::uint8_t*, std::size_t) {}
}  // namespace vor
