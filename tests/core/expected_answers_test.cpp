/*
 * Checks how the "#>" expectation lines of a command list are read, written back and judged,
 * mostly from tables that one loop each runs through. Single lines go through
 * ParseExpectationLine, and what it gives is fed to ExpectationText, MeetingAnswer and
 * JudgeAnswer. Whole files go through ReadExpectedList and are compared as flat ListedCommand
 * values, or by the refused line and its reason. The last test takes the files of both list tables
 * again and holds LoadCommandList against the reader, so a row added to either table must also be
 * true there.
 */
#include "tx/expected_answers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "support/temp_folder.h"
#include "tx/command_list.h"

namespace vor {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The first item is written before the loop, so the text has no trailing comma: Items(3, "41") is
// "41,41,41". An n below 1 still gives one item.
std::string Items(int n, const std::string& item) {
  std::string text = item;
  for (int i = 1; i < n; ++i) text += "," + item;
  return text;
}

// A row with a text must be accepted and its reason is not looked at; a row without one must be
// refused.
struct LineCase {
  std::string line;
  // The expectation written back (ExpectationText), or nothing when the line is refused.
  std::optional<std::string> text;
  // Sought as a part of the message, so a row may give just the piece that matters. An empty one
  // on a refused row would match any message and check nothing.
  std::string reason;  // what the refusal says
};

const LineCase kLineCases[] = {
    {"#> 4F,4B,0D,0A", "4F,4B,0D,0A", ""},
    {"#>4f,4b", "4F,4B", ""},
    {"#> 02,??,??,03", "02,??,??,03", ""},
    {"#> 06,*", "06,*", ""},
    {"#> ??,*", "??,*", ""},
    {"#> *", "*", ""},
    {"#> -", "-", ""},
    {"#> 4F,4B,0D,0A within 20", "4F,4B,0D,0A within 20", ""},
    {"#> * within 2.5", "* within 2.5", ""},
    {"#>\t06 , *  WITHIN\t0.125 \r", "06,* within 0.125", ""},
    {"#> 12 within 86400000", "12 within 86400000", ""},
    // Values by the command lines' item rule.
    {"#>  0x1F, +5 ,-1,100,1FF,7FFFFFFF,-80000000,0X2a", "1F,05,FF,00,FF,FF,00,2A", ""},
    {"#> " + Items(4096, "41"), Items(4096, "41"), ""},
    {"#> " + Items(4096, "??") + ",*", Items(4096, "??") + ",*", ""},
    // Refused, each with its reason.
    {"#>", std::nullopt, "期待する応答がありません"},
    {"#>  \t ", std::nullopt, "期待する応答がありません"},
    {"#> within 20", std::nullopt, "期待する応答がありません"},
    {"# > 4F", std::nullopt, "「#>」で始まります"},
    {"#> 4F,,4B", std::nullopt, "2番目の項目が空です"},
    {"#> 4F,", std::nullopt, "2番目の項目が空です"},
    {"#> ,4F", std::nullopt, "1番目の項目が空です"},
    {"#> 4F, ,4B", std::nullopt, "2番目の項目が空です"},
    {"#> zz", std::nullopt, "1番目の項目「zz」は16進のバイトでも「??」「*」でもありません"},
    {"#> 4F,12 34", std::nullopt, "2番目の項目「12 34」は16進"},
    {"#> 4G", std::nullopt, "「4G」は16進"},
    {"#> 0x", std::nullopt, "「0x」は16進"},
    {"#> +", std::nullopt, "「+」は16進"},
    {"#> ?", std::nullopt, "「?」は16進"},
    {"#> 4F;ok", std::nullopt, "「4F;ok」は16進"},
    {"#> 06,-", std::nullopt, "2番目の項目「-」は16進"},
    {"#> 4F \x82\xA0", std::nullopt, "「4F \\x82\\xA0」は16進"},
    {"#> " + std::string(40, 'x'), std::nullopt, "「xxxxxxxxxxxxxxxxxxxxxxxx…」"},
    {"#> *,06", std::nullopt, "「*」は最後の項目にだけ書けます"},
    {"#> 06,*,*", std::nullopt, "「*」は最後の項目にだけ書けます"},
    {"#> - within 5", std::nullopt, "応答なし(「-」)に within は付けられません"},
    {"#> 4F within", std::nullopt, "「within」の後にミリ秒を書いてください"},
    {"#> 4F within 0", std::nullopt, "「within 0」: ミリ秒は"},
    {"#> 4F within -3", std::nullopt, "「within -3」"},
    {"#> 4F within 1.2345", std::nullopt, "「within 1.2345」"},
    {"#> 4F within 1.", std::nullopt, "「within 1.」"},
    {"#> 4F within 86400000.001", std::nullopt, "「within 86400000.001」"},
    {"#> 4F within 20ms", std::nullopt, "「within 20ms」"},
    {"#> 4F within 20 ms", std::nullopt, "1番目の項目「4F within 20 ms」"},
    {"#> " + Items(4097, "41"), std::nullopt, "最大応答Byte数(4096)を超えました"},
};

TEST(ExpectedAnswers, EachFormOfALineAndEachRefusal) {
  for (const LineCase& c : kLineCases) {
    SCOPED_TRACE(c.line.substr(0, 60));
    std::string reason;
    const std::optional<ExpectedAnswer> expected = ParseExpectationLine(c.line, reason);
    // Both sides must agree before going on: past this line a set expected means that c.text is
    // set too, so it can be dereferenced below. A failure here ends the whole test, not just this
    // row.
    ASSERT_EQ(expected.has_value(), c.text.has_value()) << reason;
    if (!expected) {
      EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
      continue;
    }
    EXPECT_EQ(ExpectationText(*expected), *c.text);
    // The two run in parallel, one flag for each byte, so the same index serves both.
    EXPECT_EQ(expected->any.size(), expected->bytes.size());
    // Written back, it reads as the same expectation, and the answer a device meeting it sends
    // meets it.
    std::string again_reason;
    // ExpectationText leaves out the leading mark, so it is put back before the text is read
    // again.
    const auto again = ParseExpectationLine("#> " + *c.text, again_reason);
    ASSERT_TRUE(again) << again_reason;
    EXPECT_EQ(again->bytes, expected->bytes);
    EXPECT_EQ(again->any, expected->any);
    EXPECT_EQ(again->more, expected->more);
    EXPECT_EQ(again->within_us, expected->within_us);
    // Judged without a time, so a "within" limit cannot turn the verdict. For "-" the answer is
    // empty, and that is what meets it.
    const Bytes answer = MeetingAnswer(*expected);
    EXPECT_EQ(JudgeAnswer(*expected, answer, std::nullopt).verdict, AnswerVerdict::kMet);
  }
}

TEST(ExpectedAnswers, FieldsOfEachForm) {
  std::string reason;
  const auto masked = ParseExpectationLine("#> 02,??,??,03 within 20", reason);
  ASSERT_TRUE(masked);
  EXPECT_EQ(masked->bytes, (Bytes{0x02, 0x00, 0x00, 0x03}));
  EXPECT_EQ(masked->any, (std::vector<bool>{false, true, true, false}));
  EXPECT_FALSE(masked->more);
  // The limit is held in whole microseconds: 20 ms is 20000.
  EXPECT_EQ(masked->within_us, 20000);
  EXPECT_EQ(MeetingAnswer(*masked), (Bytes{0x02, 0x00, 0x00, 0x03}));

  const auto any = ParseExpectationLine("#> *", reason);
  ASSERT_TRUE(any);
  EXPECT_TRUE(any->bytes.empty());
  EXPECT_TRUE(any->more);
  // "*" asks for at least one byte of whatever value, so the answer made up for it is a single 00
  // and not an empty one.
  EXPECT_EQ(MeetingAnswer(*any), Bytes{0x00});

  const auto none = ParseExpectationLine("#> -", reason);
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->bytes.empty());
  // "*" and "-" both have no bytes; more is what keeps "something" apart from "silence".
  EXPECT_FALSE(none->more);
  EXPECT_FALSE(none->within_us);
  EXPECT_TRUE(MeetingAnswer(*none).empty());

