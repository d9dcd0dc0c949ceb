#pragma once
// A copy of a test program in a fresh folder, beside a settings file of its own, started as a
// separate process under Qt's offscreen platform.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <QProcess>
#include <QStringList>

#include "support/temp_folder.h"

namespace vor::test {

class ProgramCopy {
 public:
  // Copies VOR_DRIVER_DIR/<driver> into the folder as "tool"; settings go to tool.ini.
  explicit ProgramCopy(const char* driver) : program_(folder_.path() + "/tool") {
    std::filesystem::copy_file(std::string(VOR_DRIVER_DIR) + "/" + driver, program_);
    std::filesystem::permissions(program_, std::filesystem::perms::owner_all);
  }

  const std::string& Folder() const { return folder_.path(); }
  std::string SettingsPath() const { return program_ + ".ini"; }
  void WriteSettings(const std::string& text) const {
    std::ofstream(SettingsPath(), std::ios::binary) << text;
  }

  // The user's own settings folder is one of the test's, empty unless the test fills it.
  std::string UserSettingsFolder() const { return folder_.path() + "/config/vororuder"; }

  // action: what the driver does once its window runs (VOR_DRIVER_ACTION).
  void Start(QProcess& process, const QString& action, const QStringList& arguments = {}) const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("VOR_DRIVER_ACTION"), action);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                       QString::fromStdString(folder_.path() + "/config"));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(QString::fromStdString(folder_.path()));
    process.start(QString::fromStdString(program_), arguments);
  }

 private:
  TempFolder folder_;
  std::string program_;
};

}  // namespace vor::test
