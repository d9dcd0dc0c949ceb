#include "ui/window_rules.h"

#include "res/resource_ids.h"

namespace vor {

bool OpensAboutBox(unsigned system_command) {
  return (system_command & 0xFFF0u) == IDM_ABOUTBOX;
}

IconPosition MinimisedIconPosition(int client_width, int client_height, int icon_width,
                                   int icon_height) {
  // C++ integer division truncates toward zero, as the drawing rule wants.
  return {(client_width - icon_width + 1) / 2, (client_height - icon_height + 1) / 2};
}

}  // namespace vor