  const auto prefix = ParseExpectationLine("#> 06,* within 0.001", reason);
  ASSERT_TRUE(prefix);
  EXPECT_EQ(prefix->bytes, Bytes{0x06});
  EXPECT_TRUE(prefix->more);
  // 0.001 ms is one microsecond, the smallest limit a line can give: 0 and a fourth decimal are
  // refused in the table above.
  EXPECT_EQ(prefix->within_us, 1);
  EXPECT_EQ(MeetingAnswer(*prefix), Bytes{0x06});
}

struct JudgeCase {
  const char* line;
  Bytes answer;
  // No value means the time is not known; the limit is then left unjudged and right bytes are
  // enough.
  std::optional<double> first_byte_ms;
  AnswerVerdict verdict;
  // Counted from 0 and compared for kWrong rows only; the 0 in the other rows is a filler.
  std::size_t position;
  // True in the rows that have a limit, a known time and the right bytes, all three together.
  bool time_judged;
};

constexpr auto kMet = AnswerVerdict::kMet;
constexpr auto kWrong = AnswerVerdict::kWrongBytes;
constexpr auto kMissing = AnswerVerdict::kMissing;
constexpr auto kLate = AnswerVerdict::kTooLate;

// The position of a wrong answer is the first byte that differs, the answer's length when it stops
// early (2 of 4 bytes gives 2), or the first byte too many (5 bytes against 4 gives 4). The limit
// itself still counts as in time: 20.0 is met and 20.001 is late. Wrong bytes go before lateness,
// so 4E after 25 ms is wrong, not late. An empty answer is missing unless silence was expected.
const JudgeCase kJudgeCases[] = {
    {"#> 4F,4B,0D,0A", {0x4F, 0x4B, 0x0D, 0x0A}, std::nullopt, kMet, 0, false},
    {"#> 4F,4B,0D,0A", {0x4F, 0x4B, 0x0A, 0x0A}, std::nullopt, kWrong, 2, false},
    {"#> 4F,4B,0D,0A", {0x00, 0x4B, 0x0D, 0x0A}, std::nullopt, kWrong, 0, false},
    {"#> 4F,4B,0D,0A", {0x4F, 0x4B}, std::nullopt, kWrong, 2, false},
    {"#> 4F,4B,0D,0A", {0x4F, 0x4B, 0x0D, 0x0A, 0x4F}, std::nullopt, kWrong, 4, false},
    {"#> 4F,4B,0D,0A", {}, std::nullopt, kMissing, 0, false},
    {"#> 02,??,??,03", {0x02, 0xAA, 0xBB, 0x03}, std::nullopt, kMet, 0, false},
    {"#> 02,??,??,03", {0x02, 0xAA, 0xBB, 0x04}, std::nullopt, kWrong, 3, false},
    {"#> 02,??,??,03", {0x02, 0xAA}, std::nullopt, kWrong, 2, false},
    {"#> 06,*", {0x06}, std::nullopt, kMet, 0, false},
    {"#> 06,*", {0x06, 0x01, 0x02}, std::nullopt, kMet, 0, false},
    {"#> 06,*", {0x15, 0x06}, std::nullopt, kWrong, 0, false},
    {"#> 06,*", {}, std::nullopt, kMissing, 0, false},
    {"#> *", {0x00}, std::nullopt, kMet, 0, false},
    {"#> *", {0x41, 0x42}, 999.0, kMet, 0, false},
    {"#> *", {}, std::nullopt, kMissing, 0, false},
    {"#> -", {}, std::nullopt, kMet, 0, false},
    {"#> -", {}, 3.0, kMet, 0, false},
    {"#> -", {0x41}, std::nullopt, kWrong, 0, false},
    {"#> 4F within 20", {0x4F}, 19.999, kMet, 0, true},
    {"#> 4F within 20", {0x4F}, 20.0, kMet, 0, true},
    {"#> 4F within 20", {0x4F}, 20.001, kLate, 0, true},
    {"#> 4F within 20", {0x4F}, std::nullopt, kMet, 0, false},
    {"#> 4F within 20", {0x4E}, 25.0, kWrong, 0, false},
    {"#> 4F within 20", {}, std::nullopt, kMissing, 0, false},
    {"#> * within 2.5", {0x01}, 2.6, kLate, 0, true},
    {"#> 06,* within 0.5", {0x06, 0x07}, 0.25, kMet, 0, true},
};

