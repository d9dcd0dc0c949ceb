/*
 * Hands the text to ToUtf8, with no code page involved.
 */
#include "platform/log_text.h"

#include "platform/utf8_text.h"

namespace vor {

std::string LogTextBytes(std::u16string_view text) { return ToUtf8(text); }

}  // namespace vor
