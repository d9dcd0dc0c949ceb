// The window's texts: UTF-8 read strictly, and numbers never following the process locale.
#include "app/text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "app/dlg_core.h"
#include "core/connected_fixture.h"

namespace vor {
namespace {

// Switches the process to a locale whose decimal mark is a comma for as long as it lives.
class CommaLocale {
 public:
  // The name is copied into a string because a later setlocale call may overwrite the buffer it
  // returned.
  CommaLocale() : previous_(std::setlocale(LC_ALL, nullptr)) {
    // Systems spell locale names differently, so the first one accepted wins; a refused name
    // leaves the current locale as it was.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "de_DE", "fr_FR"}) {
      if (std::setlocale(LC_ALL, name) != nullptr) break;
    }
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    // Judged by what printf writes, not by the name: 1.5 must come out as "1,5", otherwise the
    // tests that need a comma are skipped.
    active_ = std::string(probe) == "1,5";
  }
  ~CommaLocale() { std::setlocale(LC_ALL, previous_.c_str()); }
  // A copy would restore the locale a second time, possibly while the other object still counts on
  // the comma.
  CommaLocale(const CommaLocale&) = delete;
  CommaLocale& operator=(const CommaLocale&) = delete;
  bool active() const { return active_; }

 private:
  std::string previous_;
  bool active_ = false;
};

constexpr const char* kNoCommaLocale =
    "no locale with a decimal comma is installed (scripts/setup.sh makes de_DE.UTF-8)";

class CommaLocaleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!locale_.active()) GTEST_SKIP() << kNoCommaLocale;
  }

 private:
  // As a member it is built before SetUp runs and destroyed after TearDown, so the whole test body
  // sees the comma.
  CommaLocale locale_;
};

class CommaLocaleConnectedTest : public test::ConnectedFixture {
 protected:
  void SetUp() override {
    // The skip returns from SetUp here, so the base fixture is not set up and the test body does
    // not run.
    if (!locale_.active()) GTEST_SKIP() << kNoCommaLocale;
    ConnectedFixture::SetUp();
  }

 private:
  CommaLocale locale_;
};

TEST_F(CommaLocaleTest, NumbersAreFormattedWithADecimalPoint) {
  // The texts are formatted while this array is built, inside the test body and so already under
  // the comma locale.
  const struct {
    std::u16string got;
    std::u16string expected;
  } cases[] = {
      {FormatText("%2.1f", 250.0), u"250.0"},
      {FormatText("%2.1f", 0.04), u"0.0"},
      {FormatText("%f", 2.0035), u"2.003500"},
      {FormatText("%g", 0.5), u"0.5"},
#ifndef _WIN32
      // The Windows C runtime writes three exponent digits and has no ' flag; the program's
      // texts use neither.
      {FormatText("%.3e", 1234.5), u"1.234e+03"},
      {FormatText("%'d", 1234567), u"1234567"},  // the C locale groups nothing
#endif
      {FormatText("%d行 %s %02X %zu", 12, "名前", 0xAB, std::size_t{7}), u"12行 名前 AB 7"},
      {FormatText("%ld", 2000L), u"2000"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST_F(CommaLocaleConnectedTest, TickShowsTheIntervalWithADecimalPoint) {
  Connect(10);
  // The interval text appears only once a tick has been shown, so wait for it rather than match an
  // empty string.
  ASSERT_TRUE(WaitFor([&] { return !view.Control(IDC_INTERVAL).empty(); }));
  const std::string shown = ToUtf8(view.Control(IDC_INTERVAL));
  // The whole text must match: "10.0" passes, "10,0" does not.
  EXPECT_TRUE(std::regex_match(shown, std::regex(R"(\d+\.\d)"))) << shown;
}

TEST_F(CommaLocaleTest, ThreadsFormattingAtOnceAllGetThePoint) {
  std::vector<std::thread> threads;
  // Each thread counts in its own element, so the counters need no lock; they are read only after
  // the joins.
  std::vector<int> wrong(4, 0);
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t, &wrong] {
      for (int i = 0; i < 2000; ++i) {
        // "%d.0" holds its point as plain text, so it is a reference no locale can change: for t =
        // 2 both sides must give "252.0".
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

// Replacement goes byte by byte, not sequence by sequence: the overlong forms take 2 + 3 + 4 bytes
// and so give nine U+FFFD.
TEST(TextUtf8, OnlyValidSequencesGiveCharactersEveryOtherByteIsReplaced) {
  const struct {
    const char* name;
    std::string utf8;
    std::u16string text;
  } cases[] = {
      {"ASCII, 2, 3 and 4 bytes", "A\xC3\xA9\xE3\x81\x82\xF0\x9F\x98\x80", u"A\u00E9\u3042\U0001F600"},
      {"the lowest and highest of each length",
       "\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF",
       u"\u0080\u07FF\u0800\uFFFF\U00010000\U0010FFFF"},
      // An overlong "/" must not pass for one.
      {"overlong forms", "\xC0\xAF\xE0\x80\xAF\xF0\x80\x80\xAF", std::u16string(9, u'\uFFFD')},
      {"an encoded surrogate", "\xED\xA0\x80x", u"\uFFFD\uFFFD\uFFFDx"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", std::u16string(4, u'\uFFFD')},
      {"cut off at the end", "a\xE3\x81", u"a\uFFFD\uFFFD"},
      {"a continuation byte alone, then valid", "\x80\xC3\xA9", u"\uFFFD\u00E9"},
      {"lead bytes that start nothing", "\xC1\xF5\xFF", std::u16string(3, u'\uFFFD')},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FromUtf8(c.utf8), c.text) << c.name;
    // Only texts without U+FFFD can make the round trip, as a replaced byte comes back as EF BF BD
    // and not as itself.
    if (c.text.find(u'\uFFFD') == std::u16string::npos) {
      EXPECT_EQ(ToUtf8(c.text), c.utf8) << c.name;
    }
  }
  // A lone surrogate has no UTF-8 form of its own.
  const std::u16string lone = {u'a', static_cast<char16_t>(0xD800), u'b'};
  // EF BF BD is U+FFFD in UTF-8. The literal is split because "b" is a hex digit and would
  // otherwise be read as part of the \xBD escape.
  EXPECT_EQ(ToUtf8(lone), "a\xEF\xBF\xBD" "b");
}

TEST(TextFormat, LongTextsAreFormattedWhole) {
  const std::string long_text(100000, 'x');
  EXPECT_EQ(FormatText("<%s>", long_text.c_str()), u"<" + FromUtf8(long_text) + u">");
  // An empty result is a valid text, not a failed formatting.
  EXPECT_EQ(FormatText("%s", ""), u"");
}

}  // namespace
}  // namespace vor
