#include "ui/qt/app_icon.h"

// The resources live in a static library, whose registration the linker would otherwise drop.
// Registration must be named outside any namespace.
static void RegisterResources() {
  [[maybe_unused]] static const bool registered = [] {
    Q_INIT_RESOURCE(vororuder);
    return true;
  }();
}

namespace vor {

QIcon AppIcon() {
  RegisterResources();
  QIcon icon;
  for (int size : {16, 32, 48}) icon.addFile(QStringLiteral(":/icon128/%1.png").arg(size));
  return icon;
}

}  // namespace vor
