#pragma once
#include <windows.h>

namespace vor {

// Posted to the window when worker texts wait to be shown.
constexpr UINT kWmPostedTexts = WM_APP + 1;
// Posted to the window when an action of a worker waits to be run on its thread.
constexpr UINT kWmPostedAction = WM_APP + 2;
// Ends the interval in which newly posted texts wait for the next showing.
constexpr UINT_PTR kShowIntervalTimer = 1;

}  // namespace vor
