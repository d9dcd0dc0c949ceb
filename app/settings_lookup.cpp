/*
 * Builds the ordered list of candidate files, loads them in turn until one is found, and words the
 * outcome for a tooltip. A found file ends the search even if it could not be taken, so its error
 * is reported instead of being hidden by a later candidate.
 */
#include "app/settings_lookup.h"

#include "app/text.h"
#include "platform/executable_path.h"
#include "platform/user_config_folder.h"

namespace vor {

std::vector<std::string> SettingsLookupOrder(const std::string& exe_path,
                                             const std::string& config_folder) {
  std::vector<std::string> order;
  const std::string beside = SettingsPathForExecutable(exe_path);
  // Without a path beside the executable the order stays empty: the config folder is not tried
  // either.
  if (beside.empty()) return order;
  if (!config_folder.empty()) {
    order.push_back(config_folder + "/vororuder/" + SettingsFileName(exe_path));
  }
  order.push_back(beside);
  return order;
}

SettingsFile LookUpSettings(const std::vector<std::string>& order) {
  for (std::size_t i = 0; i < order.size(); ++i) {
    SettingsFile file = LoadSettingsFile(order[i]);
    if (file.WasFound()) {
      // i + 1 keeps the found path as the last entry: found at index 0 of two, lookedFor holds
      // one.
      file.lookedFor.assign(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(i + 1));
      return file;
    }
  }
  SettingsFile none;
  none.lookedFor = order;
  return none;
}

SettingsFile LookUpSettings() {
  return LookUpSettings(SettingsLookupOrder(ExecutablePath(), UserConfigFolder()));
}

std::u16string SettingsTip(const SettingsFile& file) {
  if (file.WasRead()) return FormatText("設定ファイル: %s", file.path.c_str());
  if (file.WasFound()) return SettingsNotice(file);
  std::string looked;
  for (const std::string& path : file.lookedFor) looked += "\n" + path;
  return FormatText("設定ファイルが見つかりません．既定値を使用します．%s", looked.c_str());
}

}  // namespace vor
