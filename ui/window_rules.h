#pragma once
// Rules of the window handlers that do not depend on the toolkit.

namespace vor {

// The system command opens the About box when its identifier, lowest four bits ignored, is the
// About entry's, IDM_ABOUTBOX (the system keeps those bits for its own use).
bool OpensAboutBox(unsigned system_command);

struct IconPosition {
  int x;
  int y;
};

// Where a minimised window draws its icon: centred in the client area, halves truncated toward
// zero, so an icon wider than the client area by one pixel still starts at 0, not -1.
IconPosition MinimisedIconPosition(int client_width, int client_height, int icon_width,
                                   int icon_height);

}  // namespace vor
