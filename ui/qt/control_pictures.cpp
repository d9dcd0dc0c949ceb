/*
 * Replaces control characters by visible symbols in one pass over a text. The three converters
 * share WithPictures and differ only in the rule they pass to it: the rule returns how many
 * characters the line break at an index takes, or 0 for none. ControlPictures uses the same
 * mapping, so its list covers each symbol the converters can produce.
 */
#include "ui/qt/control_pictures.h"

namespace vor {

namespace {

constexpr char16_t kFirstPicture = 0x2400;  // NUL; the other C0 controls follow in order
constexpr char16_t kDeletePicture = 0x2421;
constexpr char16_t kDelete = 0x7F;

bool IsControl(QChar c) { return c.unicode() < 0x20 || c.unicode() == kDelete; }

QChar PictureOf(QChar c) {
  // LF, 0x0A, becomes U+240A by adding the offset; DEL, 0x7F, lies outside that run and needs its
  // own symbol.
  return c.unicode() == kDelete ? QChar(kDeletePicture) : QChar(kFirstPicture + c.unicode());
}

// `line_break` tells whether the characters at `i` end a line, and how many they are.
template <typename LineBreak>
QString WithPictures(const QString& text, LineBreak line_break) {
  QString shown;
  shown.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (const int length = line_break(text, i); length > 0) {
      shown += u'\n';
      // The loop adds the last step itself: a CR LF of length 2 moves `i` by 1 here and by 1
      // there.
      i += length - 1;
    } else {
      shown += IsControl(text[i]) ? PictureOf(text[i]) : text[i];
    }
  }
  return shown;
}

}  // namespace

QString OnOneLine(const QString& text) {
  return WithPictures(text, [](const QString&, qsizetype) { return 0; });
}

QString AsEditLines(const QString& text) {
  return WithPictures(text, [](const QString& t, qsizetype i) {
    // The length test must precede the look at t[i + 1]; a CR that ends the text gets its symbol.
    return t[i] == u'\r' && i + 1 < t.size() && t[i + 1] == u'\n' ? 2 : 0;
  });
}

QString AsMessageLines(const QString& text) {
  return WithPictures(text, [](const QString& t, qsizetype i) { return t[i] == u'\n' ? 1 : 0; });
}

QString ControlPictures() {
  QString all;
  for (char16_t c = 0; c < 0x20; ++c) all += PictureOf(QChar(c));
  all += PictureOf(QChar(kDelete));
  return all;
}

}  // namespace vor
