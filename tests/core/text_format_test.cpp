// Texts shown in the window never follow the process locale: numbers read as the logs write them.
#include "app/text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "app/dlg_core.h"
#include "support/fake_view.h"

namespace vor {
namespace {

// The process runs under a locale whose decimal mark is a comma for the length of a test.
class CommaLocaleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::setlocale(LC_ALL, nullptr);
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "de_DE", "fr_FR"}) {
      if (std::setlocale(LC_ALL, name) != nullptr) break;
    }
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    if (std::string(probe) != "1,5") {
      std::setlocale(LC_ALL, previous_.c_str());
      GTEST_SKIP() << "no locale with a decimal comma is installed (scripts/setup.sh makes "
                      "de_DE.UTF-8)";
    }
  }
  void TearDown() override { std::setlocale(LC_ALL, previous_.c_str()); }

 private:
  std::string previous_;
};

TEST_F(CommaLocaleTest, NumbersAreFormattedWithADecimalPoint) {
  const struct {
    std::u16string got;
    std::u16string expected;
  } cases[] = {
      {FormatText("%2.1f", 250.0), u"250.0"},
      {FormatText("%2.1f", 0.04), u"0.0"},
      {FormatText("%f", 2.0035), u"2.003500"},
      {FormatText("%.3e", 1234.5), u"1.234e+03"},
      {FormatText("%g", 0.5), u"0.5"},
      {FormatText("%'d", 1234567), u"1234567"},  // the C locale groups nothing
      {FormatText("%d行 %s %02X %zu", 12, "名前", 0xAB, std::size_t{7}), u"12行 名前 AB 7"},
      {FormatText("%ld", 2000L), u"2000"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST_F(CommaLocaleTest, TickShowsTheIntervalWithADecimalPoint) {
  test::FakeView view;
  DlgCore dlg(view);
  dlg.SetStartValues();
  dlg.OnTimerTick();
  const std::string shown = ToUtf8(view.Control(kIdInterval));
  EXPECT_TRUE(std::regex_match(shown, std::regex(R"(\d+\.\d)"))) << shown;
}

TEST_F(CommaLocaleTest, ThreadsFormattingAtOnceAllGetThePoint) {
  std::vector<std::thread> threads;
  std::vector<int> wrong(4, 0);
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t, &wrong] {
      for (int i = 0; i < 2000; ++i) {
        if (FormatText("%2.1f", 250.0 + t) != FormatText("%d.0", 250 + t)) ++wrong[t];
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong, std::vector<int>(4, 0));
  // The locale of the process is the caller's again after each formatting.
  char probe[16];
  std::snprintf(probe, sizeof probe, "%.1f", 1.5);
  EXPECT_STREQ(probe, "1,5");
}

TEST(TextFormat, LongTextsAreFormattedWhole) {
  const std::string long_text(100000, 'x');
  EXPECT_EQ(FormatText("<%s>", long_text.c_str()), u"<" + FromUtf8(long_text) + u">");
  EXPECT_EQ(FormatText("%s", ""), u"");
}

}  // namespace
}  // namespace vor
