#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/file_system.h"

namespace vor {

const char16_t kPathSeparator = u'/';

namespace {

// What open itself says for what is no regular file: a link not followed (ELOOP), a folder opened
// for writing (EISDIR), a FIFO without a reader or a device without its hardware (ENXIO).
bool IsNotRegularFileError(int error) { return error == ELOOP || error == EISDIR || error == ENXIO; }

// Opened without blocking (a FIFO or a device would hang the caller), then checked on the open
// descriptor itself, so nothing can be swapped in between the check and the use. The descriptor
// stays non-blocking. Returns 0 or an error code; fd is -1 on error.
int OpenRegular(const char* path, int flags, bool must_be_own, int& fd) {
  fd = ::open(path, flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
  if (fd < 0) return IsNotRegularFileError(errno) ? kErrorNotRegularFile : errno;
  struct stat st {};
  int error = 0;
  if (::fstat(fd, &st) != 0) {
    error = errno;
  } else if (!S_ISREG(st.st_mode)) {
    error = kErrorNotRegularFile;
  } else if (must_be_own && st.st_uid != ::geteuid()) {
    error = kErrorNotOwned;
  }
  if (error != 0) {
    ::close(fd);
    fd = -1;
  }
  return error;
}

int OpenChecked(const char* path, int flags, bool must_be_own, const char* mode, std::FILE*& file) {
  file = nullptr;
  int fd = -1;
  int error = OpenRegular(path, flags, must_be_own, fd);
  if (error != 0) return error;
  if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    error = errno;
  } else if ((file = ::fdopen(fd, mode)) == nullptr) {
    error = errno;
  }
  if (error != 0) ::close(fd);
  return error;
}

}  // namespace

int OpenRegularFileForReading(const std::string& path_utf8, std::FILE*& file) {
  return OpenChecked(path_utf8.c_str(), O_RDONLY, false, "rb", file);
}

int OpenLogFileForAppending(const std::string& path_utf8, std::FILE*& file) {
  return OpenChecked(path_utf8.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW, true, "ab",
                     file);
}

std::int64_t RegularFileSize(const std::string& path_utf8) {
  struct stat st {};
  if (::lstat(path_utf8.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return static_cast<std::int64_t>(st.st_size);
}

int CutFileBack(const std::string& path_utf8, std::int64_t size) {
  if (size < 0) return ::unlink(path_utf8.c_str()) == 0 ? 0 : errno;
  int fd = -1;
  int error = OpenRegular(path_utf8.c_str(), O_WRONLY | O_NOFOLLOW, true, fd);
  if (error != 0) return error;
  if (::ftruncate(fd, static_cast<off_t>(size)) != 0) error = errno;
  ::close(fd);
  return error;
}

bool IsSameFile(std::FILE* a, std::FILE* b) {
  struct stat sa {};
  struct stat sb {};
  if (!a || !b || ::fstat(::fileno(a), &sa) != 0 || ::fstat(::fileno(b), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool IsFileRemoved(std::FILE* file) {
  struct stat st {};
  return file && ::fstat(::fileno(file), &st) == 0 && st.st_nlink == 0;
}

bool IsNoSuchFileError(int error) { return error == ENOENT || error == ENOTDIR; }

void ClearFileError() { errno = 0; }

int LastFileError() { return errno != 0 ? errno : EIO; }

std::string SystemErrorText(int error) { return std::strerror(error); }

}  // namespace vor
