/*
 * Passes byte vectors, the empty one included, to FormatSentBytes and compares the UTF-16 text:
 * each non-zero byte becomes the character of the same code, with one blank between neighbours.
 */
#include "tx/sent_bytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vor {
namespace {

struct SentCase {
  std::vector<std::uint8_t> bytes;
  std::u16string text;
};

class SentBytesTest : public testing::TestWithParam<SentCase> {};

TEST_P(SentBytesTest, OneCharacterPerByteBetweenSingleBlanks) {
  EXPECT_EQ(FormatSentBytes(GetParam().bytes.data(), GetParam().bytes.size()), GetParam().text);
}

// A zero byte adds no character but keeps its blanks, so 41 00 42 gives "A", two blanks and "B".
INSTANTIATE_TEST_SUITE_P(
    Texts, SentBytesTest,
    testing::Values(SentCase{{}, u""}, SentCase{{0x48, 0x49}, u"H I"},
                    SentCase{{0x12, 0x34, 0x56, 0x78, 0x90}, u"\u0012 4 V x \u0090"},
                    SentCase{{0x41, 0x00, 0x42}, u"A  B"}, SentCase{{0x00, 0x41}, u" A"},
                    SentCase{{0x41, 0x00}, u"A "}, SentCase{{0x00}, u""},
                    SentCase{{0x25, 0xB5, 0xFF}, u"% \u00B5 \u00FF"}));

}  // namespace
}  // namespace vor
