#pragma once
// All state of the main window and the handlers that work on it, without the toolkit: the
// window (ui/) derives from this class and supplies the DlgView services.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/bool32.h"
#include "app/bound_values.h"
#include "app/dlg_view.h"
#include "log/log_files_before.h"
#include "log/log_record.h"
#include "log/log_writer.h"
#include "platform/periodic_timer.h"
#include "platform/pi_mutex.h"
#include "platform/serial_port.h"
#include "platform/usb_latency_timer.h"
#include "serial/rx_view.h"
#include "tx/command_rows.h"

namespace vor {

struct Settings;
struct SettingsFile;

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

  // app/bound_values.cpp: the data exchange's side of the members, each under m_lock. The
  // windows keep the members current as the operator changes a control, so the tick reads
  // them without waiting for the window's thread.
  BoundValues TakeBoundValues();
  void StoreBoundValues(BoundValues values);
  void StoreBoundMode(std::int32_t mode);
  // A control that is not bound is passed by.
  void StoreBoundCheck(int control_id, BOOL32 checked);
  void StoreBoundText(int control_id, std::u16string text);
  // The member bound to one check box or edit; null for a control that is not bound.
  BOOL32* BoundCheck(int control_id) VOR_REQUIRES(m_lock);
  std::u16string* BoundText(int control_id) VOR_REQUIRES(m_lock);

  // serial/connection.cpp
  void OnConnect();
  void OnDisconnect();
  void StopRecvThread();
  // The first steps of disconnecting, as the close operations need them; clears m_bConnected.
  // Safe to run again and after a connection that failed half-way.
  void TearDownConnection();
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
  // Any worker: pane 0's text, unless the device went away, whose message stays.
  void SetWorkerPaneText(const std::u16string& text);

  // serial/receiver.cpp
  static void RecvThreadProc(DlgCore* dlg);
  // Takes the bytes of one read into the running text and the BIN log; the view's source is
  // handed over once per read.
  void TakeReceivedBytes(const std::uint8_t* bytes, std::size_t n);
  // At the stop signal: reads what has arrived and waits in the port.
  void ReadQueuedInput();
  // Tells once per connection that reads fail for another reason than a vanished device.
  void ReportReadFailure(long error);

  // tx/tick.cpp
  virtual void OnTimerTick();
  // The records and texts of a tick, made on the log writer's thread.
  void ReportTick(std::string_view payload, LogTaskOutput& out);

  // tx/manual_send.cpp
  void OnSend();

  // tx/crc_button.cpp
  void OnCalcCrc();

  // tx/command_list_mode.cpp
  void OnBrowseCmdFile();
  void OnManualMode();
  void OnAutoMode();

  // log/log_files.cpp. The records go to the log writer, which never keeps a caller waiting.
  // Returns what the files held before, for a connection that is not made.
  LogFilesBefore OpenLogFiles();
  // The records of one transmission or one read (log_record.h), kept together.
  void WriteLogRecords(const LogRecords& records);
  // The operator's text of a failure of the logs.
  std::u16string LogFailureText(const LogFailure& failure) const;
  // Writes out what is queued and closes both logs; what did not reach them is left in
  // m_logUnwritten.
  void CloseLogFiles();
  // What the logs lost, for the disconnect text: empty when nothing.
  std::u16string LogLossText() const;

  // Guards the members that the user-interface thread shares with the tick. Held only for short
  // copies, never while waiting; priority-inheriting, as the real-time tick takes it.
  PiMutex m_lock;
  // Orders the texts of a list load against those of the ticks of the list before it, so that
  // none of the old list's shows after the new one's, and the workers' pane texts against the
  // message that the device went away, so that none replaces it. The tick takes it only once,
  // when its write finds the device gone, so the texts are posted under it, not under m_lock.
  std::mutex m_listTextsLock;

  DlgView& m_view;

  // ---- Any thread ----------------------------------------------------------------------------
  // Set, under m_listTextsLock, once this connection's device went away.
  std::atomic<bool> m_bDeviceGone{false};
  // Counts connections, so that an action posted for one does nothing in the next.
  std::atomic<std::uint64_t> m_nConnections{0};
  // Opened and closed by the user-interface thread while no worker runs; meanwhile read by the
  // receiver and written by the tick at the same time, as the port allows.
  SerialPort m_hComm;
  // Writes the records of both logs on a thread of its own; any thread hands records over.
  LogWriter m_logWriter{
      [this](const LogFailure& failure) { ReportWarning(LogFailureText(failure)); }};

