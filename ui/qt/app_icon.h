#pragma once
#include <QIcon>

namespace vor {

// Icon 128 with its images of 16, 32 and 48 pixels.
QIcon AppIcon();

}  // namespace vor
