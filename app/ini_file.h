#pragma once
// Reader of initialisation files ("[Section]" lines, then "key=value" lines), read the way the
// Windows profile functions read them, so that a settings file written for them reads the same:
//
// - Characters: UTF-8, with or without a byte-order mark; a byte that does not start a valid
//   UTF-8 sequence is read as the Latin-1 character of that byte. Lines end at LF or CR LF.
// - Section and key names are matched without regard to ASCII letter case. Blanks (space, tab)
//   around names and values are dropped; text after the "]" of a section line is ignored.
// - A line whose first non-blank character is ";" is a comment. "#" has no meaning of its own: a
//   line "#Port=x" names the key "#Port". Lines without "=", with an empty key name, or before the
//   first section are ignored.
// - The first occurrence wins: a later line with a key already given in its section is ignored,
//   and so is a later section of a name already seen, with every line in it.
// - Text values: one pair of matching quotes (" or ') around the whole value is removed. A key
//   present with nothing after "=" gives the empty text, not the default.
// - Integer values, read from the text value: an optional "+" or "-", then decimal digits, or
//   hexadecimal digits after "0x" or "0X", up to the first character that is not such a digit;
//   no digit gives 0, an empty value gives the default (the profile reader cannot tell it from a
//   missing key). Overflow wraps modulo 2^32, and "-" negates in 32-bit two's complement.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace vor {

class IniFile {
 public:
  // No sections: every read gives its default.
  IniFile() = default;
  // The file's bytes as they are stored.
  static IniFile Parse(std::string_view bytes);

  std::u16string ReadText(std::u16string_view section, std::u16string_view key,
                          std::u16string_view fallback) const;
  std::uint32_t ReadInt(std::u16string_view section, std::u16string_view key,
                        std::uint32_t fallback) const;

 private:
  using Section = std::map<std::u16string, std::u16string>;
  // The value as written between "=" and the line end, without the surrounding blanks.
  const std::u16string* Find(std::u16string_view section, std::u16string_view key) const;

  // Keyed by names folded to ASCII lower case.
  std::map<std::u16string, Section> sections_;
};

}  // namespace vor
