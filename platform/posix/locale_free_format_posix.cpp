#include <locale.h>

#include <cstdio>
#include <string>

#include "platform/locale_free_format.h"

namespace vor {

namespace {

// Made once; a thread takes it only for the length of one formatting.
locale_t CLocale() {
  static const locale_t c_locale = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return c_locale;
}

class ThreadLocaleSwitch {
 public:
  explicit ThreadLocaleSwitch(locale_t locale) : previous_(::uselocale(locale)) {}
  ~ThreadLocaleSwitch() { ::uselocale(previous_); }
  ThreadLocaleSwitch(const ThreadLocaleSwitch&) = delete;
  ThreadLocaleSwitch& operator=(const ThreadLocaleSwitch&) = delete;

 private:
  locale_t previous_;
};

}  // namespace

std::string FormatWithoutLocale(const char* format, std::va_list args) {
  const ThreadLocaleSwitch c_locale(CLocale());
  std::va_list copy;
  va_copy(copy, args);
  const int needed = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (needed <= 0) return {};
  std::string text(static_cast<std::size_t>(needed), '\0');
  // The terminating NUL goes to the string's own one past the end.
  std::vsnprintf(text.data(), text.size() + 1, format, args);
  return text;
}

}  // namespace vor
