/*
 * Keeps the state that the window and the workers share, under two locks: m_lock for the bound
 * values, the staged transmission and the command list, m_listTextsLock for the device-gone flag
 * and the names shown. A tick copies its bytes out with TakeTickJob and can write them without the
 * lock. PutBackUnsent and EndStaging then compare list generation or staging number, so a late
 * result does not undo a newer change.
 */
#include "app/shared_state.h"

#include <cstring>

#include "tx/hex_list.h"

namespace vor {

BoundValues SharedState::TakeBoundValues() const {
  BoundValues values;
  PiLock hold(m_lock);
  values.mode = m_nMode;
  values.checks = {m_bLoop, m_bAddCrc};
  values.texts[0] = m_strCmd;
  // Slot 0 is the command, so the hidden edits start at slot 1, as in kBoundTextEdits.
  std::copy(m_strAux.begin(), m_strAux.end(), values.texts.begin() + 1);
  return values;
}

void SharedState::StoreBoundValues(BoundValues values) {
  PiLock hold(m_lock);
  m_nMode = values.mode;
  for (std::size_t i = 0; i < kBoundCheckBoxes.size(); ++i)
    StoreCheck(kBoundCheckBoxes[i], values.checks[i]);
  for (std::size_t i = 0; i < kBoundTextEdits.size(); ++i)
    StoreText(kBoundTextEdits[i], std::move(values.texts[i]));
}

void SharedState::StoreBoundMode(std::int32_t mode) {
  PiLock hold(m_lock);
  m_nMode = mode;
}

void SharedState::StoreBoundCheck(int control_id, BOOL32 checked) {
  PiLock hold(m_lock);
  StoreCheck(control_id, checked);
}

void SharedState::StoreBoundText(int control_id, std::u16string text) {
  PiLock hold(m_lock);
  StoreText(control_id, std::move(text));
}

// The caller holds m_lock; other ids are ignored.
void SharedState::StoreCheck(int control_id, BOOL32 checked) {
  if (control_id == IDC_LOOP) m_bLoop = checked;
  if (control_id == IDC_ADD_CRC) m_bAddCrc = checked;
}

void SharedState::StoreText(int control_id, std::u16string text) {
  if (control_id == IDC_CMD) m_strCmd = std::move(text);
  if (control_id >= IDC_AUX_FIRST && control_id <= IDC_AUX_LAST)
    m_strAux[static_cast<std::size_t>(control_id - IDC_AUX_FIRST)] = std::move(text);
}

SharedValues SharedState::Values() const {
  PiLock hold(m_lock);
  // Positional: the order must match the fields of SharedValues.
  return {m_nMode,     m_bLoop,     m_bAddCrc,   m_strCmd,    m_strAux,     m_bTxPending,
          m_nTxLen,    m_bAutoMode, m_nCmdCount, m_nCmdIndex, m_strCmdFile, m_dElapsedMs};
}

CommandList SharedState::ListCopy() const {
  PiLock hold(m_lock);
  return {m_byCmdList, m_byCmdLen, m_nCmdCount};
}

void SharedState::SetStartValues() {
  PiLock hold(m_lock);
  m_dElapsedMs = 0.0;
  m_bTxPending = 0;
  m_nCmdIndex = 0;
  m_bAutoMode = 0;
}

void SharedState::SetStart(std::int64_t counter) {
  PiLock hold(m_lock);
  m_liStart = counter;
}

TxJob SharedState::TakeTickJob(std::int64_t now, std::int64_t frequency, double& elapsed_ms) {
  TxJob job;
  PiLock hold(m_lock);
  // Converted to double before multiplying, so the product cannot overflow an integer: 250000
  // counts at 1000000 per second give 250.0 ms.
  m_dElapsedMs = static_cast<double>(now - m_liStart) * 1000.0 / static_cast<double>(frequency);
  elapsed_ms = m_dElapsedMs;
  // A staged manual transmission goes before the list. The flag stays set here; EndStaging clears
  // it.
  if (m_bTxPending != 0) {
    job.kind = TxJob::Kind::kManual;
    job.count = static_cast<std::size_t>(m_nTxLen);
    std::memcpy(job.bytes.data(), m_byTxBuf.data(), job.count);
    job.staging = m_nTxStagings;
  } else if (m_bAutoMode == 1 && m_nCmdCount != 0) {
    if (m_nCmdIndex >= m_nCmdCount && m_bLoop != 0) m_nCmdIndex = 0;
    if (m_nCmdIndex < m_nCmdCount) {
      job.kind = TxJob::Kind::kAuto;
      job.line = m_nCmdIndex;
      job.list_generation = m_nListGeneration;
      job.count = m_byCmdLen[job.line];
      std::memcpy(job.bytes.data(), m_byCmdList[job.line].data(), job.count);
      if (m_bAddCrc != 0) {
        const std::uint16_t crc = CalcCrc16(job.bytes.data(), static_cast<int>(job.count));
        // Low byte first: 0x1234 goes out as 34 12. The job's buffer needs two bytes beyond the
        // line.
        job.bytes[job.count++] = static_cast<std::uint8_t>(crc & 0xFF);
        job.bytes[job.count++] = static_cast<std::uint8_t>(crc >> 8);
      }
      // Advanced here, in the same hold, so a list loaded during the write starts at its line 1.
      m_nCmdIndex = job.line + 1;
    }
  }
  return job;
}

void SharedState::PutBackUnsent(const TxJob& job) {
  PiLock hold(m_lock);
  if (job.kind == TxJob::Kind::kAuto && job.list_generation == m_nListGeneration &&
      m_nCmdIndex == job.line + 1) {
    m_nCmdIndex = job.line;
  }
}

void SharedState::EndStaging(std::uint64_t staging) {
  PiLock hold(m_lock);
  // A transmission staged since then has a higher number and stays pending.
  if (m_nTxStagings == staging) m_bTxPending = 0;
}

// The old rows, lengths and file name leave through the arguments, so the caller releases them
// outside the lock. list.count keeps the new count. The new generation makes PutBackUnsent ignore
// jobs of the old list.
void SharedState::ReplaceList(CommandList& list, std::u16string& file) {
  PiLock hold(m_lock);
  m_byCmdList.swap(list.rows);
  m_byCmdLen.swap(list.lengths);
  m_nCmdCount = list.count;
  m_nCmdIndex = 0;
  m_bAutoMode = 0;
  m_strCmdFile.swap(file);
  ++m_nListGeneration;
}

// The list position is kept, so automatic mode later resumes there.
void SharedState::SetManualMode() {
  PiLock hold(m_lock);
  m_nMode = 0;
  m_bAutoMode = 0;
}

// Decided by the file name, not the line count; without a name both mode members fall back to
// manual.
bool SharedState::SetAutoMode() {
  PiLock hold(m_lock);
  const bool have_file = !m_strCmdFile.empty();
  m_nMode = have_file ? 1 : 0;
  m_bAutoMode = have_file ? 1 : 0;
  return have_file;
}

std::uint32_t SharedState::ListPosition() const {
  PiLock hold(m_lock);
  return m_nCmdIndex;
}

// As the tick picks its job.
std::optional<std::uint32_t> SharedState::NextListLine() const {
  PiLock hold(m_lock);
  if (m_bTxPending != 0 || m_bAutoMode != 1 || m_nCmdCount == 0) return std::nullopt;
  if (m_nCmdIndex < m_nCmdCount) return m_nCmdIndex;
  if (m_bLoop != 0) return 0;
  return std::nullopt;
}

// Not checked against the count: a position past the end counts as a finished list.
void SharedState::SetListPosition(std::uint32_t line) {
  PiLock hold(m_lock);
  m_nCmdIndex = line;
}

void SharedState::BeginConnection(std::u16string port) {
  PiLock hold(m_listTextsLock);
  m_bDeviceGone = false;
  m_strPortShown = std::move(port);
}

void SharedState::ShowLogFiles(std::u16string raw, std::u16string bin, std::u16string exc) {
  PiLock hold(m_listTextsLock);
  // The order must match LogId's values, which LogFileShown uses as the index.
  m_strLogFilesShown = {std::move(raw), std::move(bin), std::move(exc)};
}

std::u16string SharedState::LogFileShown(LogId log) const {
  PiLock hold(m_listTextsLock);
  return m_strLogFilesShown[static_cast<std::size_t>(log)];
}

void SharedState::SetPaneUnlessDeviceGone(DlgView& view, std::u16string text) {
  PiLock hold(m_listTextsLock);
  // Checked and set in one hold, so the flag cannot change under this lock in between; SetPaneText
  // never waits.
  if (!m_bDeviceGone) view.SetPaneText(0, std::move(text));
}

}  // namespace vor
