#pragma once
// All state of the main window and the handlers that work on it, without the toolkit: the
// window (ui/) derives from this class and supplies the DlgView services.
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/dlg_view.h"
#include "app/settings.h"
#include "app/shared_state.h"
#include "app/thread_parts.h"
#include "log/log_files_before.h"
#include "log/log_record.h"
#include "log/log_writer.h"
#include "platform/usb_latency_timer.h"
#include "tx/tx_job.h"

namespace vor {

class DlgCore {
 public:
  explicit DlgCore(DlgView& view);
  virtual ~DlgCore();
  DlgCore(const DlgCore&) = delete;
  DlgCore& operator=(const DlgCore&) = delete;

  // Start values of the window's initialisation (before LoadSettings).
  void SetStartValues();

  // app/load_settings.cpp: stores what start-up read from the settings file into the members.
  void LoadSettings(const Settings& settings);
  // The window's initialisation, shared by both windows: the state before the status bar exists
  // (the start values, then what start-up read from the settings file)...
  void InitState(const SettingsFile& settings);
  // ...and once it does: the panes' texts (a settings notice replaces pane 0's), the settings
  // file in pane 1's tooltip, and the controls filled from the members.
  void ShowStartState(const SettingsFile& settings);

  // app/load_settings.cpp: the fifteen settings as the members hold them now.
  Settings CurrentSettings() const;
  // The window's thread: what is read of the connection from outside it.
  bool IsConnected() const;
  std::u16string RawFile() const;
  std::u16string BinFile() const;
  std::u16string ExcFile() const;  // empty without an exchange log

  // serial/connection.cpp
  void OnConnect();
  void OnDisconnect();
  void StopRecvThread();
  // The first steps of disconnecting, as the close operations need them; clears m_bConnected.
  // Safe to run again and after a connection that failed half-way.
  void TearDownConnection();
  // The tick's thread's entry.
  static void TimerProc(DlgCore* dlg);
  // Pane 0's text at disconnect: the port's, followed by what the connection lost.
  std::u16string DisconnectedText() const;
  // Any worker, when a read or a write tells that the device went away: from then on the tick
  // sends nothing, the receiver reads nothing, and pane 0 keeps this message until disconnect.
  void DeviceWentAway(int error);
  // User-interface thread, posted by DeviceWentAway: stops the timer and tells the operator.
  void OnDeviceGone(std::uint64_t connection, const std::u16string& text);

  // Any thread: a warning in pane 0 (unless the device went away, whose message stays) and in a
  // box on the user-interface thread.
  void ReportWarning(const std::u16string& text);
  void PostWarningBox(std::u16string text);

  // serial/receiver.cpp
  // The receiver's thread's entry.
  static void RecvThreadProc(DlgCore* dlg);
  // Takes the bytes of one read, which returned at the counter value `stamp`, into the running
  // text and the BIN log; the view's source is handed over once per read.
  void TakeReceivedBytes(const std::uint8_t* bytes, std::size_t n, std::int64_t stamp = 0)
      VOR_REQUIRES(m_receiver.m_receiverThread);
  // At the stop signal: reads what has arrived and waits in the port.
  void ReadQueuedInput() VOR_REQUIRES(m_receiver.m_receiverThread);
  // Tells once per connection that reads fail for another reason than a vanished device; the
  // device's going away, found by a write meanwhile, keeps its message.
  void ReportReadFailure(long error) VOR_REQUIRES(m_receiver.m_receiverThread);

  // tx/tick.cpp
  virtual void OnTimerTick() VOR_REQUIRES(m_tick.m_tickThread);
  // The records and texts of a tick, made on the log writer's thread.
  void ReportTick(std::string_view payload, LogTaskOutput& out)
      VOR_REQUIRES(m_writer.m_writerThread);
  // The exchange log's part of a tick's report.
  void ExchangeTick(TxJob::Kind kind, std::uint64_t staging, std::uint32_t line,
                    std::uint32_t written, std::int64_t sent_counter)
      VOR_REQUIRES(m_writer.m_writerThread);

  // tx/manual_send.cpp
  void OnSend();

  // tx/crc_button.cpp
  void OnCalcCrc();

  // tx/command_list_mode.cpp
  void OnBrowseCmdFile();
  void OnManualMode();
  void OnAutoMode();

  // log/log_files.cpp. The records go to the log writer, which never keeps a caller waiting.
  // Returns what the files held before, for a connection that is not made. The latency timer
  // read at connecting goes into the exchange log's header.
  LogFilesBefore OpenLogFiles(const UsbLatencyTimer& latency = {});
  // The records of one transmission or one read (log_record.h), kept together.
  void WriteLogRecords(const LogRecords& records);
  // The operator's text of a failure of the logs.
  std::u16string LogFailureText(const LogFailure& failure) const;
  // Writes out what is queued and closes both logs; what did not reach them is left in
  // m_logUnwritten.
  void CloseLogFiles();
  // What the logs lost, for the disconnect text: empty when nothing.
  std::u16string LogLossText() const;

  // log/exchange_log.cpp: the task entries of the log writer, made by any thread without
  // allocating, and run on the writer's thread, where the exchange log's rows are made.
  void QueueConnectionStart(std::int64_t start);
  void QueueManualRecords(std::uint64_t staging, const LogRecords& records);
  void QueueRead(std::int64_t stamp, const LogRecords& records);
  void RunLogTask(std::string_view payload, LogTaskOutput& out)
      VOR_REQUIRES(m_writer.m_writerThread);
  // As the writer stops: the rows still open are final.
  void EndExchangeRows(LogTaskOutput& out) VOR_REQUIRES(m_writer.m_writerThread);

  DlgView& m_view;

  // The parts of the state, each guarded by one lock or one thread's role.
  SharedState m_shared;         // the window's thread and the workers, under its locks
  ConnectionPart m_connection;  // the window's thread
  ReceiverPart m_receiver;      // the receiver's thread
  TickPart m_tick;              // the tick's thread
  LogWriterPart m_writer;       // the log writer's thread

  // ---- Any thread ----------------------------------------------------------------------------
  // Counts connections, so that an action posted for one does nothing in the next.
  std::atomic<std::uint64_t> m_nConnections{0};
  // Opened and closed by the window's thread while no worker runs; meanwhile read by the
  // receiver and written by the tick at the same time, as the port allows.
  SerialPort m_hComm;
  // The receiver's stop signal, set by the window's thread.
  std::atomic<bool> m_hStopEvent{false};
  // Writes the records of both logs on a thread of its own; any thread hands records over.
  LogWriter m_logWriter{
      [this](const LogFailure& failure) { ReportWarning(LogFailureText(failure)); }};
  PeriodicTimer m_timer;  // started and stopped by the window's thread; read by any
  // (m_wndStatusBar and m_hIcon live in the window)

 private:
  // Connecting, before the log writer, the receiver and the timer start.
  void PrepareWorkers();
};

}  // namespace vor
