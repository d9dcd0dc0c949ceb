#pragma once
// The faces that the dialog templates ask for exist on Windows only; elsewhere an installed
// Japanese face of the same kind stands in.
#include <QFont>
#include <QString>

namespace vor {

enum class FacePitch { Fixed, Proportional };

// A font of the given point size: the preferred family when it is installed, otherwise the
// installed Japanese family that best matches the pitch, a Gothic (sans-serif) face first.
// When that family lacks the symbols of control characters, an installed family that has them
// all follows it, so that they never show as empty boxes.
QFont DialogFont(const QString& preferred_family, FacePitch pitch, int point_size);

}  // namespace vor