TEST(ExpectedAnswers, JudgesAnAnswer) {
  for (const JudgeCase& c : kJudgeCases) {
    SCOPED_TRACE(std::string(c.line) + " against " + testing::PrintToString(c.answer));
    std::string reason;
    const auto expected = ParseExpectationLine(c.line, reason);
    ASSERT_TRUE(expected) << reason;
    const AnswerJudgement judgement = JudgeAnswer(*expected, c.answer, c.first_byte_ms);
    EXPECT_EQ(judgement.verdict, c.verdict);
    if (c.verdict == kWrong) {
      EXPECT_EQ(judgement.position, c.position);
    }
    EXPECT_EQ(judgement.time_judged, c.time_judged);
  }
}

// A command of the read list: its line, its bytes, its expectation as ExpectationText says it
// (empty: none) and the line that expectation was written on.
struct ListedCommand {
  // Counted from 1 over all lines of the file, comments included.
  std::size_t line;
  Bytes bytes;
  std::string expected;
  // 0 when there is no expectation. It is smaller than line when the expectation is the default,
  // which stands before the first command.
  std::size_t expected_line;
  // Lets EXPECT_EQ compare whole vectors, member by member.
  bool operator==(const ListedCommand&) const = default;
};

std::vector<ListedCommand> Listed(const ExpectedList& list) {
  std::vector<ListedCommand> listed;
  for (const ListCommand& c : list.commands) {
    // The default is not filled in here: a command without its own line must come from the reader
    // already carrying the default and the line it was written on.
    listed.push_back({c.line, c.bytes, c.expected ? ExpectationText(*c.expected) : "",
                      c.expected ? c.expected->line : 0});
  }
  return listed;
}

