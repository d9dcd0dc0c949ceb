// Placeholder: replaced by its owner.
#include "app/dlg_core.h"
namespace vor {
void DlgCore::OpenLogFiles() {}
void DlgCore::WriteLogRecord(int, const std::u16string&) {}
void DlgCore::WriteTransmissionRecords(const std::u16string&, double, const std::u16string&) {}
void DlgCore::WriteByteRecords(const std::uint8_t*, std::size_t) {}
void DlgCore::CloseLogFiles() {}
}  // namespace vor
