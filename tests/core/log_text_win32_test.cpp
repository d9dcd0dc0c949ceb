// The RAW log's header through the thread's ANSI code page. The Windows test run gives the
// program code page 932 (Japanese), as on the operator's machines.
#include <windows.h>

#include <gtest/gtest.h>

#include "platform/log_text.h"

namespace vor {
namespace {

TEST(LogTextBytes, AreTheThreadsAnsiCodePage) {
  if (GetACP() != 932) GTEST_SKIP() << "needs the Japanese ANSI code page, not " << GetACP();
  const struct {
    const char16_t* text;
    const char* bytes;
  } cases[] = {
      {u"ログ", "\x83\x8D\x83\x4F"},
      {u"# 時刻,CMD", "# \x8E\x9E\x8D\x8F,CMD"},
      {u"ｶﾅ", "\xB6\xC5"},       // half-width kana are one byte each
      {u"é", "e"},               // no flags: the system's best fit
      {u"ก", "?"},               // nothing near it: the code page's default character
      {u"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(LogTextBytes(c.text), c.bytes) << c.bytes;
}

}  // namespace
}  // namespace vor
