#include "tx/expected_answers.h"

#include <algorithm>
#include <cstdio>

#include "tx/command_list.h"
#include "tx/hex_list.h"

namespace vor {

namespace {

constexpr std::string_view kMark = "#>";

// White space as the item rule skips it.
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::u16string Widen(std::string_view text) {
  std::u16string wide(text.size(), u'\0');
  std::transform(text.begin(), text.end(), wide.begin(),
                 [](char c) { return static_cast<char16_t>(static_cast<unsigned char>(c)); });
  return wide;
}

// The item as the reason shows it: printable ASCII as it is, any other byte as \xHH, and a long
// item cut short, so that the reason stays one readable line of UTF-8 whatever the file holds.
std::string Shown(std::string_view item) {
  constexpr std::size_t kShownChars = 24;
  std::string shown;
  for (std::size_t i = 0; i < item.size() && i < kShownChars; ++i) {
    const auto c = static_cast<unsigned char>(item[i]);
    if (c >= 0x20 && c < 0x7F) {
      shown += static_cast<char>(c);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      shown += escaped;
    }
  }
  if (item.size() > kShownChars) shown += "…";
  return shown;
}

// A byte in full by the item rule's form: a sign, a 0x prefix, then only hexadecimal digits.
bool IsWholeNumber(std::string_view item) {
  if (!item.empty() && (item.front() == '+' || item.front() == '-')) item.remove_prefix(1);
  if (item.size() > 2 && item[0] == '0' && (item[1] == 'x' || item[1] == 'X')) item.remove_prefix(2);
  return !item.empty() && std::all_of(item.begin(), item.end(), IsHexDigit);
}

// The byte the command lines' rule gives for the item.
std::uint8_t RuleByte(std::string_view item) {
  std::uint8_t byte[kMaxHexItems];
  ParseHexList(Widen(item), byte);
  return byte[0];
}

// Milliseconds with at most three decimals, as microseconds.
std::optional<std::int64_t> Milliseconds(std::string_view text) {
  const std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction = point == std::string_view::npos ? "" : text.substr(point + 1);
  const auto digits = [](std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  if (whole.empty() || !digits(whole) || !digits(fraction) || fraction.size() > 3 ||
      (point != std::string_view::npos && fraction.empty()) || whole.size() > 9) {
    return std::nullopt;
  }
  std::int64_t us = 0;
  for (const char c : whole) us = us * 10 + (c - '0');
  for (std::size_t i = 0; i < 3; ++i) us = us * 10 + (i < fraction.size() ? fraction[i] - '0' : 0);
  return us;
}

// Splits " ... within MS" off the end of the body; false when "within" is there but wrong.
bool TakeWithin(std::string_view& body, ExpectedAnswer& expected, std::string& reason) {
  const std::string_view text = Trim(body);
  const auto word_before = [&](std::size_t end) {
    std::size_t start = end;
    while (start > 0 && !IsBlank(text[start - 1])) --start;
    return start;
  };
  const auto is_within = [](std::string_view word) {
    constexpr std::string_view kWithin = "within";
    return word.size() == kWithin.size() &&
           std::equal(word.begin(), word.end(), kWithin.begin(),
                      [](char a, char b) { return (a | 0x20) == b; });
  };
  const std::size_t last = word_before(text.size());
  if (is_within(text.substr(last))) {
    reason = "「within」の後にミリ秒を書いてください.";
    return false;
  }
  std::size_t end = last;
  while (end > 0 && IsBlank(text[end - 1])) --end;
  if (end == last) return true;  // one word only
  const std::size_t before = word_before(end);
  if (!is_within(text.substr(before, end - before))) return true;
  const std::string_view number = text.substr(last);
  const auto us = Milliseconds(number);
  if (!us || *us == 0 || *us > kMaxWithinUs) {
    reason = "「within " + Shown(number) +
             "」: ミリ秒は 0 より大きく 86400000 以下の数(小数は3桁まで)で書いてください.";
    return false;
  }
  expected.within_us = us;
  body = text.substr(0, before);
  return true;
}

bool TakeItems(std::string_view body, ExpectedAnswer& expected, std::string& reason) {
  std::size_t number = 0;
  for (std::size_t start = 0;; ++number) {
    const std::size_t comma = body.find(',', start);
    const std::string_view raw = body.substr(start, comma - start);
    const std::string_view item = Trim(raw);
    const auto position = [&] { return std::to_string(number + 1) + "番目の項目"; };
    if (expected.more) {
      reason = "「*」は最後の項目にだけ書けます.";
      return false;
    }
    if (item.empty()) {
      reason = position() + "が空です．項目の間にはカンマを1つだけ書いてください.";
      return false;
    }
    if (item == "*") {
      expected.more = true;
    } else if (item == "??" || IsWholeNumber(item)) {
      if (expected.bytes.size() == kMaxAnswerBytes) {
        reason = "最大応答Byte数(4096)を超えました．期待する応答を短くしてください.";
        return false;
      }
      const bool any = item == "??";
      expected.bytes.push_back(any ? 0 : RuleByte(item));
      expected.any.push_back(any);
    } else {
      reason = position() + "「" + Shown(raw) + "」は16進のバイトでも「??」「*」でもありません.";
      return false;
    }
    if (comma == std::string_view::npos) return true;
    start = comma + 1;
  }
}

std::string MillisecondsText(std::int64_t us) {
  char text[32];
  std::snprintf(text, sizeof text, "%lld.%03lld", static_cast<long long>(us / 1000),
                static_cast<long long>(us % 1000));
  std::string shown = text;
  while (shown.back() == '0') shown.pop_back();
  if (shown.back() == '.') shown.pop_back();
  return shown;
}

class ListReader {
 public:
  ExpectedListRead Read(std::string_view file);

 private:
  // False once the list is complete or refused.
  bool Take(std::string_view line);
  bool TakeExpectation(std::string_view line);
  bool Refuse(std::string reason) {
    read_.line = line_;
    read_.reason = std::move(reason);
    return false;
  }

  ExpectedListRead read_;
  ExpectedList list_;
  std::u16string wide_;
  std::size_t line_ = 0;
};

ExpectedListRead ListReader::Read(std::string_view file) {
  if (file.size() > kMaxCmdFileBytes) {
    read_.reason = "最大ファイルサイズ(" + std::to_string(kMaxCmdFileBytes) +
                   " Byte)を超えました．コマンドファイルを小さくしてください.";
    return read_;
  }
  while (!file.empty()) {
    const std::size_t end = file.find('\n');
    std::string_view line = file.substr(0, end);
    // A CR counts as part of the line end only before a line feed, as the window reads it.
    if (end != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    file.remove_prefix(end == std::string_view::npos ? file.size() : end + 1);
    if (!Take(line)) break;
  }
  if (!read_.reason.empty()) return read_;
  for (ListCommand& command : list_.commands) {
    if (!command.expected) command.expected = list_.default_answer;
  }
  read_.list = std::move(list_);
  return read_;
}

bool ListReader::Take(std::string_view line) {
  ++line_;
  if (line.size() > kMaxCmdLineChars) {
    return Refuse("最大文字数(" + std::to_string(kMaxCmdLineChars) +
                  ")を超えました．行を短くしてください.");
  }
  if (line.starts_with(kMark)) return TakeExpectation(line);
  if (!line.empty() && (line.front() == '#' || line.front() == ';')) return true;
  if (list_.commands.size() == kMaxCmdLines) {
    list_.truncated = true;
    return false;
  }
  wide_ = Widen(line);
  std::uint8_t bytes[kMaxHexItems];
  const int n = ParseHexList(wide_, bytes);
  if (n >= kMaxHexItems) return Refuse("最大コマンドByte数を超えました．コマンドByte数を減らしてください.");
  list_.commands.push_back({line_, std::vector<std::uint8_t>(bytes, bytes + n), std::nullopt});
  return true;
}

bool ListReader::TakeExpectation(std::string_view line) {
  std::string reason;
  std::optional<ExpectedAnswer> expected = ParseExpectationLine(line, reason);
  if (!expected) return Refuse(std::move(reason));
  expected->line = line_;
  std::optional<ExpectedAnswer>& slot =
      list_.commands.empty() ? list_.default_answer : list_.commands.back().expected;
  if (slot) {
    return Refuse((list_.commands.empty() ? "最初のコマンドの前の期待する応答(既定)は1行だけです．"
                                          : "1つのコマンドに期待する応答は1行だけです．") +
                  std::to_string(slot->line) + "行目にもあります.");
  }
  slot = std::move(expected);
  return true;
}

}  // namespace

std::optional<ExpectedAnswer> ParseExpectationLine(std::string_view line, std::string& reason) {
  if (!line.starts_with(kMark)) {
    reason = "期待する応答の行は「#>」で始まります.";
    return std::nullopt;
  }
  std::string_view body = line.substr(kMark.size());
  ExpectedAnswer expected;
  if (!TakeWithin(body, expected, reason)) return std::nullopt;
  body = Trim(body);
  if (body.empty()) {
    reason = "期待する応答がありません．「#>」の後にバイト、「*」または「-」を書いてください.";
    return std::nullopt;
  }
  if (body == "-") {
    if (expected.within_us) {
      reason = "応答なし(「-」)に within は付けられません.";
      return std::nullopt;
    }
    return expected;
  }
  if (!TakeItems(body, expected, reason)) return std::nullopt;
  return expected;
}

std::string ExpectationText(const ExpectedAnswer& expected) {
  std::string text;
  for (std::size_t i = 0; i < expected.bytes.size(); ++i) {
    char item[4];
    std::snprintf(item, sizeof item, "%02X", expected.bytes[i]);
    if (!text.empty()) text += ',';
    text += expected.any[i] ? "??" : item;
  }
  if (expected.more) text += text.empty() ? "*" : ",*";
  if (text.empty()) text = "-";
  if (expected.within_us) text += " within " + MillisecondsText(*expected.within_us);
  return text;
}

std::vector<std::uint8_t> MeetingAnswer(const ExpectedAnswer& expected) {
  if (expected.more && expected.bytes.empty()) return {0x00};
  return expected.bytes;
}

ExpectedListRead ReadExpectedList(std::string_view file) { return ListReader().Read(file); }

std::string RefusalText(const ExpectedListRead& read) {
  if (read.line == 0) return read.reason;
  return std::to_string(read.line) + "行目: " + read.reason;
}

AnswerJudgement JudgeAnswer(const ExpectedAnswer& expected, std::span<const std::uint8_t> answer,
                            const std::optional<double>& first_byte_ms) {
  AnswerJudgement judgement;
  const auto wrong_at = [&](std::size_t position) {
    judgement.verdict = AnswerVerdict::kWrongBytes;
    judgement.position = position;
    return judgement;
  };
  const std::size_t n = expected.bytes.size();
  if (answer.empty()) {
    if (n != 0 || expected.more) judgement.verdict = AnswerVerdict::kMissing;
    return judgement;
  }
  for (std::size_t i = 0; i < n && i < answer.size(); ++i) {
    if (!expected.any[i] && expected.bytes[i] != answer[i]) return wrong_at(i);
  }
  if (answer.size() < n) return wrong_at(answer.size());
  if (!expected.more && answer.size() > n) return wrong_at(n);
  if (expected.within_us && first_byte_ms) {
    judgement.time_judged = true;
    if (*first_byte_ms * 1000.0 > static_cast<double>(*expected.within_us)) {
      judgement.verdict = AnswerVerdict::kTooLate;
    }
  }
  return judgement;
}

}  // namespace vor
