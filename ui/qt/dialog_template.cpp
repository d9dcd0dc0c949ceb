#include "ui/qt/dialog_template.h"

#include <array>

namespace vor {

namespace {

using enum ControlKind;

constexpr unsigned kAuxEdit = kTabStop | kRightAligned | kHidden;

constexpr std::array<DialogControl, 25> kMainControls{{
    {GroupBox, kNoControlId, u"Autoモード設定", 75, 15, 214, 59, 0, 1003},
    {GroupBox, kNoControlId, u"コマンド[HEX]", 7, 78, 282, 44, 0, 1010},
    {ReceivedView, 1000, u"", 7, 130, 282, 124, kTabStop | kReadOnly},
    {RadioPushButton, 1001, u"マニュアル", 14, 29, 50, 18, 0},
    {RadioPushButton, 1002, u"Auto", 14, 47, 50, 18, 0},
    {Edit, 1003, u"", 84, 33, 133, 14, kTabStop | kReadOnly},
    {PushButton, 1004, u"...", 218, 33, 14, 14, kTabStop},
    {CheckBox, 1005, u"Loop", 240, 51, 32, 12, kTabStop},
    {CheckBox, 1006, u"CRC付加", 240, 34, 40, 12, kTabStop},
    {GroupBox, kNoControlId, u"モード選択", 7, 15, 64, 59, 0},
    {Edit, 1007, u"", 245, 2, 43, 14, kTabStop | kReadOnly | kRightAligned},
    {PushButton, 1008, u"CRC計算", 152, 180, 49, 17, kTabStop | kHidden},
    {PushButton, 1009, u"Send", 229, 93, 49, 17, kTabStop},
    {Edit, 1010, u"", 19, 95, 205, 14, kTabStop},
    {Edit, 1011, u"", 39, 160, 15, 14, kAuxEdit},
    {Edit, 1012, u"", 57, 160, 15, 14, kAuxEdit},
    {Edit, 1013, u"", 75, 160, 15, 14, kAuxEdit},
    {Edit, 1014, u"", 94, 160, 15, 14, kAuxEdit},
    {Edit, 1015, u"", 112, 160, 15, 14, kAuxEdit},
    {Edit, 1016, u"", 130, 160, 15, 14, kAuxEdit},
    {Edit, 1017, u"", 171, 160, 15, 14, kAuxEdit},
    {Edit, 1018, u"", 190, 160, 15, 14, kAuxEdit},
    {Edit, 1019, u"", 84, 50, 41, 14, kTabStop | kReadOnly | kRightAligned},
    {Label, kNoControlId, u"行目", 128, 53, 16, 10, 0, 1019},
    {Label, kNoControlId, u"TimerStep[ms]", 191, 5, 52, 10, kRightAligned, 1007},
}};

}  // namespace

std::span<const DialogControl> MainDialogControls() { return kMainControls; }

}  // namespace vor
