#include "stream_buffer.h"

#include <algorithm>
#include <cstring>

namespace vor::report {
namespace {

constexpr std::size_t kFirstPiece = 4096;

}  // namespace

StreamBuffer::StreamBuffer(ByteSource& source, std::size_t piece) : source_(source), piece_(piece) {}

std::string_view StreamBuffer::Fill(std::size_t n) {
  while (end_ - begin_ < n && !ended_) {
    if (begin_ > 0) {
      std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
      end_ -= begin_;
      begin_ = 0;
    }
    // Room grows from a small first piece, so that a short log costs little.
    const std::size_t room = std::min(piece_, std::max(kFirstPiece, 2 * buffer_.size()));
    if (buffer_.size() - end_ < room / 2) buffer_.resize(end_ + room);
    const std::size_t got = source_.Read(buffer_.data() + end_, buffer_.size() - end_);
    if (got == 0) ended_ = true;
    end_ += got;
  }
  return View();
}

}  // namespace vor::report
