/*
 * One test that passes whenever the program compiles, links and runs.
 */
#include <gtest/gtest.h>
TEST(UiPlaceholder, Builds) { SUCCEED(); }
