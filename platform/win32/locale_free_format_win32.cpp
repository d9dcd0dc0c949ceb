/*
 * Formats printf-style text under a fixed "C" locale, so the decimal separator stays a dot
 * whatever locale the program has set.
 */
#include <locale.h>
#include <stdio.h>

#include <string>

#include "platform/locale_free_format.h"

namespace vor {

namespace {

_locale_t CLocale() {
  static const _locale_t c_locale = _create_locale(LC_ALL, "C");
  return c_locale;
}

}  // namespace

std::string FormatWithoutLocale(const char* format, std::va_list args) {
  std::va_list copy;
  // Measuring uses up an argument list, so args is kept for the second pass.
  va_copy(copy, args);
  const int needed = _vscprintf_l(format, CLocale(), copy);
  va_end(copy);
  if (needed <= 0) return {};
  std::string text(static_cast<std::size_t>(needed), '\0');
  _vsnprintf_l(text.data(), text.size() + 1, format, CLocale(), args);
  return text;
}

}  // namespace vor
