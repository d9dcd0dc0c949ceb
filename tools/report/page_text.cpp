#include "page_text.h"

#include <cstdio>

#include "files.h"

namespace vor::report {
namespace {

// A JSON string. Bytes (answers): everything beyond printable ASCII as the character of its
// value, which keeps the JSON valid. UTF-8 texts (paths, the header) pass as they are; a text
// that is not UTF-8 (a path may hold any bytes) has U+FFFD for each byte beyond ASCII. '<' is
// always escaped, so the JSON cannot end the page's script element.
std::string JsonEscaped(std::string_view text, bool bytes) {
  const bool unreadable_text = !bytes && !IsValidUtf8(text);
  std::string out = "\"";
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c < 0x20 || c == '<' || (bytes && (c == 0x7F || c >= 0x80 || c == '>' || c == '&'))) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else if (unreadable_text && c >= 0x80) {
      out += "\\ufffd";
    } else {
      out += ch;
    }
  }
  return out + "\"";
}

}  // namespace

std::string JsonString(std::string_view bytes) { return JsonEscaped(bytes, true); }
std::string JsonText(std::string_view text) { return JsonEscaped(text, false); }

std::string Html(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace vor::report
