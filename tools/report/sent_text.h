#pragma once
// The bytes of a command from its sent-bytes text as the RAW log stores it (one character per
// byte, single blanks between, none for 00, a line feed as CR LF). Where the text reads two
// ways (00 00 and 20 give the same blanks), a blank is taken for the byte 20.
#include <string>
#include <string_view>

namespace vor::report {

std::string DecodeSentText(std::string_view stored);

}  // namespace vor::report
