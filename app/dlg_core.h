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
#include "app/dlg_view.h"
#include "log/log_record.h"
#include "log/log_writer.h"
#include "platform/periodic_timer.h"
#include "platform/serial_port.h"
#include "serial/rx_view.h"

namespace vor {

constexpr std::size_t kMaxCmdLines = 2000;
constexpr std::size_t kCmdRowBytes = 256;
using CmdRow = std::array<std::uint8_t, kCmdRowBytes>;

struct Settings;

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
  // The panes' texts at start, once the status bar exists; a settings notice replaces pane 0's.
  void ShowStartTexts(const std::u16string& settings_notice);

  // serial/connection.cpp
  void OnConnect();
  void OnDisconnect();
  void StopRecvThread();
  // The first steps of disconnecting, as the close operations need them.
  void TearDownConnection();
  static void TimerProc(DlgCore* dlg);
  // Pane 0's text at disconnect: the port's, followed by what the connection lost.
  std::u16string DisconnectedText() const;

  // serial/receiver.cpp
  static void RecvThreadProc(DlgCore* dlg);
  // Steps 5 to 11 for each byte of one read, the view's source handed over once per read.
  void TakeReceivedBytes(const std::uint8_t* bytes, std::size_t n);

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
  void OpenLogFiles();
  // Reads m_strTxTime and m_dElapsedMs under m_lock.
  void WriteLogRecord(int kind, const std::u16string& text);
  // The command record and the stamp record of one transmission, kept together.
  void WriteTransmissionRecords(const TransmissionRecords& records);
  // The byte records of one read.
  void WriteByteRecords(const std::uint8_t* bytes, std::size_t n);
  // Writes out what is queued and closes both logs; what did not reach them is left in
  // m_logUnwritten.
  void CloseLogFiles();
  // What the logs lost, for the disconnect text: empty when nothing.
  std::u16string LogLossText() const;

  // Guards the members that the user-interface thread shares with the tick: the bound members,
  // the staging, the list and mode, m_strTxTime and m_dElapsedMs. Held only for short copies,
  // never while waiting; priority-inheriting, as the real-time tick takes it.
  std::mutex m_lock;
  // Orders the texts of a list load against those of the ticks of the list before it, so that
  // none of the old list's shows after the new one's. Never taken by the tick itself, so the
  // texts are posted under it, not under m_lock.
  std::mutex m_listTextsLock;

  DlgView& m_view;

  // Members in declaration order; see the window's state table.
  std::unique_ptr<std::thread> m_pRecvThread;
  std::atomic<bool> m_hStopEvent{false};
  // (m_wndStatusBar lives in the window)
  TimeCaps m_tc{};
  std::u16string m_strPort;
  std::uint32_t m_dwBaudRate = 0;
  std::uint8_t m_byParity = 0;
  std::int32_t m_nStopBit = 0;
  std::uint8_t m_byFPar = 0;
  std::uint8_t m_byByteSize = 0;
  SerialPort m_hComm;
  LineSettings m_dcb{};
  std::array<std::uint8_t, 256> m_byRxRead{};
  std::uint8_t m_byRxChar = 0;
  std::int32_t m_nLogLim = 0;
  std::uint32_t m_nRxCount = 0;
  BOOL32 m_bConnected = 0;
  BOOL32 m_bTxPending = 0;
  std::int64_t m_liFreq = 0;
  std::int64_t m_liStart = 0;
  std::int64_t m_liNow = 0;
  double m_dElapsedMs = 0.0;
  double m_dIntervalMs = 0.0;
  double m_dPrevElapsedMs = 0.0;
  std::u16string m_strLogPath;
  std::u16string m_strLogHeader;
  std::u16string m_strRawName;
  std::u16string m_strBinName;
  // (m_fpRaw, m_fpBin: the two logs belong to m_logWriter while it runs)
  std::u16string m_strRawFile;
  std::u16string m_strBinFile;
  std::u16string m_strTxTime;
  std::uint32_t m_uTimerID = 0;  // non-zero while the periodic timer runs
  std::uint32_t m_uStep = 0;
  // Received characters since the last clear, shared with the window that builds the view from
  // them (m_strRxView: made where it is shown); m_nRxCount counts all of them.
  RxRunningText m_strRxText;
  std::int32_t m_nLinefeed = 0;
  std::array<std::uint8_t, 512> m_byTxBuf{};
  std::vector<CmdRow> m_byCmdList = std::vector<CmdRow>(kMaxCmdLines);
  std::uint32_t m_nCmdCount = 0;
  std::vector<std::uint8_t> m_byCmdLen = std::vector<std::uint8_t>(kMaxCmdLines);
  // (m_fileCmd: the command list is read by a reader local to the loader)
  std::u16string m_strCmdFile;
  BOOL32 m_bLoop = 1;
  BOOL32 m_bAddCrc = 0;
  std::uint32_t m_nCmdIndex = 0;
  std::int32_t m_nTxLen = 0;
  std::int32_t m_nMode = 0;
  BOOL32 m_bAutoMode = 0;
  // (m_hIcon lives in the window)
  std::u16string m_strCmd;
  std::array<std::u16string, 8> m_strAux;

  // Beyond the state table.
  PeriodicTimer m_timer;
  // Counts list loads, so that a tick whose list was replaced during its write shows nothing.
  // Changed under both m_lock and m_listTextsLock; read under either.
  std::uint64_t m_nListGeneration = 0;
  // Counts stagings, so that a tick clears m_bTxPending only for the staging it wrote.
  std::uint64_t m_nTxStagings = 0;
  // The count of skipped deadlines that the interval's tooltip shows: reset at connect before
  // the ticks start, then the log writer's thread's only.
  std::uint64_t m_nSkippedShown = 0;
  // Set once the receiver has told the operator that the port stopped answering.
  bool m_bRxFailureShown = false;
  // Writes the records of both logs on a thread of its own.
  LogWriter m_logWriter{m_view};
  // Bytes of each log that the last connection did not write.
  LogUnwritten m_logUnwritten{};
};

}  // namespace vor
