// How the simulated device finds the line of its list that a received command is.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vorsim/list_lookup.h"

namespace {

TEST(VorsimLookup, FindsEachLineInTurnAlsoInALoopAndAfterAForeignCommand) {
  // Line 1 and line 5 hold the same command; line 7 has no bytes, which the window never sends.
  const vor::ExpectedListRead read =
      vor::ReadExpectedList("01\n#> 11\n02,03\n#> 12\n01\n#> 13\n\n#> 14\n");
  ASSERT_TRUE(read.list) << vor::RefusalText(read);
  vorsim::ListLookup lookup(*read.list);
  const auto line_of = [&](const std::string& received) {
    const vor::ListCommand* found = lookup.Find(received);
    return found ? found->line : 0;
  };
  const std::vector<std::pair<std::string, std::size_t>> sequence = {
      {"\x01", 1}, {"\x02\x03", 3}, {"\x01", 5},    // in order
      {"\x01", 1}, {"\x02\x03", 3}, {"\x01", 5},    // looped
      {"\x02\x03", 3}, {"\x01", 5}, {"\x01", 1},    // one lost
      {"\x09", 0}, {"\x02", 0}, {"", 0},            // none such
      {"\x02\x03\x01", 0},                          // not its CRC
      {std::string("\x01\x0E\x1E", 3), 5},  // 01 and its CRC, looked for after line 1
  };
  for (const auto& [received, line] : sequence) {
    SCOPED_TRACE(testing::PrintToString(received));
    EXPECT_EQ(line_of(received), line);
  }
}

}  // namespace
