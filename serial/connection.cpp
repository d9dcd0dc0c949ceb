// Placeholder: replaced by its owner.
#include "app/dlg_core.h"
namespace vor {
void DlgCore::OnConnect() {}
void DlgCore::OnDisconnect() {}
void DlgCore::StopRecvThread() {}
void DlgCore::TearDownConnection() {}
void DlgCore::TimerProc(DlgCore*) {}
}  // namespace vor
