/*
 * Formats in UTF-8 first, then converts the finished text to 16 bits.
 */
#include "app/text.h"

#include <cstdarg>

#include "platform/locale_free_format.h"

namespace vor {

std::u16string FormatText(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text;
  try {
    text = FormatWithoutLocale(format, args);
  } catch (...) {
    // va_end must also run when formatting throws.
    va_end(args);
    throw;
  }
  va_end(args);
  return FromUtf8(text);
}

}  // namespace vor
