/*
 * Checks the parser that turns comma-separated hexadecimal text into bytes, and the CRC-16 taken
 * over such bytes. ParseHexList writes into a caller's buffer of kMaxHexItems bytes and returns
 * the count, so the tests look at both. Tables drive the cases for single items, whole lists and
 * CRC values, and plain tests cover the item limit and the CRC's edge cases.
 */
#include "tx/hex_list.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vor {
namespace {

struct ItemCase {
  std::u16string item;
  std::uint8_t byte;
};

class HexItemTest : public testing::TestWithParam<ItemCase> {};

TEST_P(HexItemTest, GivesTheByteOfTheItemRule) {
  std::array<std::uint8_t, kMaxHexItems> bytes{};
  ASSERT_EQ(ParseHexList(GetParam().item, bytes.data()), 1);
  EXPECT_EQ(bytes[0], GetParam().byte);
}

// An item reads as a signed base-16 number: reading stops at the first character that is no digit,
// and no digits give 0. The value saturates at the signed 32-bit limits before its low byte is
// kept. So "-FF" is -255 and gives 01, "100000000" becomes 7FFFFFFF and gives FF, and "-80000001"
// becomes -80000000 and gives 00.
INSTANTIATE_TEST_SUITE_P(
    Items, HexItemTest,
    testing::Values(ItemCase{u"12", 0x12}, ItemCase{u"  7f", 0x7F}, ItemCase{u"0x1F", 0x1F},
                    ItemCase{u"ff", 0xFF}, ItemCase{u"100", 0x00}, ItemCase{u"1FF", 0xFF},
                    ItemCase{u"-1", 0xFF}, ItemCase{u"-FF", 0x01}, ItemCase{u"+5", 0x05},
                    ItemCase{u"zz", 0x00}, ItemCase{u" ", 0x00}, ItemCase{u"0x", 0x00},
                    ItemCase{u"12 34", 0x12}, ItemCase{u"7FFFFFFF", 0xFF},
                    ItemCase{u"80000000", 0xFF}, ItemCase{u"100000000", 0xFF},
                    ItemCase{u"-80000000", 0x00}, ItemCase{u"-80000001", 0x00},
                    // Beyond the table: other blanks, prefix forms, a very long number.
                    ItemCase{u"\t\r\n\v\f41", 0x41}, ItemCase{u"0X2a", 0x2A},
                    ItemCase{u"-0x10", 0xF0}, ItemCase{u"0xg", 0x00}, ItemCase{u"+-5", 0x00},
                    ItemCase{u"FFFFFFFFFFFFFFFFFFFFFFFF", 0xFF},
                    ItemCase{u"-FFFFFFFFFFFFFFFFFFFFFFFF", 0x00},
                    ItemCase{u"4\u00E9", 0x04}, ItemCase{u"\u3000" u"12", 0x00}));

struct ListCase {
  std::u16string text;
  std::vector<std::uint8_t> bytes;
};

class HexListTest : public testing::TestWithParam<ListCase> {};

TEST_P(HexListTest, GivesTheListUpToTheFirstEmptyItem) {
  // Bytes past the count keep what they held.
  std::array<std::uint8_t, kMaxHexItems> bytes;
  // No expected list contains A5, so a write past the count shows up in the loop below.
  bytes.fill(0xA5);
  const int count = ParseHexList(GetParam().text, bytes.data());
  ASSERT_EQ(count, static_cast<int>(GetParam().bytes.size()));
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + count), GetParam().bytes);
  for (int i = count; i < kMaxHexItems; ++i) ASSERT_EQ(bytes[i], 0xA5) << i;
}

