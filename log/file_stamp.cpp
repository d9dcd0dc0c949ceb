/*
 * Turns a date and time into a file name and back, and steps it by one second. Parsing takes
 * digits in fixed columns and checks them against the Gregorian calendar; the step carries by the
 * same month lengths, so both agree on leap years.
 */
#include "log/file_stamp.h"

#include <cstdio>

namespace vor {
namespace {

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

}  // namespace

std::string FileStampText(const FileStamp& s) {
  char text[64];
  const int n = std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d.csv", s.year, s.month,
                              s.day, s.hour, s.minute, s.second);
  return std::string(text, n > 0 ? static_cast<std::size_t>(n) : 0);
}

std::optional<FileStamp> ParseFileStamp(std::string_view text) {
  if (text.size() != kFileStampSize || text.substr(14) != ".csv") return std::nullopt;
  int fields[6] = {};
  const int widths[6] = {4, 2, 2, 2, 2, 2};
  std::size_t at = 0;
  for (int f = 0; f < 6; ++f) {
    for (int i = 0; i < widths[f]; ++i, ++at) {
      if (text[at] < '0' || text[at] > '9') return std::nullopt;
      fields[f] = fields[f] * 10 + (text[at] - '0');
    }
  }
  const FileStamp s{fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]};
  // The month is tested before the day because DaysInMonth indexes its table with it. Fields built
  // from digits cannot be negative, and second 60, a leap second, passes.
  if (s.month < 1 || s.month > 12 || s.day < 1 || s.day > DaysInMonth(s.year, s.month) ||
      s.hour > 23 || s.minute > 59 || s.second > 60) {
    return std::nullopt;
  }
  return s;
}

FileStamp NextSecond(FileStamp s) {
  // A field carries only when it overflows: 2024-02-28 23:59:59 becomes 2024-02-29 00:00:00.
  // Second 60 also goes on to second 0 of the next minute.
  if (++s.second < 60) return s;
  s.second = 0;
  if (++s.minute < 60) return s;
  s.minute = 0;
  if (++s.hour < 24) return s;
  s.hour = 0;
  if (++s.day <= DaysInMonth(s.year, s.month)) return s;
  s.day = 1;
  if (++s.month <= 12) return s;
  s.month = 1;
  ++s.year;
  return s;
}

}  // namespace vor