// n command lines, line i holding the two bytes of i, each followed by `after` unless empty.
std::string NumberedLines(int n, const std::string& after) {
  std::string text;
  char line[16];
  for (int i = 0; i < n; ++i) {
    // The two bytes make each line different, so a lost, doubled or swapped line shows: i = 1999
    // is 07CF and gives "07,CF".
    std::snprintf(line, sizeof line, "%02X,%02X\n", i >> 8, i & 0xFF);
    text += line;
    if (!after.empty()) text += after + "\n";
  }
  return text;
}

std::vector<ListedCommand> NumberedCommands(int n, std::size_t lines_each,
                                            const std::string& expected) {
  std::vector<ListedCommand> commands;
  for (int i = 0; i < n; ++i) {
    const std::size_t line = 1 + static_cast<std::size_t>(i) * lines_each;
    commands.push_back({line, {static_cast<std::uint8_t>(i >> 8), static_cast<std::uint8_t>(i)},
                        expected, expected.empty() ? 0 : line + 1});
  }
  return commands;
}

struct ListCase {
  const char* name;
  std::string file;
  std::vector<ListedCommand> commands;
  std::string default_answer;  // empty: none
  bool truncated;
};

// An empty line is a command of no bytes, and "#>" counts only in the first column. The longest
// expectation line is made of 3 characters, kMaxCmdLineChars - 5 blanks and 2 more, so exactly the
// limit. It follows the 2000th command and must neither be lost nor mark the list as truncated.
const ListCase kListCases[] = {
    {"each form after its command",
     "# device test\n01,02\n#> 4F,4B,0D,0A\n03\n#> 02,??,??,03\n04\n#> 06,*\n05\n#> *\n06\n#> -\n"
     "07\n#> 4F,4B within 20\n",
     {{2, {0x01, 0x02}, "4F,4B,0D,0A", 3},
      {4, {0x03}, "02,??,??,03", 5},
      {6, {0x04}, "06,*", 7},
      {8, {0x05}, "*", 9},
      {10, {0x06}, "-", 11},
      {12, {0x07}, "4F,4B within 20", 13}},
     "",
     false},
    {"a default for the commands without their own",
     ";head\n#> 06\n11\n12\n#> 15\n13\n",
     {{3, {0x11}, "06", 2}, {4, {0x12}, "15", 5}, {6, {0x13}, "06", 2}},
     "06",
     false},
    {"no expectation lines: nothing to judge", "12\n34\n", {{1, {0x12}, "", 0}, {2, {0x34}, "", 0}},
     "", false},
    {"an expectation after the last line, no line end", "12\n#> 4F", {{1, {0x12}, "4F", 2}}, "",
     false},
    {"an expectation after the last line, then comments", "12\n#> 4F\n# end\n;\n",
     {{1, {0x12}, "4F", 2}}, "", false},
    {"a comment between a command and its expectation", "12\n# note\n#> 4F\n34\n",
     {{1, {0x12}, "4F", 3}, {4, {0x34}, "", 0}}, "", false},
    {"expectations only", "#> 4F\n# nothing to send\n", {}, "4F", false},
    {"an empty line is a command and may have one", "12\n\n#> -\n", 
     {{1, {0x12}, "", 0}, {2, {}, "-", 3}}, "", false},
    {"a blank before #> makes a command line", " #> 4F\n", {{1, {0x00}, "", 0}}, "", false},
    {"CR LF line ends", "# c\r\n12,34\r\n#> 4F,4B within 5\r\n\r\n#> -\r\n",
     {{2, {0x12, 0x34}, "4F,4B within 5", 3}, {4, {}, "-", 5}}, "", false},
    {"CP932 in comment lines",
     "# \x83\x65\x83\x58\x83\x67\n; \x89\x9E\x93\x9A\n12\n#> 4F\n#\x82\xA0\x0D\n;\xFF\n",
     {{3, {0x12}, "4F", 4}}, "", false},
    {"2000 command lines, each with its own", NumberedLines(2000, "#> 4F"),
     NumberedCommands(2000, 2, "4F"), "", false},
    {"2001 command lines: the window's first 2000", NumberedLines(2001, "#> 4F"),
     NumberedCommands(2000, 2, "4F"), "", true},
    {"2000 command lines and an expectation line of the longest length",
     NumberedLines(2000, "") + "#> " + std::string(kMaxCmdLineChars - 5, ' ') + "4F",
     [] {
       auto commands = NumberedCommands(2000, 1, "");
       commands.back().expected = "4F";
       commands.back().expected_line = 2001;
       return commands;
     }(),
     "", false},
};

