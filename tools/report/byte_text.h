#pragma once
// Bytes for showing: hexadecimal, and as text with '.' for what does not print.
#include <string>
#include <string_view>

namespace vor::report {

// "4F 4B 0D 0A"
std::string Hex(std::string_view bytes);
// "OK.."
std::string Printable(std::string_view bytes);

}  // namespace vor::report
