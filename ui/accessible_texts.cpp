#include "ui/accessible_texts.h"

#include "res/resource_ids.h"

namespace vor {

namespace {

constexpr AccessibleText kUnlabelled[] = {
    {IDC_RX_VIEW, u"受信データ", nullptr},
    {IDC_BROWSE, nullptr, u"コマンドファイルを開く"},
};

}  // namespace

std::span<const AccessibleText> UnlabelledControlTexts() { return kUnlabelled; }

}  // namespace vor
