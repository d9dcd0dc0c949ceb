/*
 * Builds a JUnit XML document in memory from a finished run and returns it as UTF-8 text. The
 * suite's attributes and properties come first, then the missed answers are gathered by list line,
 * and then each list line becomes a testcase that looks up its own misses. The suite's totals are
 * known only after that loop, so their attributes are made early and given values at the end.
 * Values that may hold outside text pass through XmlText on their way into the tree.
 */
#include "junit_output.h"

#include <pugixml.hpp>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <vector>

#include "byte_text.h"
#include "files.h"
#include "log_judge.h"

namespace vor::run {

namespace {

using report::ExpectedMiss;

// Misses quoted per list line; those beyond it are only counted, which bounds both the memory and
// the text.
constexpr std::size_t kMissesShown = 5;

// XML 1.0 holds no control character but tab, LF and CR, and a text only in its encoding: a
// path may be any bytes.
std::string XmlText(const std::string& text) {
  // Text that is not valid UTF-8 is kept as far as it is ASCII, with one '?' for each other byte:
  // the bytes 61 FF become "a?".
  std::string out = report::IsValidUtf8(text) ? text : std::string();
  if (out.empty() && !text.empty()) {
    for (const char c : text) out.push_back(static_cast<unsigned char>(c) < 0x80 ? c : '?');
  }
  for (char& c : out) {
    const auto byte = static_cast<unsigned char>(c);
    // Works byte by byte on UTF-8 too, as the bytes of a multi-byte character are all 0x80 or
    // above.
    if (byte < 0x20 && c != '\t' && c != '\n' && c != '\r') c = '?';
  }
  return out;
}

void Attribute(pugi::xml_node node, const char* name, const std::string& value) {
  // pugixml copies the value, so the temporary string may go at the end of the statement.
  node.append_attribute(name) = XmlText(value).c_str();
}

void Property(pugi::xml_node properties, const char* name, const std::string& value) {
  pugi::xml_node p = properties.append_child("property");
  Attribute(p, "name", name);
  Attribute(p, "value", value);
}

std::string Seconds(double s) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", s);
  return text;
}

const char* VerdictType(AnswerVerdict v) {
  switch (v) {
    case AnswerVerdict::kWrongBytes: return "wrong";
    case AnswerVerdict::kMissing: return "missing";
    case AnswerVerdict::kTooLate: return "late";
    case AnswerVerdict::kMet: break;
  }
  return "";
}

std::string MissText(const ExpectedMiss& m) {
  std::string text = m.at.clock + " 記録 " + std::to_string(m.at.index + 1) + ": 期待 " + m.expected +
                     "  受信 " + (m.received_size == 0 ? std::string("(なし)") : report::Hex(m.received));
  // received may hold only the start of a long answer; the full size is then told after it.
  if (m.received_size > m.received.size()) text += " … (" + std::to_string(m.received_size) + " Byte)";
  if (m.verdict == AnswerVerdict::kWrongBytes) {
    // position counts from 0: a difference at position 0 is told as byte 1.
    text += "  (" + std::to_string(m.position + 1) + "バイト目から違います)";
  } else if (m.verdict == AnswerVerdict::kTooLate) {
    text += "  (次のコマンドの後に届きました)";
  }
  return text;
}

// The logs, each on a line of its own as GitLab takes an attachment.
std::string LogsText(const RunOutcome& r) {
  std::string text;
  for (const std::string* log : {&r.raw_log, &r.bin_log, &r.exchange_log}) {
    if (!log->empty()) text += "[[ATTACHMENT|" + *log + "]]\n";
  }
  return text;
}

std::string ListName(const std::string& list) {
  // Going through u8string makes the path read the name as UTF-8 on Windows too, where a plain
  // char string would be taken in the local code page. "lists/a.txt" gives "a".
  const std::u8string stem =
      std::filesystem::path(std::u8string(list.begin(), list.end())).stem().u8string();
  return std::string(stem.begin(), stem.end());
}

std::string Timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
#ifdef _WIN32
  // The two variants take their arguments in opposite order; both fill the caller's struct instead
  // of a shared one.
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  char text[32];
  // Local time, written without a zone offset.
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
  return text;
}

}  // namespace

