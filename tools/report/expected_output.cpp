/*
 * Turns an ExpectedSummary into the report's HTML and JSON. ExpectedAnswerTexts returns a verdict
 * sentence, a summary row and a section with the tables, while WriteExpectedJson hands its text to
 * a callback in pieces, so a long list of misses is not held as one string. Both expect the
 * summary that Finish returns, as before that a held command may be missing from the counts. Texts
 * from the list and the logs go through Html or JsonText on their way out.
 */
#include "expected_output.h"

#include <algorithm>
#include <cstdio>

#include "byte_text.h"
#include "csv_rows.h"
#include "page_text.h"

namespace vor::report {
namespace {

// Bytes on the page: enough to show the first that differs.
constexpr std::size_t kShownBytes = 64;
// The JSON goes out in pieces of about this size.
constexpr std::size_t kPiece = 1 << 16;

std::string N(std::uint64_t v) { return std::to_string(v); }

std::string FirstByteText(double ms) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6f", ms);
  return text;
}

// These words are values in the JSON, so a change here changes what its readers have to match.
const char* VerdictName(AnswerVerdict v) {
  switch (v) {
    case AnswerVerdict::kMet: return "met";
    case AnswerVerdict::kWrongBytes: return "wrong_bytes";
    case AnswerVerdict::kMissing: return "missing";
    case AnswerVerdict::kTooLate: return "too_late";
  }
  return "";
}

std::string VerdictText(const ExpectedMiss& m) {
  // A late verdict with a time was judged against "within"; one without a time was found at the
  // head of the next command's window, and gets the text below.
  if (m.verdict == AnswerVerdict::kTooLate && m.first_byte_ms) {
    return "遅れ (最初のバイト " + FirstByteText(*m.first_byte_ms) + " ms)";
  }
  switch (m.verdict) {
    case AnswerVerdict::kMet: return "一致";
    case AnswerVerdict::kWrongBytes: return "バイト違い";
    case AnswerVerdict::kMissing: return "応答なし";
    case AnswerVerdict::kTooLate: return "遅れ (次のコマンドの後)";
  }
  return "";
}

// Items in hexadecimal with the one at `marked` in <mark>; the rest after kShownBytes as "…".
std::string MarkedItems(const std::vector<std::string>& items, std::size_t marked, bool mark) {
  std::string out;
  // Reaches past the marked item when it lies far back: marked 100 shows up to 108 items, marked 3
  // the usual 64. An index beyond the last item marks nothing.
  const std::size_t shown = std::max(kShownBytes, marked + 8);
  for (std::size_t i = 0; i < items.size() && i < shown; ++i) {
    if (i > 0) out += ' ';
    out += mark && i == marked ? "<mark>" + Html(items[i]) + "</mark>" : Html(items[i]);
  }
  if (items.size() > shown) out += " …";
  return out;
}

// Empty text gives no parts, so an empty answer shows no items; otherwise an empty stretch between
// two separators is kept as a part, and the positions stay true.
std::vector<std::string> Split(std::string_view text, char by) {
  std::vector<std::string> parts;
  if (text.empty()) return parts;
  for (;;) {
    const std::size_t at = text.find(by);
    parts.emplace_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

std::string ExpectedCell(const ExpectedMiss& m) {
  const std::string_view text = m.expected;
  // Only the part before " within " is split into items: "01,02 within 5" gives 01 and 02, and the
  // tail is put back unmarked. Without it, npos makes substr take the whole text. The position
  // counts bytes, so it marks the right item only while each item stands for one byte.
  const std::size_t within = text.find(" within ");
  const std::string items = MarkedItems(Split(text.substr(0, within), ','), m.position,
                                        m.verdict == AnswerVerdict::kWrongBytes);
  return items + (within == std::string_view::npos ? "" : Html(text.substr(within)));
}

std::string ReceivedCell(const ExpectedMiss& m) {
  std::string text = MarkedItems(Split(Hex(m.received), ' '), m.position,
                                 m.verdict == AnswerVerdict::kWrongBytes);
  // Only the start of a long answer is stored, so the full size is added when bytes were left out.
  if (m.received_size > m.received.size()) text += " … (" + N(m.received_size) + " Byte)";
  return text.empty() ? "(なし)" : text;
}

std::string MissJson(const ExpectedMiss& m) {
  char elapsed[32];
  std::snprintf(elapsed, sizeof elapsed, "%.6f", m.at.time_s);
  // The index counts from 0, the record number shown from 1. The position has a meaning only for
  // wrong bytes, so first_difference is null for the other verdicts.
  return "{\"record\": " + N(m.at.index + 1) + ", \"csv_row\": " + N(CsvRowOf(m.at.index)) +
         ", \"clock\": " + JsonText(m.at.clock) + ", \"elapsed_s\": " + elapsed +
         ", \"raw_offset\": " + N(m.raw_offset) + ", \"bin_offset\": " + N(m.bin_offset) +
         ", \"list_line\": " + N(m.list_line) + ", \"expectation_line\": " + N(m.expectation_line) +
         ", \"verdict\": \"" + VerdictName(m.verdict) + "\", \"expected\": " + JsonText(m.expected) +
         ", \"first_byte_ms\": " + (m.first_byte_ms ? FirstByteText(*m.first_byte_ms) : "null") +
         ", \"received_hex\": " + JsonText(Hex(m.received)) + ", \"received_bytes\": " +
         N(m.received_size) + ", \"first_difference\": " +
         (m.verdict == AnswerVerdict::kWrongBytes ? N(m.position) : "null") + "}";
}

std::string LineJson(const ExpectedLineCount& l) {
  // A line without an expectation has an empty text in the summary and becomes null here.
  return "{\"line\": " + N(l.line) + ", \"command\": " + JsonText(l.command_hex) +
         ", \"expected\": " + (l.expected.empty() ? "null" : JsonText(l.expected)) +
         ", \"checked\": " + N(l.checked) + ", \"met\": " + N(l.met) + ", \"wrong_bytes\": " +
         N(l.wrong) + ", \"missing\": " + N(l.missing) + ", \"too_late\": " + N(l.late) + "}";
}

template <typename Items, typename Element>
std::string JsonArray(const Items& items, Element element) {
  std::string out = "[";
  // The opening bracket is one character, so a size above 1 means that an element came before and
  // a comma is due. element must return finished JSON, as nothing is escaped here.
  for (const auto& item : items) out += (out.size() > 1 ? ",\n    " : "") + element(item);
  return out + "]";
}

}  // namespace

ExpectedTexts ExpectedAnswerTexts(const ExpectedSummary& s, const std::string& list_path,
                                  const std::string& csv_link) {
  ExpectedTexts t;
  const std::string kinds = "バイト違い " + N(s.wrong) + "，応答なし " + N(s.missing) + "，遅れ " + N(s.late);
  // The verdict stays empty when no answer missed its expectation. The same condition decides on
  // the link in the row and on the section it leads to, so the link has a target whenever it is
  // written.
  if (s.NotMet() > 0) {
    t.verdict = "期待した応答と違う応答が " + N(s.NotMet()) + " 件あります (" + kinds + ")．";
  }
  const std::string name = "期待した応答 (" + Html(list_path) + ")";
  t.row = "<tr><th>" + (s.NotMet() > 0 ? "<a href=\"#expected\">" + name + "</a>" : name) + "</th><td>" +
          "判定 " + N(s.checked) + "，一致 " + N(s.met) + "，不一致 " + N(s.NotMet()) + " (" + kinds +
          ")，判定せず " + N(s.NotChecked()) + "</td></tr>\n";

  std::string& p = t.section;
  if (s.NotMet() > 0) {
    p += "<h2 id=\"expected\">期待と違う応答 (" + N(s.NotMet()) + ")</h2>\n<table><tr><th>時刻</th>"
         "<th>記録</th><th>リストの行</th><th>判定</th><th>期待 (16進)</th><th>受信 (16進)</th>"
         "<th>CSVの行</th></tr>\n";
    std::size_t shown = 0;
    for (const ExpectedMiss& m : s.misses.First()) {
      if (shown++ == 20) break;
      const std::string row = N(CsvRowOf(m.at.index));
      // Without a CSV page to link to, the row number stands as plain text.
      const std::string link =
          csv_link.empty() ? row : "<a href=\"" + Html(csv_link) + "#row=" + row + "\">" + row + "</a>";
      p += "<tr><td>" + Html(m.at.clock) + "</td><td class=\"n\">" + N(m.at.index + 1) +
           "</td><td class=\"n\">" + N(m.list_line) + "</td><td>" + VerdictText(m) +
           "</td><td><code>" + ExpectedCell(m) + "</code></td><td><code>" + ReceivedCell(m) +
           "</code></td><td class=\"n\">" + link + "</td></tr>\n";
    }
    if (s.NotMet() > shown) {
      p += "<tr><td colspan=\"20\">… ほか " + N(s.NotMet() - shown) + " 件 (JSONにあります)</td></tr>\n";
    }
    p += "</table>\n";
  }
  // Written even without misses, and with the lines that were never checked, so a line that no
  // record reached shows up with zeros.
  p += "<h2 id=\"expected-lines\">期待した応答：リストの行ごと</h2>\n<table><tr><th>行</th><th>コマンド</th>"
       "<th>期待</th><th>判定</th><th>一致</th><th>バイト違い</th><th>応答なし</th><th>遅れ</th></tr>\n";
  for (const ExpectedLineCount& l : s.lines) {
    p += "<tr><td class=\"n\">" + N(l.line) + "</td><td><code>" + Html(l.command_hex) + "</code></td><td><code>" +
         (l.expected.empty() ? "(なし)" : Html(l.expected)) + "</code></td><td class=\"n\">" + N(l.checked) +
         "</td><td class=\"n\">" + N(l.met) + "</td><td class=\"n\">" + N(l.wrong) + "</td><td class=\"n\">" +
         N(l.missing) + "</td><td class=\"n\">" + N(l.late) + "</td></tr>\n";
  }
  // The first three numbers add up to the unchecked count in the summary row. Each record found in
  // the list was matched either by order or by bytes, so those two and the records not in the list
  // add up to all records.
  p += "</table>\n<p>判定せず：リストにないコマンド " + N(s.not_in_list) + "，期待のない行 " +
       N(s.without_expectation) + "，BINログにスタンプのない記録 " + N(s.without_window) +
       "．リストの順に対応した記録 " + N(s.by_order) + "，バイトで対応した記録 " + N(s.by_bytes) +
       " (うちCRC付き " + N(s.with_crc) + ")．</p>\n";
  // timed says only that an exchange log was given, not that each record had a time, so the count
  // of answers met on bytes alone is shown in both cases.
  if (s.timed) {
    p += "<p>within は交換ログの最初のバイトの時間で判定しました．交換ログの行がないため " + N(s.within_not_timed) +
         " 件はバイトだけで一致としました．遅れは次のコマンドのスタンプの後に届いた応答か，within より遅れた応答です．</p>\n";
  } else {
    p += "<p class=\"warn\">応答時間には EXCName (交換ログ) が必要です．within の時間は判定していません：" +
         N(s.within_not_timed) + " 件はバイトだけで一致としました．遅れは次のコマンドのスタンプの後に届いた応答です．</p>\n";
  }

  if (s.list_truncated) {
    p += "<p class=\"warn\">リストは2000行を超えています：ウィンドウが読み込む最初の2000行で判定しました．</p>\n";
  }

  return t;
}

void WriteExpectedJson(const ExpectedSummary& s, const std::string& list_path, const JsonPut& put) {
  // After Finish, checked and not_checked add up to records, and met and not_met to checked.
  std::string j = "{\"list_file\": " + JsonText(list_path) + ", \"list_truncated\": " +
           (s.list_truncated ? "true" : "false") + ", \"records\": " + N(s.records) + ", \"checked\": " +
           N(s.checked) + ", \"met\": " + N(s.met) + ", \"not_met\": " + N(s.NotMet()) + ", \"wrong_bytes\": " +
           N(s.wrong) + ", \"missing\": " + N(s.missing) + ", \"too_late\": " + N(s.late) +
           ", \"not_checked\": " + N(s.NotChecked()) + ", \"not_in_list\": " + N(s.not_in_list) +
           ", \"without_expectation\": " + N(s.without_expectation) + ", \"without_window\": " +
           N(s.without_window) + ", \"by_list_order\": " + N(s.by_order) + ", \"by_bytes\": " +
           N(s.by_bytes) + ", \"with_crc\": " + N(s.with_crc) + ", \"within_not_timed\": " +
           N(s.within_not_timed) + ", \"within_timed_by\": " + (s.timed ? "\"exchange_log\"" : "null") +
           ",\n    \"not_met_list\": [";
  // A flag is needed because j is emptied after each piece, so its size cannot tell whether a miss
  // came before.
  bool first = true;
  s.misses.ForEach([&](const ExpectedMiss& m) {
    j += (first ? "" : ",\n    ") + MissJson(m);
    first = false;
    // Checked after a whole miss, so a piece can run over the size by one entry. put gets
    // fragments that are JSON only when joined in order, and must be done with the string when it
    // returns, as it is cleared and filled again.
    if (j.size() >= kPiece) {
      put(j);
      j.clear();
    }
  });
  // Closes the list also when there were no misses, which leaves an empty array. The lines follow
  // in one go with whatever is left of the last piece.
  j += "],\n    \"lines\": " + JsonArray(s.lines, LineJson) + "}";
  put(j);
}

}  // namespace vor::report
