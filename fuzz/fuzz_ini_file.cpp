// The settings reader: any bytes parse; the first occurrence of a key or section wins, so text
// added behind a file never changes a value the file gave; names match in any ASCII case; no
// value holds a line end.
#include <cstdint>
#include <string>

#include "app/ini_file.h"
#include "fuzz_input.h"

namespace {

struct Key {
  const char16_t* section;
  const char16_t* key;
  const char16_t* other_case_section;
  const char16_t* other_case_key;
};

// The program's own keys, and one of no meaning.
constexpr Key kKeys[] = {
    {u"Com", u"Port", u"cOM", u"PORT"},       {u"Com", u"BR", u"COM", u"br"},
    {u"Com", u"PARITY", u"com", u"parity"},   {u"Main", u"Step", u"MAIN", u"sTEP"},
    {u"Main", u"Path", u"main", u"PATH"},     {u"Main", u"Logheader", u"mAIN", u"LOGHEADER"},
    {u"Cmd", u"CID", u"cmd", u"cid"},         {u"a", u"b", u"A", u"B"},
};

constexpr char16_t kAbsent[] = u"\uFFFF(absent)";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using vor::fuzz::Check;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const vor::IniFile ini = vor::IniFile::Parse(bytes);
  const vor::IniFile extended = vor::IniFile::Parse(
      bytes + "\n[Com]\nPort=later\nBR=1\n[Main]\nStep=2\nPath=later\n[Cmd]\nCID=later\n[a]\nb=c\n");
  for (const Key& k : kKeys) {
    const std::u16string value = ini.ReadText(k.section, k.key, kAbsent);
    Check(value.find(u'\n') == std::u16string::npos, "no line end in a value");
    Check(ini.ReadText(k.other_case_section, k.other_case_key, kAbsent) == value,
          "names match in any ASCII case");
    const std::uint32_t number = ini.ReadInt(k.section, k.key, 12345);
    Check(ini.ReadInt(k.other_case_section, k.other_case_key, 12345) == number,
          "integer names match in any ASCII case");
    if (value != kAbsent) {
      Check(extended.ReadText(k.section, k.key, kAbsent) == value, "the first key wins");
      Check(extended.ReadInt(k.section, k.key, 12345) == number, "the first integer wins");
    }
  }
  return 0;
}
