#pragma once
// UTF-8 and the program's 16-bit texts, for the layers that hand texts to the system.
#include <string>
#include <string_view>

namespace vor {

// Length of the valid UTF-8 sequence at the start of bytes, with its code point; 0 when the first
// byte starts none (overlong forms, surrogates and values beyond U+10FFFF are not valid).
std::size_t DecodeUtf8Char(std::string_view bytes, char32_t& cp);
// Appends a code point up to U+10FFFF as one or two 16-bit characters.
void AppendUtf16(char32_t cp, std::u16string& out);

// Every byte that is not part of a valid UTF-8 sequence becomes U+FFFD.
std::u16string FromUtf8(std::string_view utf8);
std::string ToUtf8(std::u16string_view text);

}  // namespace vor
