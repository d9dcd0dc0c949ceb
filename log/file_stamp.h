#pragma once
// The stamp in the names of a connection's logs: "%04d%02d%02d%02d%02d%02d.csv", the local
// date and time at which the connection was made, extension included.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vor {

struct FileStamp {
  int year = 0;
  int month = 0;  // 1 to 12
  int day = 0;    // 1 to 31
  int hour = 0;
  int minute = 0;
  int second = 0;
};

constexpr std::size_t kFileStampSize = 18;  // 14 digits and ".csv"

std::string FileStampText(const FileStamp& stamp);
// Exactly a stamp (a day the month has, a time of the day); none for any other text.
std::optional<FileStamp> ParseFileStamp(std::string_view text);
// The stamp one second later on the calendar, so the next day, month or year where it turns.
FileStamp NextSecond(FileStamp stamp);

}  // namespace vor
