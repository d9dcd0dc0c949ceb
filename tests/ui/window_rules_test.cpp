#include <gtest/gtest.h>

#include "ui/window_rules.h"

namespace vor {
namespace {

TEST(WindowRulesTest, SystemCommandsSixteenToThirtyOneOpenTheAboutBox) {
  for (unsigned id = 16; id <= 31; ++id) EXPECT_TRUE(OpensAboutBox(id)) << id;
  // Close, minimise and move, and their neighbours around the About entry, keep their way.
  for (unsigned id : {0u, 15u, 32u, 0xF060u, 0xF020u, 0xF010u, 0xF070u})
    EXPECT_FALSE(OpensAboutBox(id)) << id;
}

TEST(WindowRulesTest, MinimisedIconIsCentredWithHalvesTruncatedTowardZero) {
  const struct {
    int client_w, client_h, icon_w, icon_h, x, y;
  } cases[] = {
      {36, 36, 32, 32, 2, 2},
      {30, 36, 32, 32, 0, 2},   // -1 / 2 truncates to 0
      {29, 29, 32, 32, -1, -1},  // -2 / 2
      {37, 40, 32, 32, 3, 4},
      {32, 32, 32, 32, 0, 0},
  };
  for (const auto& c : cases) {
    const IconPosition at = MinimisedIconPosition(c.client_w, c.client_h, c.icon_w, c.icon_h);
    EXPECT_EQ(at.x, c.x) << c.client_w;
    EXPECT_EQ(at.y, c.y) << c.client_h;
  }
}

}  // namespace
}  // namespace vor