  // ---- User-interface thread ------------------------------------------------------------------
  // Written by start-up and the connect and disconnect handlers. The workers read those marked
  // "read by workers" only while they run, during which nothing writes them.
  std::u16string m_strPort;  // read by workers, for their messages
  std::uint32_t m_dwBaudRate = 0;
  std::uint8_t m_byParity = 0;
  std::int32_t m_nStopBit = 0;
  std::uint8_t m_byFPar = 0;
  std::uint8_t m_byByteSize = 0;
  LineSettings m_dcb{};
  TimeCaps m_tc{};
  BOOL32 m_bConnected = 0;
  std::unique_ptr<std::thread> m_pRecvThread;
  std::u16string m_strLogPath;
  std::u16string m_strLogHeader;
  std::u16string m_strRawName;
  std::u16string m_strBinName;
  // (m_fpRaw, m_fpBin: the two logs belong to m_logWriter while it runs)
  std::u16string m_strRawFile;
  std::u16string m_strBinFile;
  std::uint32_t m_uTimerID = 0;  // non-zero while the periodic timer runs
  std::uint32_t m_uStep = 0;     // read by the tick's timer
  // The period whose timer resolution connecting began and the teardown has not yet ended; 0
  // when none.
  std::uint32_t m_uResolutionBegun = 0;
  PeriodicTimer m_timer;  // its SkippedDeadlines from any thread
  // Bytes of each log that the last connection did not write.
  LogUnwritten m_logUnwritten{};
  // Pane 1's tooltip while disconnected: which settings file was read.
  std::u16string m_strSettingsTip;
  // Read once per connection, for pane 1's tooltip.
  UsbLatencyTimerReader m_latencyTimer;
  // (m_wndStatusBar and m_hIcon live in the window)

  // ---- Shared by the user-interface thread and the tick, under m_lock --------------------------
  // The bound members, kept current by the window as the operator changes the controls.
  std::int32_t m_nMode VOR_GUARDED_BY(m_lock) = 0;
  BOOL32 m_bLoop VOR_GUARDED_BY(m_lock) = 1;
  BOOL32 m_bAddCrc VOR_GUARDED_BY(m_lock) = 0;
  std::u16string m_strCmd VOR_GUARDED_BY(m_lock);
  std::array<std::u16string, 8> m_strAux VOR_GUARDED_BY(m_lock);
  // The manual send's staging.
  BOOL32 m_bTxPending VOR_GUARDED_BY(m_lock) = 0;
  std::int32_t m_nTxLen VOR_GUARDED_BY(m_lock) = 0;
  std::array<std::uint8_t, 512> m_byTxBuf VOR_GUARDED_BY(m_lock){};
  // Counts stagings, so that a tick clears m_bTxPending only for the staging it wrote.
  std::uint64_t m_nTxStagings VOR_GUARDED_BY(m_lock) = 0;
  // The list and the mode.
  BOOL32 m_bAutoMode VOR_GUARDED_BY(m_lock) = 0;
  std::vector<CmdRow> m_byCmdList VOR_GUARDED_BY(m_lock) = std::vector<CmdRow>(kMaxCmdLines);
  std::uint32_t m_nCmdCount VOR_GUARDED_BY(m_lock) = 0;
  std::vector<std::uint8_t> m_byCmdLen VOR_GUARDED_BY(m_lock) =
      std::vector<std::uint8_t>(kMaxCmdLines);
  std::uint32_t m_nCmdIndex VOR_GUARDED_BY(m_lock) = 0;
  std::u16string m_strCmdFile VOR_GUARDED_BY(m_lock);
  // (m_fileCmd: the command list is read by a reader local to the loader)
  // Counts list loads, so that a tick whose list was replaced during its write shows nothing.
  // Changed under both m_lock and m_listTextsLock; read under either.
  std::uint64_t m_nListGeneration = 0;
  // The time of the most recent tick since the connection's start, which the records of the
  // manual send carry.
  std::int64_t m_liStart VOR_GUARDED_BY(m_lock) = 0;
  double m_dElapsedMs VOR_GUARDED_BY(m_lock) = 0.0;
  // (m_strTxTime: each transmission composes its two records at once with its own clock text)

  // ---- The tick's (reset by connecting before the timer starts) ------------------------------
  std::int64_t m_liFreq = 0;
  std::int64_t m_liNow = 0;
  double m_dIntervalMs = 0.0;
  double m_dPrevElapsedMs = 0.0;

  // ---- The receiver's (set by start-up and connecting before the receiver starts) ------------
  std::atomic<bool> m_hStopEvent{false};  // set by the user-interface thread
  std::array<std::uint8_t, 256> m_byRxRead{};
  // The byte records of the latest read (m_byRxChar: a read's bytes are composed together).
  LogRecords m_rxRecords;
  std::int32_t m_nLogLim = 0;
  std::int32_t m_nLinefeed = 0;
  std::uint32_t m_nRxCount = 0;
  // Received characters since the last clear, which the window builds the view from (it is its
  // own text source, safe from any thread; m_strRxView is made where it is shown).
  RxRunningText m_strRxText;
  // Set once the receiver has told the operator that the port stopped answering.
  bool m_bRxFailureShown = false;

  // ---- The log writer's thread's (reset by connecting before the ticks start) ----------------
  // The count of skipped deadlines that the interval's tooltip shows.
  std::uint64_t m_nSkippedShown = 0;
};

}  // namespace vor
