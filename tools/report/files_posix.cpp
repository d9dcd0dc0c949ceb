/*
 * Gives the report its view of files on POSIX systems. Open pins an input to one descriptor and
 * notes its size, device and inode; Read stops at that size, and the later checks compare the
 * descriptor and the name with what was noted. An output is written under a temporary name beside
 * its target and takes the target's name in Commit, which must follow a successful Open.
 */
#include <dirent.h>
#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "files.h"

namespace vor::report {

struct InputFile::Handle {
  int fd = -1;
  dev_t dev = 0;
  ino_t ino = 0;
  std::string path;
};

InputFile::InputFile(std::unique_ptr<Handle> handle, std::uint64_t size)
    : handle_(std::move(handle)), size_(size) {}

InputFile::~InputFile() { close(handle_->fd); }

std::unique_ptr<InputFile> InputFile::Open(const std::string& path, std::string& reason) {
  // Without O_NONBLOCK a FIFO would wait for a writer.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    reason = std::strerror(errno);
    return nullptr;
  }
  struct stat st {};
  // Asked of the descriptor rather than the path, so the file checked is the one that will be read
  // even if the name moves meanwhile. st starts zeroed, so a failed fstat gets the second text.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    reason = S_ISDIR(st.st_mode) ? "フォルダです" : "通常のファイルではありません";
    close(fd);
    return nullptr;
  }
  auto handle = std::make_unique<Handle>(Handle{fd, st.st_dev, st.st_ino, path});
  return std::unique_ptr<InputFile>(new InputFile(std::move(handle), static_cast<std::uint64_t>(st.st_size)));
}

std::size_t InputFile::Read(char* out, std::size_t n) {
  if (read_ >= size_) return 0;
  // With 100 bytes at Open and 90 read, a request for 64 is cut to 10; bytes appended since then
  // stay unread.
  if (n > size_ - read_) n = static_cast<std::size_t>(size_ - read_);
  for (;;) {
    const ssize_t got = read(handle_->fd, out, n);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      // End of file before size_ means the file shrank. Lowering size_ to read_ makes later calls
      // return 0 at the first test and leaves error_ as set here.
      error_ = got < 0 ? std::strerror(errno) : kShrankText;
      size_ = read_;
      return 0;
    }
    read_ += static_cast<std::uint64_t>(got);
    return static_cast<std::size_t>(got);
  }
}

std::optional<std::string> InputFile::ChangedWhileRead() const {
  struct stat st {};
  // Compared with read_, not size_: growth is no fault, and only the loss of bytes already handed
  // out counts.
  if (fstat(handle_->fd, &st) != 0 || static_cast<std::uint64_t>(st.st_size) < read_) return kShrankText;
  struct stat named {};
  if (stat(handle_->path.c_str(), &named) != 0 || named.st_dev != handle_->dev ||
      named.st_ino != handle_->ino) {
    return kReplacedText;
  }
  return std::nullopt;
}

bool InputFile::SameFileAs(const InputFile& other) const {
  // Device and inode together identify a file, so two spellings of a path or two hard links
  // compare equal.
  return handle_->dev == other.handle_->dev && handle_->ino == other.handle_->ino;
}

bool InputFile::StillWritten() const {
  struct stat st {};
  if (fstat(handle_->fd, &st) == 0 && static_cast<std::uint64_t>(st.st_size) > size_) return true;
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return false;
  bool written = false;
  const std::string self = std::to_string(getpid());
  while (const dirent* p = readdir(proc)) {
    // Only the numeric entries of /proc are processes; this one is passed over, as its own
    // descriptors do not matter here.
    if (p->d_name[0] < '0' || p->d_name[0] > '9' || self == p->d_name) continue;
    const std::string base = std::string("/proc/") + p->d_name;
    DIR* fds = opendir((base + "/fd").c_str());
    // A process whose descriptors may not be listed is skipped, so false means that no writer was
    // seen.
    if (fds == nullptr) continue;
    while (const dirent* f = readdir(fds)) {
      struct stat target {};
      if (f->d_name[0] == '.' || stat((base + "/fd/" + f->d_name).c_str(), &target) != 0 ||
          target.st_dev != handle_->dev || target.st_ino != handle_->ino) {
        continue;
      }
      std::ifstream info(base + "/fdinfo/" + f->d_name);
      std::string key;
      std::string flags;
      while (info >> key >> flags && key != "flags:") {
      }
      // The flags are printed in octal: 0100001 masked with O_ACCMODE leaves 1, which is O_WRONLY
      // and counts as writing.
      if (key == "flags:" && (std::stoul(flags, nullptr, 8) & O_ACCMODE) != O_RDONLY) written = true;
    }
    closedir(fds);
    if (written) break;
  }
  closedir(proc);
  return written;
}

std::FILE* OpenTemporaryFile() { return std::tmpfile(); }

void MakeStandardOutputBinary() {}

bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool OutputFile::Open(const std::string& path, std::string& reason) {
  path_ = path;
  // The same folder keeps the rename within one file system, and the process id keeps concurrent
  // runs apart.
  temporary_ = path + ".part" + std::to_string(getpid());
  const int fd = open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0 || (stream_ = fdopen(fd, "wb")) == nullptr) {
    reason = std::strerror(errno);
    if (fd >= 0) close(fd);
    temporary_.clear();
    return false;
  }
  return true;
}

bool OutputFile::Commit(std::string& reason) {
  // ferror remembers any earlier failed write and fclose shows a failed last flush; unless both
  // are good, the rename is not tried and an existing target stays as it was.
  const bool written = std::ferror(stream_) == 0;
  const bool closed = std::fclose(stream_) == 0;
  stream_ = nullptr;
  if (!written || !closed || std::rename(temporary_.c_str(), path_.c_str()) != 0) {
    reason = std::strerror(errno != 0 ? errno : EIO);
    return false;
  }
  temporary_.clear();
  return true;
}

OutputFile::~OutputFile() {
  if (stream_) std::fclose(stream_);
  if (!temporary_.empty()) unlink(temporary_.c_str());
}

std::vector<std::string> Arguments(int argc, char** argv) { return {argv + 1, argv + argc}; }

std::string HeaderText(std::string_view bytes) {
  if (IsValidUtf8(bytes)) return std::string(bytes);
  std::string out;
  iconv_t cd = iconv_open("UTF-8", "CP932");
  if (cd != reinterpret_cast<iconv_t>(-1)) {
    std::string in(bytes);
    // A byte of code page 932 becomes at most 3 bytes of UTF-8, so the conversion cannot run out
    // of room.
    out.resize(bytes.size() * 4 + 4);
    char* from = in.data();
    std::size_t from_left = in.size();
    char* to = out.data();
    std::size_t to_left = out.size();
    const bool ok = iconv(cd, &from, &from_left, &to, &to_left) != static_cast<std::size_t>(-1);
    iconv_close(cd);
    if (ok) {
      out.resize(out.size() - to_left);
      return out;
    }
  }
  out.clear();
  for (const char c : bytes) out.push_back(static_cast<unsigned char>(c) < 0x80 ? c : '?');
  return out;
}

}  // namespace vor::report