TEST(ExpectedAnswers, ReadsAListLineForLine) {
  for (const ListCase& c : kListCases) {
    SCOPED_TRACE(c.name);
    const ExpectedListRead read = ReadExpectedList(c.file);
    ASSERT_TRUE(read.list) << RefusalText(read);
    EXPECT_EQ(Listed(*read.list), c.commands);
    EXPECT_EQ(read.list->default_answer ? ExpectationText(*read.list->default_answer) : "",
              c.default_answer);
    EXPECT_EQ(read.list->truncated, c.truncated);
  }
}

struct RefusedListCase {
  const char* name;
  std::string file;
  // 0 when the file is refused as a whole and no line can be named.
  std::size_t line;
  std::string reason;
};

// When an expectation is given twice, the line is that of the second and the reason names the
// first. The overlong line has 3 + 4096 * 4 + 4095 = 20482 characters, above 16384 although its
// 4096 items would be allowed. A line after the 2000th command still belongs to that command, so a
// mistake in it refuses the list.
const RefusedListCase kRefusedListCases[] = {
    {"#> with nothing after it", "12\n34\n#>\n", 3, "期待する応答がありません"},
    {"#> with blanks only, CR LF", "12\r\n#>  \r\n", 2, "期待する応答がありません"},
    {"a bad item", "# a\n12\n#> 4F,zz\n", 3, "2番目の項目「zz」は16進のバイトでも"},
    {"CP932 in an expectation line", "12\n#> 4F \x82\xA0\n", 2, "「4F \\x82\\xA0」"},
    {"two expectations of one command", "12\n#> 4F\n# c\n#> 4E\n", 4,
     "1つのコマンドに期待する応答は1行だけです．2行目にもあります."},
    {"two defaults", "#> 4F\n;\n#> 4E\n12\n", 3,
     "最初のコマンドの前の期待する応答(既定)は1行だけです．1行目にもあります."},
    {"a command line of 256 items", "12\n#> 4F\n" + Items(256, "01") + "\n", 3,
     "最大コマンドByte数を超えました．コマンドByte数を減らしてください."},
    {"an expectation line longer than a line may be",
     "12\n#> " + Items(4096, "0x4F") + "\n", 2, "最大文字数(16384)を超えました．行を短くしてください."},
    {"a bad expectation after the 2000th command line", NumberedLines(2000, "") + "#> *,1\n", 2001,
     "「*」は最後の項目にだけ書けます"},
    {"a file larger than the window reads", std::string(kMaxCmdFileBytes + 1, '\n'), 0,
     "最大ファイルサイズ(32772000 Byte)を超えました．コマンドファイルを小さくしてください."},
};

