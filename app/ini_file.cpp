/*
 * Parses the bytes of an INI file into nested maps and answers lookups from them. Parse decodes
 * everything to UTF-16 first, then cuts it into lines and stores raw values under folded names;
 * quotes and numbers are interpreted only when ReadText or ReadInt asks. Find folds its arguments
 * the same way, so callers may use any ASCII case.
 */
#include "app/ini_file.h"

#include "app/text.h"

namespace vor {

namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

std::u16string_view Trim(std::u16string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::u16string FoldCase(std::u16string_view name) {
  std::u16string folded(name);
  for (char16_t& c : folded) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  }
  return folded;
}

std::u16string DecodeText(std::string_view bytes) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  std::u16string text;
  text.reserve(bytes.size());
  while (!bytes.empty()) {
    char32_t cp = 0;
    std::size_t len = DecodeUtf8Char(bytes, cp);
    if (len == 0) {
      // A lone 0xE9 becomes U+00E9; setting the length to 1 also makes sure the loop advances past
      // a bad byte.
      cp = static_cast<unsigned char>(bytes.front());
      len = 1;
    }
    AppendUtf16(cp, text);
    bytes.remove_prefix(len);
  }
  return text;
}

std::u16string_view Unquote(std::u16string_view value) {
  if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

// 0 to 15 for a hexadecimal digit, 16 for any other character.
std::uint32_t DigitValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return 16;
}

std::uint32_t ReadInteger(std::u16string_view text) {
  text = Trim(text);
  bool negative = false;
  if (!text.empty() && (text.front() == u'+' || text.front() == u'-')) {
    negative = text.front() == u'-';
    text.remove_prefix(1);
  }
  std::uint32_t base = 10;
  if (text.size() >= 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  std::uint32_t value = 0;
  for (char16_t c : text) {
    const std::uint32_t digit = DigitValue(c);
    // DigitValue's 16 ends the number in both bases, and in base 10 the letters do too: "12ab"
    // stops at "a" and gives 12.
    if (digit >= base) break;
    value = value * base + digit;
  }
  // "-1" gives 4294967295, which LoadSettingsFile casts back to -1 for its signed fields.
  return negative ? 0u - value : value;
}

}  // namespace

IniFile IniFile::Parse(std::string_view bytes) {
  IniFile ini;
  const std::u16string text = DecodeText(bytes);
  Section* current = nullptr;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(u'\n', start);
    if (end == std::u16string::npos) end = text.size();
    std::u16string_view line(text.data() + start, end - start);
    // For a last line without LF, end is the text's size, so start moves past it and the loop
    // ends.
    start = end + 1;
    if (!line.empty() && line.back() == u'\r') line.remove_suffix(1);
    line = Trim(line);
    if (line.empty() || line.front() == u';') continue;
    if (line.front() == u'[') {
      line.remove_prefix(1);
      const auto [it, inserted] =
          ini.sections_.try_emplace(FoldCase(Trim(line.substr(0, line.find(u']')))));
      // Map nodes do not move when others are inserted, so the pointer stays valid; for a repeated
      // section it is null, which makes the lines below it be skipped.
      current = inserted ? &it->second : nullptr;
      continue;
    }
    // Only the first "=" splits the line, so "a=b=c" stores "b=c" under "a".
    const std::size_t equals = line.find(u'=');
    if (current == nullptr || equals == std::u16string_view::npos) continue;
    const std::u16string_view key = Trim(line.substr(0, equals));
    if (key.empty()) continue;
    current->try_emplace(FoldCase(key), Trim(line.substr(equals + 1)));
  }
  return ini;
}

const std::u16string* IniFile::Find(std::u16string_view section, std::u16string_view key) const {
  const auto s = sections_.find(FoldCase(section));
  if (s == sections_.end()) return nullptr;
  const auto k = s->second.find(FoldCase(key));
  return k == s->second.end() ? nullptr : &k->second;
}

std::u16string IniFile::ReadText(std::u16string_view section, std::u16string_view key,
                                 std::u16string_view fallback) const {
  const std::u16string* value = Find(section, key);
  return std::u16string(value == nullptr ? fallback : Unquote(*value));
}

std::uint32_t IniFile::ReadInt(std::u16string_view section, std::u16string_view key,
                               std::uint32_t fallback) const {
  const std::u16string* value = Find(section, key);
  if (value == nullptr) return fallback;
  // ReadInteger trims again inside the quotes, so a quoted blank is not empty here and gives 0,
  // whereas an empty pair of quotes gives the fallback.
  const std::u16string_view text = Unquote(*value);
  return text.empty() ? fallback : ReadInteger(text);
}

}  // namespace vor
