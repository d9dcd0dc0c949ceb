#pragma once
// The parts of the window's state that one thread alone touches, each guarded by that thread's
// role: the window's thread claims its role in its handlers, each worker at its entry.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "app/bool32.h"
#include "app/thread_role.h"
#include "log/exchange_rows.h"
#include "log/log_record.h"
#include "log/log_writer.h"
#include "platform/periodic_timer.h"
#include "platform/serial_port.h"
#include "platform/usb_latency_timer.h"
#include "serial/rx_view.h"

namespace vor {

// The settings and the connection: written by start-up and the connect and disconnect
// handlers, read by them and by the window. A worker is handed what it needs when it starts.
struct ConnectionPart {
  ThreadRole m_windowThread;
  std::u16string m_strPort VOR_GUARDED_BY(m_windowThread);
  std::uint32_t m_dwBaudRate VOR_GUARDED_BY(m_windowThread) = 0;
  std::uint8_t m_byParity VOR_GUARDED_BY(m_windowThread) = 0;
  std::int32_t m_nStopBit VOR_GUARDED_BY(m_windowThread) = 0;
  std::uint8_t m_byFPar VOR_GUARDED_BY(m_windowThread) = 0;
  std::uint8_t m_byByteSize VOR_GUARDED_BY(m_windowThread) = 0;
  LineSettings m_dcb VOR_GUARDED_BY(m_windowThread){};
  TimeCaps m_tc VOR_GUARDED_BY(m_windowThread){};
  BOOL32 m_bConnected VOR_GUARDED_BY(m_windowThread) = 0;
  std::unique_ptr<std::thread> m_pRecvThread VOR_GUARDED_BY(m_windowThread);
  std::u16string m_strLogPath VOR_GUARDED_BY(m_windowThread);
  std::u16string m_strLogHeader VOR_GUARDED_BY(m_windowThread);
  std::u16string m_strRawName VOR_GUARDED_BY(m_windowThread);
  std::u16string m_strBinName VOR_GUARDED_BY(m_windowThread);
  // Empty: no exchange log.
  std::u16string m_strExcName VOR_GUARDED_BY(m_windowThread);
  // (m_fpRaw, m_fpBin: the logs belong to the log writer while it runs)
  std::u16string m_strRawFile VOR_GUARDED_BY(m_windowThread);
  std::u16string m_strBinFile VOR_GUARDED_BY(m_windowThread);
  std::u16string m_strExcFile VOR_GUARDED_BY(m_windowThread);  // empty without one
  std::uint32_t m_uTimerID VOR_GUARDED_BY(m_windowThread) = 0;  // non-zero while the timer runs
  std::uint32_t m_uStep VOR_GUARDED_BY(m_windowThread) = 0;
  // The period whose timer resolution connecting began and the teardown has not yet ended; 0
  // when none.
  std::uint32_t m_uResolutionBegun VOR_GUARDED_BY(m_windowThread) = 0;
  // Bytes of each log that the last connection did not write.
  LogUnwritten m_logUnwritten VOR_GUARDED_BY(m_windowThread){};
  // Pane 1's tooltip while disconnected: which settings file was read.
  std::u16string m_strSettingsTip VOR_GUARDED_BY(m_windowThread);
  // Read once per connection, for pane 1's tooltip.
  UsbLatencyTimerReader m_latencyTimer VOR_GUARDED_BY(m_windowThread);
};

// The receiver's: the limits are given by start-up, the rest is reset by connecting, each before
// the receiver starts.
struct ReceiverPart {
  ThreadRole m_receiverThread;
  std::array<std::uint8_t, 256> m_byRxRead VOR_GUARDED_BY(m_receiverThread){};
  // The byte records of the latest read (m_byRxChar: a read's bytes are composed together).
  LogRecords m_rxRecords VOR_GUARDED_BY(m_receiverThread);
  std::int32_t m_nLogLim VOR_GUARDED_BY(m_receiverThread) = 0;
  std::int32_t m_nLinefeed VOR_GUARDED_BY(m_receiverThread) = 0;
  std::uint32_t m_nRxCount VOR_GUARDED_BY(m_receiverThread) = 0;
  // Set once the receiver has told the operator that the port stopped answering.
  bool m_bRxFailureShown VOR_GUARDED_BY(m_receiverThread) = false;
  // Received characters since the last clear, which the window builds the view from: it is its
  // own text source, safe from any thread (m_strRxView is made where it is shown).
  RxRunningText m_strRxText;
};

// The tick's, reset by connecting before the timer starts.
struct TickPart {
  ThreadRole m_tickThread;
  std::int64_t m_liFreq VOR_GUARDED_BY(m_tickThread) = 0;
  std::int64_t m_liNow VOR_GUARDED_BY(m_tickThread) = 0;
  double m_dIntervalMs VOR_GUARDED_BY(m_tickThread) = 0.0;
  double m_dPrevElapsedMs VOR_GUARDED_BY(m_tickThread) = 0.0;
};

// The log writer's thread's, where the ticks' texts are made; reset by connecting before the
// writer starts.
struct LogWriterPart {
  ThreadRole m_writerThread;
  // The count of skipped deadlines that the interval's tooltip shows.
  std::uint64_t m_nSkippedShown VOR_GUARDED_BY(m_writerThread) = 0;
  // Whether this connection writes an exchange log, and its rows in the making.
  bool m_bExchange VOR_GUARDED_BY(m_writerThread) = false;
  ExchangeRows m_exchange VOR_GUARDED_BY(m_writerThread);
};

}  // namespace vor