TEST(ExpectedAnswers, RefusesAListNamingTheLine) {
  for (const RefusedListCase& c : kRefusedListCases) {
    SCOPED_TRACE(c.name);
    const ExpectedListRead read = ReadExpectedList(c.file);
    ASSERT_FALSE(read.list);
    EXPECT_EQ(read.line, c.line);
    EXPECT_NE(read.reason.find(c.reason), std::string::npos) << read.reason;
    const std::string text = RefusalText(read);
    if (c.line == 0) {
      EXPECT_EQ(text, read.reason);
    } else {
      EXPECT_EQ(text, std::to_string(c.line) + "行目: " + read.reason);
    }
  }
}

// Every list above, with its "#>" lines and with them made into plain comments: the window
// loads both alike, the same list the reader gives, and refuses both at the same line.
std::string WithoutExpectations(const std::string& file) {
  std::string plain = file;
  for (std::size_t at = 0; (at = plain.find("#>", at)) != std::string::npos; at += 2) {
    // Only a mark at the start of a line is an expectation; " #> 4F" is a command line and has to
    // stay one. Replacing the one character keeps lengths and line numbers the same, so both files
    // meet the limits at the same places.
    if (at == 0 || plain[at - 1] == '\n') plain[at + 1] = ' ';
  }
  return plain;
}

struct LoaderCase {
  const char* name;
  std::string file;
};

std::vector<LoaderCase> LoaderCases() {
  std::vector<LoaderCase> cases;
  for (const ListCase& c : kListCases) cases.push_back({c.name, c.file});
  for (const RefusedListCase& c : kRefusedListCases) {
    // Leaves out the row that is one byte above the file size limit.
    if (c.file.size() <= kMaxCmdFileBytes) cases.push_back({c.name, c.file});
  }
  // 3 + (kMaxCmdLineChars - 4) + 2 characters, one more than the longest line in kListCases.
  cases.push_back({"an expectation line one character too long",
                   "12\n#> " + std::string(kMaxCmdLineChars - 4, ' ') + "4F\n"});
  return cases;
}

std::vector<Bytes> Commands(const CommandList& list) {
  std::vector<Bytes> commands;
  for (std::uint32_t i = 0; i < list.count; ++i) {
    // Just the first lengths[i] bytes of a row belong to the command.
    commands.emplace_back(list.rows[i].begin(), list.rows[i].begin() + list.lengths[i]);
  }
  return commands;
}

TEST(ExpectedAnswers, TheWindowTakesExpectationLinesAsComments) {
  test::TempFolder folder;
  for (const LoaderCase& c : LoaderCases()) {
    SCOPED_TRACE(c.name);
    const std::string with = folder.path() + "/with.cmd";
    const std::string without = folder.path() + "/without.cmd";
    // The stream is a temporary, so the file is written out and closed at the end of the
    // statement, before it is loaded. Binary mode keeps the CR LF and CP932 bytes as the case
    // gives them.
    std::ofstream(with, std::ios::binary) << c.file;
    std::ofstream(without, std::ios::binary) << WithoutExpectations(c.file);
    const CommandListLoad loaded = LoadCommandList(with);
    const CommandListLoad plain = LoadCommandList(without);
    EXPECT_EQ(loaded.outcome, plain.outcome);
    EXPECT_EQ(loaded.line, plain.line);
    EXPECT_EQ(Commands(loaded.list), Commands(plain.list));

    // The reader sees the window's list, or refuses where the window does.
    const ExpectedListRead read = ReadExpectedList(c.file);
    // A truncated list counts as taken: the window has its first 2000 commands, and the reader
    // must give the same ones.
    const bool window_takes = loaded.outcome == CommandListOutcome::kLoaded ||
                              loaded.outcome == CommandListOutcome::kTruncated;
    if (read.list) {
      ASSERT_TRUE(window_takes);
      std::vector<Bytes> listed;
      for (const ListCommand& command : read.list->commands) listed.push_back(command.bytes);
      EXPECT_EQ(listed, Commands(loaded.list));
      EXPECT_EQ(read.list->truncated, loaded.outcome == CommandListOutcome::kTruncated);
    } else if (!window_takes) {
      // Reached when both refuse. If the reader alone refuses, as for "#> 4F,zz", there is nothing
      // to compare, since to the window that line is a comment.
      EXPECT_EQ(read.line, loaded.line);
    }
  }
}

}  // namespace
}  // namespace vor
