/*
 * Cuts only at the last dot: "tool.v2.exe" gives "tool.v2".
 */
#include "ui/qt/application_name.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace vor {

QString ApplicationName() {
  return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

}  // namespace vor
