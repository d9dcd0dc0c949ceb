// The JSON strings of the report and the runner: any bytes give valid JSON.
#include "page_text.h"

#include <gtest/gtest.h>

#include <string>

namespace vor::report {
namespace {

TEST(ReportPageText, JsonStringsStayValidWhateverTheBytes) {
  struct Case {
    const char* what;
    std::string text;
    std::string json;
  };
  const Case texts[] = {
      {"plain", "run/RAW_1.csv", "\"run/RAW_1.csv\""},
      {"quote, backslash, line feed", "a\"b\\c\n", "\"a\\\"b\\\\c\\u000a\""},
      {"UTF-8 passes", "ログ/é", "\"ログ/é\""},
      {"a script's end cannot come", "</script>", "\"\\u003c/script>\""},
      {"not UTF-8: each byte beyond ASCII is U+FFFD", "\x83\x8D\x83O/a",
       "\"\\ufffd\\ufffd\\ufffdO/a\""},
  };
  for (const auto& c : texts) EXPECT_EQ(JsonText(c.text), c.json) << c.what;
  // Answers are bytes: each byte beyond printable ASCII is the character of its value.
  EXPECT_EQ(JsonString(std::string("\x00\x7F\x80\xFF<&>", 7)),
            "\"\\u0000\\u007f\\u0080\\u00ff\\u003c\\u0026\\u003e\"");
}

}  // namespace
}  // namespace vor::report
