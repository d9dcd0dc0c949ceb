/*
 * Takes a log's path apart into folder, prefix and stamp, and builds the names of the logs that
 * belong to it from the same parts. FindPartner tries the same second first, then the next one for
 * a RAW log or the previous one for a BIN log. The disk is asked only through the caller's
 * function.
 */
#include "log_pair.h"

namespace vor::report {
namespace {

struct Split {
  std::string folder;  // with its separator
  std::string prefix;
  FileStamp stamp;
};

std::optional<Split> SplitName(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  // Without a separator the name starts at 0 and the folder is empty, so partners are sought by
  // bare name too.
  const std::size_t name = slash == std::string::npos ? 0 : slash + 1;
  // Keeps the subtraction below from wrapping and the stamp from reaching into the folder.
  if (path.size() < name + kFileStampSize) return std::nullopt;
  const std::size_t at = path.size() - kFileStampSize;
  const std::optional<FileStamp> stamp = ParseFileStamp(std::string_view(path).substr(at));
  if (!stamp) return std::nullopt;
  return Split{path.substr(0, name), path.substr(name, at - name), *stamp};
}

// The stamp one second earlier, from the stamps that have it as the next.
std::optional<FileStamp> PreviousSecond(const FileStamp& stamp) {
  FileStamp before = stamp;
  if (before.second > 0) {
    --before.second;
    return before;
  }
  // Across a minute, hour, day, month or year.
  FileStamp t{stamp.year, stamp.month, stamp.day, stamp.hour, stamp.minute, 59};
  // The comma steps t back and then returns it: 10:15:00 becomes 10:14:59.
  if (t.minute > 0) return --t.minute, t;
  t.minute = 59;
  if (t.hour > 0) return --t.hour, t;
  t.hour = 23;
  if (t.day > 1) return --t.day, t;
  if (t.month > 1) {
    --t.month;
  } else {
    t.month = 12;
    --t.year;
  }
  // Takes the last day that ParseFileStamp accepts for the month. From 1 March in a common year
  // 31, 30 and 29 are refused, and 28 is kept without a test.
  for (t.day = 31; t.day > 28; --t.day) {
    if (ParseFileStamp(FileStampText(t))) break;
  }
  return t;
}

}  // namespace

std::optional<FileStamp> StampOfName(const std::string& path) {
  const auto split = SplitName(path);
  return split ? std::optional<FileStamp>(split->stamp) : std::nullopt;
}

std::optional<std::string> ExchangeLogOf(const std::string& bin_path) {
  const std::optional<Split> split = SplitName(bin_path);
  if (!split) return std::nullopt;
  return split->folder + kExchangePrefix + FileStampText(split->stamp);
}

std::optional<LogNames> FindPartner(const std::string& path,
                                    const std::function<bool(const std::string&)>& exists,
                                    std::string& reason) {
  const std::optional<Split> split = SplitName(path);
  const bool raw = split && split->prefix == kRawPrefix;
  // The prefix must match exactly; extra text before it is refused.
  if (!split || (!raw && split->prefix != kBinPrefix)) {
    reason = "RAW_またはBIN_と日時 (YYYYMMDDhhmmss.csv) の名前ではありません．--raw と --bin で2つのログを指定してください";
    return std::nullopt;
  }
  const std::string other = split->folder + (raw ? kBinPrefix : kRawPrefix);
  const std::optional<FileStamp> seconds[2] = {
      split->stamp, raw ? std::optional<FileStamp>(NextSecond(split->stamp)) : PreviousSecond(split->stamp)};
  for (const auto& stamp : seconds) {
    const std::string candidate = other + FileStampText(*stamp);
    // The RAW log comes first in the result, whichever of the two was given.
    if (exists(candidate)) return raw ? LogNames{path, candidate} : LogNames{candidate, path};
  }
  reason = std::string("相手のログがありません (") + other + FileStampText(split->stamp) + ")";
  return std::nullopt;
}

}  // namespace vor::report
