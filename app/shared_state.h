#pragma once
// The part of the window's state that its thread shares with the workers: the bound members,
// the manual send's staging, the command list and the clock of the records, under m_lock; and
// the message that the device went away, under m_listTextsLock. Every value goes in and out
// as a copy, so nothing guarded is reachable once its lock is let go.
#include <algorithm>
#include <array>
#include <atomic>
#include <optional>
#include <cstdint>
#include <string>
#include <vector>

#include "app/bool32.h"
#include "app/bound_values.h"
#include "app/dlg_view.h"
#include "log/log_queue.h"
#include "platform/pi_mutex.h"
#include "tx/command_list.h"
#include "tx/tx_job.h"

namespace vor {

// A copy of the members under m_lock, but for the list's rows.
struct SharedValues {
  std::int32_t mode{};
  BOOL32 loop{};
  BOOL32 add_crc{};
  std::u16string cmd;
  std::array<std::u16string, 8> aux;
  BOOL32 tx_pending{};
  std::int32_t tx_len{};
  BOOL32 auto_mode{};
  std::uint32_t cmd_count{};
  std::uint32_t cmd_index{};
  std::u16string cmd_file;
  double elapsed_ms{};
};

class SharedState {
 public:
  // Held only for short copies, never while waiting; priority-inheriting, as the real-time tick
  // takes it.
  mutable PiMutex m_lock;
  // Orders the texts of a list load against those of the ticks of the list before it, so that
  // none of the old list's shows after the new one's, and the workers' pane texts against the
  // message that the device went away, so that none replaces it. The tick takes it only once,
  // when its write finds the device gone, so the texts are posted under it, not under m_lock.
  // Taken before m_lock where both are held.
  mutable PiMutex m_listTextsLock;

  // The window's thread: the data exchange's side of the bound members. The windows keep them
  // current as the operator changes a control, so the tick reads them without waiting for the
  // window's thread. A control that is not bound is passed by.
  BoundValues TakeBoundValues() const;
  void StoreBoundValues(BoundValues values);
  void StoreBoundMode(std::int32_t mode);
  void StoreBoundCheck(int control_id, BOOL32 checked);
  void StoreBoundText(int control_id, std::u16string text);

  SharedValues Values() const;
  // The list as one hold of the lock finds it.
  CommandList ListCopy() const;
  // The start values of the window's initialisation.
  void SetStartValues();
  // The start stamp of a connection, which the ticks measure their time from.
  void SetStart(std::int64_t counter);

  // The manual send: stages the bytes and calls hand_over with the staging's number in the same
  // hold, so that no tick sends them before hand_over has run.
  template <typename HandOver>
  void StageCommand(const std::uint8_t* bytes, std::int32_t count, HandOver&& hand_over);

  // The tick: its time since the start, and what it sends, in one hold. An auto-mode line is
  // counted as sent here; PutBackUnsent undoes that for a line that did not go out.
  TxJob TakeTickJob(std::int64_t now, std::int64_t frequency, double& elapsed_ms);
  void PutBackUnsent(const TxJob& job);
  // A staging made during the write stays pending for the next tick.
  void EndStaging(std::uint64_t staging);

  // The list loader: the list and its file take the place of the current ones (by swapping),
  // from line 1, in manual mode.
  void ReplaceList(CommandList& list, std::u16string& file) VOR_REQUIRES(m_listTextsLock);
  // Reads the generation without m_lock, which the real-time tick would otherwise share with
  // the texts: it changes only while m_listTextsLock is held too.
  bool IsCurrentList(std::uint64_t generation) const VOR_REQUIRES(m_listTextsLock)
      VOR_NO_THREAD_SAFETY_ANALYSIS {
    return generation == m_nListGeneration;
  }
  void SetManualMode();
  // Auto mode needs a chosen file, not a non-empty list; false (and manual mode) without one.
  bool SetAutoMode();
  // Where the list goes on; the next line to send.
  std::uint32_t ListPosition() const;
  void SetListPosition(std::uint32_t line);
  // The list line that the next tick sends unless a staging or a new list comes first; none when
  // it sends no line.
  std::optional<std::uint32_t> NextListLine() const;

  // Connecting, before any worker runs: the device is there, the port has this name.
  void BeginConnection(std::u16string port);
  // Connecting, before the log writer starts: the logs' paths, for the writer's messages.
  void ShowLogFiles(std::u16string raw, std::u16string bin, std::u16string exc);
  std::u16string LogFileShown(LogId log) const;
  // Any thread, without waiting: the workers' test before each read and write.
  bool DeviceGone() const VOR_NO_THREAD_SAFETY_ANALYSIS { return m_bDeviceGone.load(); }
  // False when it had gone already.
  bool MarkDeviceGone() VOR_REQUIRES(m_listTextsLock) { return !m_bDeviceGone.exchange(true); }
  bool DeviceGoneShown() const VOR_REQUIRES(m_listTextsLock) { return m_bDeviceGone.load(); }
  // The connected port's name, for the workers' messages.
  std::u16string PortShown() const VOR_REQUIRES(m_listTextsLock) { return m_strPortShown; }
  // A worker's text in pane 0, unless the message that the device went away is there.
  void SetPaneUnlessDeviceGone(DlgView& view, std::u16string text);

 private:
  void StoreCheck(int control_id, BOOL32 checked) VOR_REQUIRES(m_lock);
  void StoreText(int control_id, std::u16string text) VOR_REQUIRES(m_lock);

  // The bound members.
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
  // Changed only while m_listTextsLock is held as well, so a holder of that lock sees it stay.
  std::uint64_t m_nListGeneration VOR_GUARDED_BY(m_lock) = 0;
  // The time of the most recent tick since the connection's start, which the records of the
  // manual send carry.
  std::int64_t m_liStart VOR_GUARDED_BY(m_lock) = 0;
  double m_dElapsedMs VOR_GUARDED_BY(m_lock) = 0.0;
  // (m_strTxTime: each transmission composes its two records at once with its own clock text)

  // Set once this connection's device went away; read without the lock only by DeviceGone.
  std::atomic<bool> m_bDeviceGone VOR_GUARDED_BY(m_listTextsLock){false};
  std::u16string m_strPortShown VOR_GUARDED_BY(m_listTextsLock);
  std::array<std::u16string, kLogCount> m_strLogFilesShown VOR_GUARDED_BY(m_listTextsLock);
};

template <typename HandOver>
void SharedState::StageCommand(const std::uint8_t* bytes, std::int32_t count,
                               HandOver&& hand_over) {
  PiLock hold(m_lock);
  std::copy(bytes, bytes + count, m_byTxBuf.begin());
  m_nTxLen = count;
  m_bTxPending = 1;
  ++m_nTxStagings;
  hand_over(m_nTxStagings);
}

}  // namespace vor
