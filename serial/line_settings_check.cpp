/*
 * Compares two line settings field by field and collects a line of text per difference, so
 * matching values give an empty string.
 */
#include "serial/line_settings_check.h"

#include "app/text.h"

namespace vor {

namespace {
void AddIfDiffers(std::u16string& out, const char* key, unsigned long requested,
                  unsigned long actual) {
  if (requested == actual) return;
  // The break precedes every line but the first, so none trails.
  if (!out.empty()) out += u"\n";
  out += FormatText("%s: %lu → %lu", key, requested, actual);
}
}  // namespace

std::u16string DescribeRejectedSettings(const LineSettings& requested, const LineSettings& actual) {
  std::u16string out;
  AddIfDiffers(out, "BR", requested.BaudRate, actual.BaudRate);
  AddIfDiffers(out, "BYTESIZE", requested.ByteSize, actual.ByteSize);
  AddIfDiffers(out, "PARITY", requested.Parity, actual.Parity);
  // OnConnect fills StopBits from m_byFPar, hence this key.
  AddIfDiffers(out, "FPAR", requested.StopBits, actual.StopBits);
  return out;
}

}  // namespace vor
