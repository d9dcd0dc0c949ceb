#include "log_judge.h"

#include <chrono>
#include <cstdio>
#include <utility>

#include "csv_rows.h"
#include "platform/file_system.h"
#include "run_info.h"

namespace vor::run {

namespace {
// How often the end of a log is looked at again while the run goes: it grows by the log writer's
// batches, a few tens of ms apart.
constexpr std::chrono::milliseconds kFollowInterval{50};
}  // namespace

bool HoldsExpectations(const ExpectedList& list) {
  for (const ListCommand& c : list.commands) {
    if (c.expected) return true;
  }
  return false;
}

// A log read as it grows: at its end, a read waits for more until the logs are closed, and then
// the end is the end.
class LogJudge::FollowedFile : public report::ByteSource {
 public:
  FollowedFile(LogJudge& judge, const std::string& path) : judge_(judge) {
    if (const int error = OpenRegularFileForReading(path, file_); error != 0) {
      error_ = path + ": " + FileErrorText(error);
    }
  }
  ~FollowedFile() override {
    if (file_ != nullptr) std::fclose(file_);
  }
  FollowedFile(const FollowedFile&) = delete;
  FollowedFile& operator=(const FollowedFile&) = delete;

  std::size_t Read(char* out, std::size_t n) override {
    if (file_ == nullptr) return 0;
    for (;;) {
      // Closed before this read: what it finds is all there is.
      const bool last = judge_.closed_.load();
      const std::size_t got = std::fread(out, 1, n, file_);
      if (got > 0) return got;
      if (std::ferror(file_) != 0) {
        error_ = "ログを読めません";
        return 0;
      }
      if (last) return 0;
      // A seek, not clearerr: the Windows C runtime also keeps an end mark on the descriptor,
      // which only a seek takes away.
#ifdef _WIN32
      _fseeki64(file_, 0, SEEK_CUR);
#else
      fseeko(file_, 0, SEEK_CUR);
#endif
      std::unique_lock<std::mutex> hold(judge_.mutex_);
      judge_.closed_came_.wait_for(hold, kFollowInterval, [this] { return judge_.closed_.load(); });
    }
  }

 private:
  LogJudge& judge_;
  std::FILE* file_ = nullptr;
};

// Passes each command on to the judgement and publishes its counts.
class LogJudge::CountingSink : public report::RunSink {
 public:
  CountingSink(LogJudge& judge, report::ExpectedJudgement& judgement)
      : judge_(judge), judgement_(judgement) {}
  void OnCommand(const report::Command& command) override {
    judgement_.OnCommand(command);
    const report::ExpectedSummary& counts = judgement_.Counts();
    judge_.met_.store(counts.met);
    if (judge_.not_met_.exchange(counts.NotMet()) == 0 && counts.NotMet() != 0) judge_.first_not_met_();
  }
  void OnIssue(const report::Issue&) override {}
  void OnStrayBytes(std::uint64_t) override {}

 private:
  LogJudge& judge_;
  report::ExpectedJudgement& judgement_;
};

LogJudge::LogJudge(report::LogNames names, std::string exchange, ExpectedList list,
                   std::string list_path, double step_ms, std::function<void()> first_not_met)
    : names_(std::move(names)),
      exchange_(std::move(exchange)),
      list_(std::move(list)),
      list_path_(std::move(list_path)),
      judges_(HoldsExpectations(list_)),
      step_ms_(step_ms),
      first_not_met_(std::move(first_not_met)),
      thread_([this] { Read(); }) {}

LogJudge::~LogJudge() {
  if (thread_.joinable()) Finish();
}

void LogJudge::Read() {
  if (!judges_) {
    // Nothing to count while the run goes: the logs are read once they are closed, and the
    // processor the tick shares is left to it meanwhile.
    std::unique_lock<std::mutex> hold(mutex_);
    closed_came_.wait(hold, [this] { return closed_.load(); });
  }
  auto judged = std::make_unique<JudgedLogs>();
  FollowedFile raw(*this, names_.raw);
  FollowedFile bin(*this, names_.bin);
  // The exchange log's row of each command goes first, as in the report: the judgement takes
  // its "within" from it.
  std::optional<FollowedFile> exc;
  std::optional<report::ExchangeReader> exchange;
  std::optional<report::ExchangeJoin> join;
  if (!exchange_.empty()) {
    exc.emplace(*this, exchange_);
    exchange.emplace(*exc, [&join](const report::ExchangeIssue& issue) { join->OnExchangeIssue(issue); });
    if (const auto refused = exchange->Start()) {
      judged->error = exchange_ + ": " + *refused;
    } else {
      join.emplace(*exchange);
    }
  }
  report::RunFigures figures(step_ms_);
  report::PairFigures pair;
  std::optional<report::ExpectedJudgement> judgement;
  std::optional<CountingSink> counting;
  std::optional<report::BothSinks> both, with_times;
  report::RunSink* sink = &figures;
  if (judges_) {
    counting.emplace(*this, judgement.emplace(list_, join ? &*join : nullptr));
    sink = &both.emplace(figures, *counting);
  }
  if (join) sink = &with_times.emplace(*join, *sink);
  const std::optional<std::string> not_a_log = report::ParseLogPair(
      raw, bin, *sink, pair, judges_ ? report::kJudgedAnswerBytes : report::kAnswerPreviewSize);
  if (join) judged->responses = join->Finish();
  for (const report::ByteSource* log : {static_cast<const report::ByteSource*>(&raw),
                                        static_cast<const report::ByteSource*>(&bin),
                                        exc ? static_cast<const report::ByteSource*>(&*exc) : nullptr}) {
    if (log != nullptr && judged->error.empty()) judged->error = log->Error();
  }
  if (not_a_log && judged->error.empty()) judged->error = names_.raw + ": " + *not_a_log;
  judged->summary = figures.Finish();
  if (judgement) judged->expected = judgement->Finish();
  judged->info = report::RunInfoOf(names_, pair);
  if (judged->expected) {
    report::AddExpectedAnswers(judged->info, *judged->expected, list_path_);
    met_.store(judged->expected->met);
    not_met_.store(judged->expected->NotMet());
  }
  report::AddResponseTimes(judged->info, judged->responses ? &*judged->responses : nullptr, exchange_,
                           &list_);
  result_ = std::move(judged);
}

std::unique_ptr<JudgedLogs> LogJudge::Finish() {
  {
    std::lock_guard<std::mutex> hold(mutex_);
    closed_.store(true);
  }
  closed_came_.notify_all();
  if (thread_.joinable()) thread_.join();
  return std::move(result_);
}

}  // namespace vor::run
