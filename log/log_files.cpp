#include <mutex>
#include <string>
#include <string_view>

#include "app/dlg_core.h"
#include "app/text.h"
#include "log/log_record.h"
#include "log/now_text.h"
#include "platform/file_system.h"
#include "platform/log_text.h"

namespace vor {
namespace {

// Records for a log that is not open are dropped.
void Append(LogStream& log, LogFlusher& flusher, std::string_view bytes) {
  if (!log.IsOpen() || bytes.empty()) return;
  log.Write(bytes);
  flusher.NoteWritten();
}

std::string FailureText(const std::u16string& path, int error) {
  return ToUtf8(path) + " (" + FileErrorText(error) + ")";
}

}  // namespace

void DlgCore::OpenLogFiles() {
  m_strRawFile = m_strLogPath + kPathSeparator + m_strRawName + FormatNowText(1);
  m_strBinFile = m_strLogPath + kPathSeparator + m_strBinName + FormatNowText(2);
  m_logFlusher.Start([this] {
    m_fpRaw.Flush();
    m_fpBin.Flush();
  });
  int raw_error;
  int bin_error;
  {
    // The tick and the receiver already run: the header goes in before any record can.
    std::lock_guard<std::mutex> hold(m_logLock);
    raw_error = m_fpRaw.Open(ToUtf8(m_strRawFile));
    bin_error = m_fpBin.Open(ToUtf8(m_strBinFile));
    Append(m_fpRaw, m_logFlusher, LogTextBytes(m_strLogHeader) + "\n");
  }
  // A log that could not be created is named with the system's reason; the connection goes on
  // without it.
  std::string failures;
  if (raw_error != 0) failures = FailureText(m_strRawFile, raw_error);
  if (bin_error != 0) {
    if (!failures.empty()) failures += "，";
    failures += FailureText(m_strBinFile, bin_error);
  }
  if (failures.empty()) {
    m_view.SetPaneText(0, FormatText("ログファイルを生成しました．%s", ToUtf8(m_strBinFile).c_str()));
  } else {
    m_view.SetPaneText(0, FormatText("ログファイルを生成できませんでした．%s", failures.c_str()));
  }
}

void DlgCore::WriteLogRecord(int kind, const std::u16string& text) {
  const LogTarget target = LogOfRecord(kind);
  if (target == LogTarget::None) return;
  std::u16string tx_time;
  LogRecordValues values;
  if (kind == 2) {
    values.rx_char = m_byRxChar;  // kind 2 comes from the receiver thread, which owns it
  } else {
    std::lock_guard<std::mutex> hold(m_lock);
    tx_time = m_strTxTime;
    values.elapsed_ms = m_dElapsedMs;
  }
  values.tx_time = tx_time;
  values.text = text;
  const std::string record = ComposeLogRecord(kind, values);
  std::lock_guard<std::mutex> hold(m_logLock);
  Append(target == LogTarget::Raw ? m_fpRaw : m_fpBin, m_logFlusher, record);
}

void DlgCore::WriteTransmissionRecords(const std::u16string& sent_text, double elapsed_ms,
                                       const std::u16string& tx_time) {
  const LogRecordValues values{elapsed_ms, tx_time, sent_text, 0};
  const std::string command = ComposeLogRecord(1, values);
  const std::string stamp = ComposeLogRecord(3, values);
  std::lock_guard<std::mutex> hold(m_logLock);
  Append(m_fpRaw, m_logFlusher, command);
  Append(m_fpBin, m_logFlusher, stamp);
}

void DlgCore::WriteByteRecords(const std::uint8_t* bytes, std::size_t n) {
  // The byte record of a byte is that byte, 00 included, so the records of one read are the
  // read itself.
  std::lock_guard<std::mutex> hold(m_logLock);
  Append(m_fpBin, m_logFlusher, std::string_view(reinterpret_cast<const char*>(bytes), n));
}

void DlgCore::CloseLogFiles() {
  m_logFlusher.Stop();
  std::lock_guard<std::mutex> hold(m_logLock);
  m_fpRaw.Close();
  m_fpBin.Close();
}

}  // namespace vor
