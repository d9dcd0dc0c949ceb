/*
 * Collects bytes in memory and moves them to a temporary file a piece at a time; a reader hands
 * them back in the same order. The writer, its copies and the readers share one State with the
 * file, the unwritten bytes and the error. After an error writes are dropped and a failed read
 * puts the reader at its end, so the error is worth asking for once reading is over.
 */
#include "spill_file.h"

#include <algorithm>
#include <cstring>

#include "files.h"

namespace vor::report {
namespace {

constexpr std::size_t kPiece = std::size_t{1} << 16;
constexpr const char* kSpillError = "一時ファイルに書けません";

}  // namespace

SpillFile::State::~State() {
  if (file != nullptr) std::fclose(file);
}

SpillFile::SpillFile() : state_(std::make_shared<State>()) {}

void SpillFile::Write(const void* bytes, std::size_t n) {
  State& s = *state_;
  if (!s.error.empty()) return;  // told at the end; nothing more is kept
  s.pending.append(static_cast<const char*>(bytes), n);
  s.size += n;
  if (s.pending.size() >= kPiece) Flush();
}

void SpillFile::Flush() const {
  State& s = *state_;
  if (s.pending.empty() || !s.error.empty()) return;
  // A short list never needs the file.
  if (s.file == nullptr && (s.file = OpenTemporaryFile()) == nullptr) {
    s.error = kSpillError;
    return;
  }
  // A reader leaves the position elsewhere, and C wants a seek between reading and writing one
  // stream.
  if (std::fseek(s.file, 0, SEEK_END) != 0 ||
      std::fwrite(s.pending.data(), 1, s.pending.size(), s.file) != s.pending.size()) {
    s.error = kSpillError;
  }
  s.pending.clear();
}

SpillReader::SpillReader(const SpillFile& spill) : state_(spill.state_), size_(state_->size) {
  if (state_->file != nullptr) {
    spill.Flush();
    if (std::fseek(state_->file, 0, SEEK_SET) != 0) state_->error = kSpillError;
  }
}

void SpillReader::Read(void* out, std::size_t n) {
  SpillFile::State& s = *state_;
  auto* to = static_cast<char*>(out);
  while (n > 0) {
    if (at_ == buffer_.size()) {
      buffer_.clear();
      at_ = 0;
      if (s.file == nullptr) {
        // Served once: a second refill finds read_ above 0 and goes on to the failure below.
        if (read_ == 0) buffer_ = s.pending;  // all of it still in memory
      } else if (s.error.empty()) {
        buffer_.resize(kPiece);
        buffer_.resize(std::fread(buffer_.data(), 1, kPiece, s.file));
      }
      if (buffer_.empty()) {
        if (s.error.empty()) s.error = kSpillError;
        // Makes AtEnd() true, so a loop until the end stops; the rest of out keeps what it held.
        read_ = size_;
        return;
      }
    }
    const std::size_t take = std::min(n, buffer_.size() - at_);
    std::memcpy(to, buffer_.data() + at_, take);
    at_ += take;
    to += take;
    n -= take;
    read_ += take;
  }
}

std::string SpillReader::GetText() {
  const auto n = Get<std::size_t>();
  // After a failed read n may be only partly filled, so it is not taken as a length.
  std::string text(AtEnd() ? 0 : n, '\0');
  Read(text.data(), text.size());
  return text;
}

}  // namespace vor::report
