#include <algorithm>
#include <climits>

#include "ui/window_template.h"

namespace vor {

namespace {

bool IsNamedEdit(const DialogControl& c) { return c.kind == ControlKind::Edit && c.Has(kVisible); }

bool Surrounds(const DialogControl& box, const DialogControl& c) {
  return c.x >= box.x && c.y >= box.y && c.x + c.cx <= box.x + box.cx &&
         c.y + c.cy <= box.y + box.cy;
}

bool SharesLine(const DialogControl& a, const DialogControl& b) {
  return a.y < b.y + b.cy && b.y < a.y + a.cy;
}

// The room between two controls side by side; 0 when they overlap.
int Gap(const DialogControl& a, const DialogControl& b) {
  return std::max({a.x - (b.x + b.cx), b.x - (a.x + a.cx), 0});
}

}  // namespace

int LabelledControl(std::span<const DialogControl> controls, std::size_t label) {
  const DialogControl& l = controls[label];
  if (l.kind == ControlKind::GroupBox) {
    for (const DialogControl& c : controls)
      if (IsNamedEdit(c) && Surrounds(l, c)) return c.id;
    return kNoControlId;
  }
  if (l.kind != ControlKind::Label) return kNoControlId;
  int nearest = kNoControlId;
  int nearest_gap = INT_MAX;
  for (const DialogControl& c : controls) {
    if (!IsNamedEdit(c) || !SharesLine(l, c) || Gap(l, c) >= nearest_gap) continue;
    nearest = c.id;
    nearest_gap = Gap(l, c);
  }
  return nearest;
}

}  // namespace vor
