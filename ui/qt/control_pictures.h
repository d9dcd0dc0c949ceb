#pragma once
// Control characters shown as the symbols that stand for them (U+2400 to U+2421), so that a byte
// such as CR or LF neither breaks a one-line text nor vanishes. Only what is drawn changes; the
// texts themselves keep their characters.
#include <QString>

namespace vor {

// Every control character as its symbol: for texts shown on one line (the status panes).
QString OnOneLine(const QString& text);

// Lines as a Windows edit breaks them: only a CR LF pair breaks the line; any other control
// character, a lone CR or LF included, is shown as its symbol.
QString AsEditLines(const QString& text);

// Lines as a message box breaks them: at each LF; any other control character as its symbol.
QString AsMessageLines(const QString& text);

// Every symbol that the functions above may show.
QString ControlPictures();

}  // namespace vor
