/*
 * Holds the main window's controls as a constant table and hands out a read-only view of it, which
 * stays valid for the whole run. The order of the rows carries meaning: the tab order and the
 * numbers of the radio buttons follow it, so moving a row changes behaviour as well as the
 * listing.
 */
#include "ui/qt/dialog_template.h"

#include <array>

#include "res/resource_ids.h"

namespace vor {

namespace {

using enum ControlKind;

// Shared by the rows from IDC_AUX_FIRST to IDC_AUX_LAST. While kHidden is set, the factory gives
// the edit no focus policy at all, whatever kTabStop says.
constexpr unsigned kAuxEdit = kTabStop | kRightAligned | kHidden;

// A row gives kind, identifier, text, x, y, width, height and style, then optionally the control
// it labels; left out, that is kNoControlId. The array size must be changed together with the
// rows: a row too many does not compile, while a missing one is filled in as a group box with
// identifier 0 and a null text.
constexpr std::array<DialogControl, 25> kMainControls{{
    {GroupBox, kNoControlId, u"Autoモード設定", 75, 15, 214, 59, 0, IDC_CMD_FILE},
    {GroupBox, kNoControlId, u"コマンド[HEX]", 7, 78, 282, 44, 0, IDC_CMD},
    {ReceivedView, IDC_RX_VIEW, u"", 7, 130, 282, 124, kTabStop | kReadOnly},
    {RadioPushButton, IDC_MANUAL_MODE, u"マニュアル", 14, 29, 50, 18, 0},
    {RadioPushButton, IDC_AUTO_MODE, u"Auto", 14, 47, 50, 18, 0},
    {Edit, IDC_CMD_FILE, u"", 84, 33, 133, 14, kTabStop | kReadOnly},
    {PushButton, IDC_BROWSE, u"...", 218, 33, 14, 14, kTabStop},
    {CheckBox, IDC_LOOP, u"Loop", 240, 51, 32, 12, kTabStop},
    {CheckBox, IDC_ADD_CRC, u"CRC付加", 240, 34, 40, 12, kTabStop},
    {GroupBox, kNoControlId, u"モード選択", 7, 15, 64, 59, 0},
    {Edit, IDC_INTERVAL, u"", 245, 2, 43, 14, kTabStop | kReadOnly | kRightAligned},
    {PushButton, IDC_CALC_CRC, u"CRC計算", 152, 180, 49, 17, kTabStop | kHidden},
    {PushButton, IDC_SEND, u"Send", 229, 93, 49, 17, kTabStop},
    {Edit, IDC_CMD, u"", 19, 95, 205, 14, kTabStop},
    {Edit, IDC_AUX_FIRST, u"", 39, 160, 15, 14, kAuxEdit},
    {Edit, IDC_AUX_FIRST + 1, u"", 57, 160, 15, 14, kAuxEdit},
    {Edit, IDC_AUX_FIRST + 2, u"", 75, 160, 15, 14, kAuxEdit},
    {Edit, IDC_AUX_FIRST + 3, u"", 94, 160, 15, 14, kAuxEdit},
    {Edit, IDC_AUX_FIRST + 4, u"", 112, 160, 15, 14, kAuxEdit},
    {Edit, IDC_AUX_FIRST + 5, u"", 130, 160, 15, 14, kAuxEdit},
    {Edit, IDC_AUX_FIRST + 6, u"", 171, 160, 15, 14, kAuxEdit},
    {Edit, IDC_AUX_LAST, u"", 190, 160, 15, 14, kAuxEdit},
    {Edit, IDC_CMD_LINE, u"", 84, 50, 41, 14, kTabStop | kReadOnly | kRightAligned},
    {Label, kNoControlId, u"行目", 128, 53, 16, 10, 0, IDC_CMD_LINE},
    {Label, kNoControlId, u"TimerStep[ms]", 191, 5, 52, 10, kRightAligned, IDC_INTERVAL},
}};

}  // namespace

std::span<const DialogControl> MainDialogControls() { return kMainControls; }

}  // namespace vor