std::string JunitText(const RunOptions& o, const RunOutcome& r) {
  pugi::xml_document doc;
  pugi::xml_node decl = doc.append_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = "UTF-8";
  pugi::xml_node suite = doc.append_child("testsuite");
  const std::string classname = ListName(o.list);
  Attribute(suite, "name", "vororuder-run " + classname);
  // Filled in once the cases are counted.
  for (const char* count : {"tests", "failures", "errors", "skipped"}) suite.append_attribute(count);
  Attribute(suite, "time", Seconds(r.elapsed_s));
  Attribute(suite, "timestamp", Timestamp());
  pugi::xml_node properties = suite.append_child("properties");
  Property(properties, "list", o.list);
  Property(properties, "port", r.port);
  Property(properties, "step_ms", std::to_string(r.step_ms));
  Property(properties, "crc", o.crc ? "true" : "false");
  Property(properties, "exit_status", std::to_string(r.status));
  Property(properties, "interrupted", r.interrupted ? "true" : "false");
  Property(properties, "commands_sent", std::to_string(r.commands_sent));

  // Points into r, and is null when nothing was judged; the counts and misses below are then left
  // out.
  const report::ExpectedSummary* judged =
      r.judged && r.judged->expected ? &*r.judged->expected : nullptr;
  // The first few answers not met of each line.
  std::map<std::size_t, std::vector<ExpectedMiss>> misses;
  if (judged != nullptr) {
    // One pass over all misses, keyed by the list line's own number and not by its index in
    // commands.
    judged->misses.ForEach([&misses](const ExpectedMiss& m) {
      std::vector<ExpectedMiss>& of_line = misses[m.list_line];
      if (of_line.size() < kMissesShown) of_line.push_back(m);
    });
  }
  std::size_t failures = 0;
  std::size_t errors = 0;
  // Without a list there are no cases here, and the block after the loop may add one.
  const std::size_t lines = r.list ? r.list->commands.size() : 0;
  for (std::size_t i = 0; i < lines; ++i) {
    const ListCommand& command = r.list->commands[i];
    const std::uint64_t sent = SentOfLine(r, i);
    pugi::xml_node test = suite.append_child("testcase");
    const std::string hex = report::Hex({reinterpret_cast<const char*>(command.bytes.data()),
                                         command.bytes.size()});
    Attribute(test, "name", std::to_string(command.line) + "行目: " + (hex.empty() ? "(0 Byte)" : hex));
    Attribute(test, "classname", classname);
    // Each sending counts as one step: 3 sendings at 100 ms give "0.300".
    Attribute(test, "time", Seconds(static_cast<double>(sent) * r.step_ms / 1000.0));
    // lines runs parallel to commands, so the same index serves both.
    const report::ExpectedLineCount* counts = judged != nullptr ? &judged->lines[i] : nullptr;
    pugi::xml_node p = test.append_child("properties");
    Property(p, "sent", std::to_string(sent));
    Property(p, "expected", command.expected ? ExpectationText(*command.expected) : "");
    if (counts != nullptr) {
      Attribute(test, "assertions", std::to_string(counts->checked));
      Property(p, "checked", std::to_string(counts->checked));
      Property(p, "met", std::to_string(counts->met));
      Property(p, "wrong", std::to_string(counts->wrong));
      Property(p, "missing", std::to_string(counts->missing));
      Property(p, "late", std::to_string(counts->late));
    }
    const auto found = misses.find(command.line);
    std::string missed;
    // Counts every miss, while found holds at most kMissesShown of them.
    const std::uint64_t not_met = counts != nullptr ? counts->wrong + counts->missing + counts->late : 0;
    if (found != misses.end()) {
      for (const ExpectedMiss& m : found->second) missed += MissText(m) + "\n";
      // With 12 not met and 5 quoted, the text ends by telling of 7 more.
      if (not_met > found->second.size()) {
        missed += "… ほか " + std::to_string(not_met - found->second.size()) + " 件\n";
      }
    }
    // The line the run could not finish is an error even with answers missed: a device that
    // goes quiet before its port closes leaves the last few unanswered, and that is not the
    // device answering wrongly.
    if (LineUnfinished(r, i)) {
      // The quoted misses go in as the error's text, so they are still seen although the line
      // counts under errors and not under failures.
      pugi::xml_node error = test.append_child("error");
      Attribute(error, "type", r.error_type);
      Attribute(error, "message", r.reason);
      if (!missed.empty()) error.append_child(pugi::node_pcdata).set_value(XmlText(missed).c_str());
      ++errors;
    } else if (found != misses.end()) {
      pugi::xml_node failure = test.append_child("failure");
      // The type can name only one kind, so it is that of the first miss; the message gives the
      // counts of all three. counts is not null here, since misses is filled only from a judged
      // summary.
      Attribute(failure, "type", VerdictType(found->second.front().verdict));
      Attribute(failure, "message",
                "期待と違う応答 " + std::to_string(not_met) + "/" + std::to_string(counts->checked) +
                    " (バイト違い " + std::to_string(counts->wrong) + "，応答なし " +
                    std::to_string(counts->missing) + "，遅れ " + std::to_string(counts->late) + ")");
      failure.append_child(pugi::node_pcdata).set_value(XmlText(missed).c_str());
      ++failures;
    }
    // Repeated in every testcase, so that the logs can be reached from each one.
    test.append_child("system-out").append_child(pugi::node_pcdata).set_value(XmlText(LogsText(r)).c_str());
  }
  // Without this case a run that failed before it had a list would give an empty suite, which
  // shows no error.
  if (lines == 0 && r.status != kExitDone) {
    // Nothing of the list ran: the run itself is the case that could not.
    pugi::xml_node test = suite.append_child("testcase");
    Attribute(test, "name", "vororuder-run");
    Attribute(test, "classname", classname);
    Attribute(test, "time", "0");
    pugi::xml_node error = test.append_child("error");
    // A run that ended without naming an error type still gets one here.
    Attribute(error, "type", r.error_type.empty() ? "bad input" : r.error_type);
    Attribute(error, "message", r.reason);
    ++errors;
  }
  // The same condition as above, so that the added case is counted: 1 for a failed run without
  // lines, otherwise the number of lines, which may be 0.
  suite.attribute("tests") = std::to_string(lines == 0 && r.status != kExitDone ? 1 : lines).c_str();
  suite.attribute("failures") = std::to_string(failures).c_str();
  suite.attribute("errors") = std::to_string(errors).c_str();
  suite.attribute("skipped") = "0";
  suite.append_child("system-out").append_child(pugi::node_pcdata).set_value(XmlText(LogsText(r)).c_str());

  std::string text;
  // pugixml hands the document over in pieces, so write() may be called many times and appends
  // each time.
  struct Collect : pugi::xml_writer {
    std::string& out;
    explicit Collect(std::string& o) : out(o) {}
    void write(const void* data, std::size_t size) override {
      out.append(static_cast<const char*>(data), size);
    }
  } collect(text);
  // collect refers to text, which is whole once save() returns.
  doc.save(collect, "  ", pugi::format_indent, pugi::encoding_utf8);
  return text;
}

}  // namespace vor::run
