#include <memory>
#include <string>
#include <string_view>

#include "app/dlg_core.h"
#include "app/text.h"
#include "log/exchange_rows.h"
#include "log/log_files_before.h"
#include "log/log_record.h"
#include "log/now_text.h"
#include "platform/file_system.h"
#include "platform/log_text.h"
#include "platform/monotonic_counter.h"

namespace vor {
namespace {

std::string FailureText(const std::u16string& path, int error) {
  return ToUtf8(path) + " (" + FileErrorText(error) + ")";
}

// Opens one log, noting the size its file had.
int OpenLog(LogStream& stream, LogFileBefore& before) {
  before.size = RegularFileSize(before.path_utf8);
  const int error = stream.Open(before.path_utf8);
  before.opened = stream.IsOpen();
  return error;
}

// Opens the exchange log, unless it is the file of one of the other two (same_file is then set).
int OpenExchangeLog(LogStream& exc, LogFileBefore& before, const LogStream& raw,
                    const LogStream& bin, bool& same_file) {
  const int error = OpenLog(exc, before);
  for (const LogStream* other : {&raw, &bin}) {
    if (exc.IsOpen() && other->IsOpen() && IsSameFile(exc.Stream(), other->Stream())) {
      same_file = true;
    }
  }
  if (same_file) {
    exc.Close();
    before.opened = false;
  }
  return error;
}

}  // namespace

LogFilesBefore DlgCore::OpenLogFiles(const UsbLatencyTimer& latency) {
  m_connection.m_windowThread.Claim();
  const std::u16string folder = m_connection.m_strLogPath + kPathSeparator;
  m_connection.m_strRawFile = folder + m_connection.m_strRawName + FormatNowText(1);
  // The exchange log carries the BIN log's stamp, so that it is found beside it.
  const std::u16string bin_stamp = FormatNowText(2);
  m_connection.m_strBinFile = folder + m_connection.m_strBinName + bin_stamp;
  const bool exchange = !m_connection.m_strExcName.empty();
  m_connection.m_strExcFile = exchange ? folder + m_connection.m_strExcName + bin_stamp : u"";
  m_connection.m_logUnwritten = {};
  m_shared.ShowLogFiles(m_connection.m_strRawFile, m_connection.m_strBinFile,
                        m_connection.m_strExcFile);
  LogFilesBefore before;
  before.raw.path_utf8 = ToUtf8(m_connection.m_strRawFile);
  before.bin.path_utf8 = ToUtf8(m_connection.m_strBinFile);
  before.exc.path_utf8 = ToUtf8(m_connection.m_strExcFile);
  auto raw = std::make_unique<LogStream>();
  auto bin = std::make_unique<LogStream>();
  auto exc = std::make_unique<LogStream>();
  // Two logs in one file would interleave their records: neither is kept.
  bool same_file = m_connection.m_strRawFile == m_connection.m_strBinFile;
  int raw_error = 0;
  int bin_error = 0;
  if (!same_file) {
    raw_error = OpenLog(*raw, before.raw);
    bin_error = OpenLog(*bin, before.bin);
    same_file = raw->IsOpen() && bin->IsOpen() && IsSameFile(raw->Stream(), bin->Stream());
  }
  if (same_file) {
    raw->Close();
    bin->Close();
  }
  // The exchange log in the file of another would cut its records up: it alone is not kept.
  // Without the two logs its rows would count records that no log holds.
  bool exchange_same_file = exchange && (m_connection.m_strExcFile == m_connection.m_strRawFile ||
                                         m_connection.m_strExcFile == m_connection.m_strBinFile);
  int exc_error = 0;
  if (exchange && !exchange_same_file && !same_file) {
    exc_error = OpenExchangeLog(*exc, before.exc, *raw, *bin, exchange_same_file);
  }
  const bool exchange_kept = exc->IsOpen();
  m_writer.m_writerThread.Claim();  // the writer starts below
  m_writer.m_bExchange = exchange_kept;
  m_writer.m_exchange = ExchangeRows();
  m_logWriter.Start(
      std::move(raw), std::move(bin),
      [this](std::string_view payload, LogTaskOutput& out) {
        m_writer.m_writerThread.Claim();
        RunLogTask(payload, out);
      },
      std::move(exc),
      [this](LogTaskOutput& out) {
        m_writer.m_writerThread.Claim();
        EndExchangeRows(out);
      });
  m_logWriter.Append(LogTextBytes(m_connection.m_strLogHeader) + "\n", {},
                     ExchangeHeaderLine(MonotonicCounterFrequency(), latency));

  // A log that could not be created is named with the reason; the connection goes on without it.
  std::string failures;
  if (raw_error != 0) failures = FailureText(m_connection.m_strRawFile, raw_error);
  if (bin_error != 0) {
    if (!failures.empty()) failures += "，";
    failures += FailureText(m_connection.m_strBinFile, bin_error);
  }
  if (exc_error != 0) {
    if (!failures.empty()) failures += "，";
    failures += FailureText(m_connection.m_strExcFile, exc_error);
  }
  std::u16string failure;
  if (same_file) {
    failure = FormatText("RAWログとBINログが同じファイルになるため，ログを記録しません．%s",
                         ToUtf8(m_connection.m_strBinFile).c_str());
  } else if (!failures.empty()) {
    failure = FormatText("ログファイルを生成できませんでした．%s", failures.c_str());
  } else if (exchange_same_file) {
    failure = FormatText(
        "交換ログがRAWログかBINログと同じファイルになるため，交換ログを記録しません．%s",
        ToUtf8(m_connection.m_strExcFile).c_str());
  }
  // Named only where one is written: a reader of the name reads that log.
  if (!exchange_kept) m_connection.m_strExcFile.clear();
  if (failure.empty()) {
    m_view.SetPaneText(0, FormatText("ログファイルを生成しました．%s",
                                     ToUtf8(m_connection.m_strBinFile).c_str()));
    return before;
  }
  // The first tick's text would replace pane 0's within a period: a run without its logs is told
  // in a box as well.
  m_view.SetPaneText(0, failure);
  PostWarningBox(std::move(failure));
  return before;
}

void DlgCore::WriteLogRecords(const LogRecords& records) {
  m_logWriter.Append(records.raw, records.bin);
}

// On the writer's thread, or the window's as the writer stops: the paths as connecting showed
// them to the workers.
std::u16string DlgCore::LogFailureText(const LogFailure& failure) const {
  const std::string path = ToUtf8(m_shared.LogFileShown(failure.log));
  if (failure.kind == LogFailure::Kind::kFellBehind) {
    return FormatText("ログファイルへの書き込みが追いつかず，記録できなかったデータがあります．%s",
                      path.c_str());
  }
  return FormatText("ログファイルに書き込めませんでした．%s (%s)", path.c_str(),
                    FileErrorText(failure.error).c_str());
}

void DlgCore::CloseLogFiles() {
  m_connection.m_windowThread.Claim();
  if (m_logWriter.IsRunning()) m_connection.m_logUnwritten = m_logWriter.Stop();
}

std::u16string DlgCore::LogLossText() const {
  m_connection.m_windowThread.Claim();
  std::u16string text;
  const std::u16string paths[kLogCount] = {m_connection.m_strRawFile, m_connection.m_strBinFile,
                                           m_connection.m_strExcFile};
  for (std::size_t log = 0; log < kLogCount; ++log) {
    const std::uint64_t lost = m_connection.m_logUnwritten.lost[log];
    const std::uint64_t stalled = m_connection.m_logUnwritten.in_stalled_write[log];
    if (lost == 0 && stalled == 0) continue;
    text += FormatText("．%sに書き込めなかったデータ: %lluByte", ToUtf8(paths[log]).c_str(),
                       static_cast<unsigned long long>(lost));
    if (stalled != 0) {
      text += FormatText("（止まった書き込みの中: %lluByte）", static_cast<unsigned long long>(stalled));
    }
  }
  return text;
}

}  // namespace vor
