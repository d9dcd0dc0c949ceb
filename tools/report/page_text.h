#pragma once
// Texts for the page and the JSON, escaped.
#include <string>
#include <string_view>

namespace vor::report {

// A JSON string of bytes (answers): everything beyond printable ASCII as the character of its
// value, which keeps the JSON valid.
std::string JsonString(std::string_view bytes);
// A JSON string of a UTF-8 text (paths, the header), which passes as it is.
std::string JsonText(std::string_view text);
std::string Html(std::string_view text);

}  // namespace vor::report
