#include "ui/qt/dialog_font.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QRawFont>
#include <QStringList>

#include "ui/qt/control_pictures.h"

namespace vor {

namespace {

// The font database does not flag CJK faces as fixed pitch, so measure: a monospaced face
// gives a narrow and a wide letter the same advance.
FacePitch MeasuredPitch(const QString& family) {
  const QFontMetrics metrics{QFont(family)};
  return metrics.horizontalAdvance(QLatin1Char('i')) == metrics.horizontalAdvance(QLatin1Char('W'))
             ? FacePitch::Fixed
             : FacePitch::Proportional;
}

bool IsGothicFace(const QString& family) {
  return family.contains(QLatin1String("Gothic"), Qt::CaseInsensitive) ||
         family.contains(QStringLiteral(u"ゴシック"));
}

QString StandInFamily(FacePitch pitch) {
  QString best;
  int best_score = -1;
  for (const QString& family : QFontDatabase::families(QFontDatabase::Japanese)) {
    const int score = (MeasuredPitch(family) == pitch ? 2 : 0) + (IsGothicFace(family) ? 1 : 0);
    if (score > best_score) {
      best = family;
      best_score = score;
    }
  }
  return best;
}

bool HasEveryControlPicture(const QString& family) {
  const QRawFont raw = QRawFont::fromFont(QFont(family));
  if (!raw.isValid() || raw.familyName() != family) return false;
  for (QChar c : ControlPictures()) {
    if (!raw.supportsCharacter(c)) return false;
  }
  return true;
}

// The installed family that has every control picture, empty when none has them all. Most faces
// draw them as tiny slanted letters that a 9-point text leaves unreadable; Unifont draws them as
// plain letters of the text's height.
QString ControlPictureFamily() {
  const QString legible = QStringLiteral("Unifont");
  if (HasEveryControlPicture(legible)) return legible;
  for (const QString& family : QFontDatabase::families()) {
    if (HasEveryControlPicture(family)) return family;
  }
  return QString();
}

}  // namespace

QFont DialogFont(const QString& preferred_family, FacePitch pitch, int point_size) {
  QFont font;
  if (QFontDatabase::hasFamily(preferred_family)) {
    font.setFamily(preferred_family);
  } else if (const QString stand_in = StandInFamily(pitch); !stand_in.isEmpty()) {
    font.setFamily(stand_in);
  }
  if (!HasEveryControlPicture(font.family())) {
    if (const QString pictures = ControlPictureFamily(); !pictures.isEmpty())
      font.setFamilies({font.family(), pictures});
  }
  font.setPointSize(point_size);
  font.setWeight(QFont::Normal);
  return font;
}

}  // namespace vor
