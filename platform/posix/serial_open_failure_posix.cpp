// Why a port could not be opened, in the operator's terms.
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/serial_port.h"

namespace vor {
namespace {

// The group that may open the device (dialout on most systems), by name where it has one;
// empty when the device's group may not read and write it.
std::string OpeningGroupName(const std::string& device_path) {
  struct stat st {};
  if (::stat(device_path.c_str(), &st) != 0) return {};
  if ((st.st_mode & (S_IRGRP | S_IWGRP)) != (S_IRGRP | S_IWGRP)) return {};
  std::vector<char> buffer(16384);
  group entry{};
  group* found = nullptr;
  if (::getgrgid_r(st.st_gid, &entry, buffer.data(), buffer.size(), &found) == 0 && found) {
    return found->gr_name;
  }
  return std::to_string(st.st_gid);
}

std::string UserName() {
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found) {
    return found->pw_name;
  }
  return std::to_string(::getuid());
}

}  // namespace

std::string DescribeOpenFailure(const std::string& device_path, int error) {
  std::string text = device_path + ": " + std::strerror(error);
  if (error != EACCES && error != EPERM) return text;
  const std::string group = OpeningGroupName(device_path);
  if (group.empty()) return text;
  return text + " (このポートはグループ " + group + " のユーザーが開けます: sudo usermod -aG " +
         group + " " + UserName() + " の後、ログインし直してください)";
}

}  // namespace vor
