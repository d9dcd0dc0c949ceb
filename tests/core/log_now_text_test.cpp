/*
 * Checks the texts made from the current time: a clock text for kind 0, a file name stamp for
 * kinds 1 and 2, and nothing for other kinds. Most tests replace the clock, and the fixture puts
 * the real one back.
 */
#include "log/now_text.h"
#include "platform/local_time.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>

namespace vor {
namespace {

// Takes the calendar year and month and shifts them to tm's counting, from 1900 and from 0.
std::tm At(int year, int month, int day, int hour, int minute, int second) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  return t;
}

class NowTextTest : public testing::Test {
 protected:
  ~NowTextTest() override { SetClockForTesting(nullptr); }
};

TEST_F(NowTextTest, KindsGiveClockTextAndFileStamp) {
  SetClockForTesting([] { return At(2024, 3, 1, 14, 5, 9); });
  EXPECT_EQ(FormatNowText(0), u"14:05:09");
  EXPECT_EQ(FormatNowText(1), u"20240301140509.csv");
  EXPECT_EQ(FormatNowText(2), u"20240301140509.csv");
  for (const int kind : {-1, 3, 100}) EXPECT_EQ(FormatNowText(kind), u"") << kind;
  SetClockForTesting([] { return At(2031, 12, 31, 0, 0, 0); });
  EXPECT_EQ(FormatNowText(0), u"00:00:00");
  EXPECT_EQ(FormatNowText(1), u"20311231000000.csv");
}

TEST_F(NowTextTest, ReadsTheClockAnewAtEachCall) {
  int second = 58;
  // The clock moves on when read, so a cached time would repeat 58 in the second name.
  SetClockForTesting([&second] { return At(2024, 3, 1, 23, 59, second++); });
  EXPECT_EQ(FormatNowText(1), u"20240301235958.csv");
  EXPECT_EQ(FormatNowText(2), u"20240301235959.csv");
}

TEST_F(NowTextTest, DefaultsToLocalTime) {
  // Taken between two readings of the system clock, so a second boundary cannot break it.
  for (int attempt = 0; attempt < 3; ++attempt) {
    const std::time_t before = std::time(nullptr);
    const std::u16string text = FormatNowText(0);
    // The second changed during the call, so the text may belong to either one; try again.
    if (std::time(nullptr) != before) continue;
    const std::tm local = LocalTime(before);
    char expected[16];
    std::snprintf(expected, sizeof expected, "%02d:%02d:%02d", local.tm_hour, local.tm_min,
                  local.tm_sec);
    EXPECT_EQ(text, std::u16string(expected, expected + 8));
    return;
  }
  // Three crossings in a row say nothing about the code, so the test is skipped instead of failed.
  GTEST_SKIP() << "the clock kept crossing second boundaries";
}

}  // namespace
}  // namespace vor
