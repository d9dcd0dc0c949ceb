#include "tx/write_report.h"

#include "app/text.h"

namespace vor {

std::u16string DescribeFailedWrite(const WriteResult& result, std::size_t n) {
  if (result.error == 0 && result.written == n) return {};
  return FormatText("送信に失敗しました．%zuByte中%zuByteを送信しました (Error code: %d)", n,
                    result.written, result.error);
}

std::u16string SkippedDeadlinesText(std::uint64_t skipped) {
  return FormatText("スキップした周期: %llu", static_cast<unsigned long long>(skipped));
}

}  // namespace vor