// A blank item still counts, with value 0, so " " gives one byte while "" gives none. The
// full-width comma U+FF0C does not separate items; it only ends the number before it.
INSTANTIATE_TEST_SUITE_P(
    Texts, HexListTest,
    testing::Values(ListCase{u"12,34,56,78,90", {0x12, 0x34, 0x56, 0x78, 0x90}},
                    ListCase{u"12, 34 ,56", {0x12, 0x34, 0x56}},
                    ListCase{u"12,34,", {0x12, 0x34}}, ListCase{u"12,,34", {0x12}},
                    ListCase{u",12", {}}, ListCase{u"", {}}, ListCase{u" ", {0x00}},
                    ListCase{u"12\uFF0C34", {0x12}}));

// Item i is the low byte of i as two digits: item 255 is "FF" and item 256 is "00" again.
std::u16string Items(int count) {
  std::u16string text;
  for (int i = 0; i < count; ++i) {
    if (i > 0) text += u',';
    const char16_t digits[] = u"0123456789ABCDEF";
    text += digits[(i >> 4) & 0xF];
    text += digits[i & 0xF];
  }
  return text;
}

TEST(HexListLimit, ThreeHundredItemsGiveTheFirst256) {
  std::array<std::uint8_t, kMaxHexItems> bytes{};
  ASSERT_EQ(ParseHexList(Items(300), bytes.data()), kMaxHexItems);
  for (int i = 0; i < kMaxHexItems; ++i) ASSERT_EQ(bytes[i], static_cast<std::uint8_t>(i)) << i;
}

TEST(HexListLimit, ItemsJustBelowTheLimitAreAllRead) {
  std::array<std::uint8_t, kMaxHexItems> bytes{};
  EXPECT_EQ(ParseHexList(Items(255), bytes.data()), 255);
  EXPECT_EQ(ParseHexList(Items(256), bytes.data()), 256);
}

struct CrcCase {
  std::vector<std::uint8_t> bytes;
  std::uint16_t crc;
};

class Crc16Test : public testing::TestWithParam<CrcCase> {};

TEST_P(Crc16Test, IsMcrf4xx) {
  const auto& bytes = GetParam().bytes;
  EXPECT_EQ(CalcCrc16(bytes.data(), static_cast<int>(bytes.size())), GetParam().crc);
}

// With no bytes the register keeps its start value FFFF. Feeding FF FF from there gives 0, because
// those two bytes are the empty list's own CRC.
INSTANTIATE_TEST_SUITE_P(
    Values, Crc16Test,
    testing::Values(CrcCase{{'1', '2', '3', '4', '5', '6', '7', '8', '9'}, 0x6F91},
                    CrcCase{{0x12, 0x34}, 0x213E}, CrcCase{{0x12, 0x34, 0x56, 0x78, 0x90}, 0x53E9},
                    CrcCase{{}, 0xFFFF}, CrcCase{{0xFF, 0xFF}, 0x0000}));

TEST(Crc16, NonPositiveCountGivesTheInitialValue) {
  const std::uint8_t byte = 0x12;
  EXPECT_EQ(CalcCrc16(&byte, 0), 0xFFFF);
  EXPECT_EQ(CalcCrc16(&byte, -3), 0xFFFF);
}

TEST(Crc16, ListFollowedByItsOwnCrcLowByteFirstGivesZero) {
  std::vector<std::uint8_t> bytes;
  for (int i = 0; i < 253; ++i) bytes.push_back(static_cast<std::uint8_t>(i * 37 + 11));
  for (const std::size_t n : {std::size_t{1}, std::size_t{5}, bytes.size()}) {
    std::vector<std::uint8_t> list(bytes.begin(), bytes.begin() + static_cast<long>(n));
    const std::uint16_t crc = CalcCrc16(list.data(), static_cast<int>(list.size()));
    // The CRC takes in the low bits first, so only this byte order cancels the register to zero.
    list.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    list.push_back(static_cast<std::uint8_t>(crc >> 8));
    EXPECT_EQ(CalcCrc16(list.data(), static_cast<int>(list.size())), 0x0000) << n;
  }
}

}  // namespace
}  // namespace vor
