#pragma once
// The two logs of a connection from the name of either: prefix, file stamp and ".csv". The BIN
// log's name comes from a second clock reading, so its stamp may be the next second's.
#include <functional>
#include <optional>
#include <string>

#include "log/file_stamp.h"

namespace vor::report {

constexpr const char* kRawPrefix = "RAW_";
constexpr const char* kBinPrefix = "BIN_";
// The exchange log's prefix as the settings file's comment gives it for EXCName.
constexpr const char* kExchangePrefix = "EXC_";

struct LogNames {
  std::string raw;
  std::string bin;
};

// exists tells whether a path names a file; the reason when no partner is found.
std::optional<LogNames> FindPartner(const std::string& path,
                                    const std::function<bool(const std::string&)>& exists,
                                    std::string& reason);
// The exchange log beside a BIN log: the same folder and the BIN log's own stamp; none when
// the BIN log's name has no stamp.
std::optional<std::string> ExchangeLogOf(const std::string& bin_path);
// The stamp in a log's name, when it has one.
std::optional<FileStamp> StampOfName(const std::string& path);

}  // namespace vor::report
