#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <cstdlib>

#include "platform/file_system.h"
#include "platform/win32/wide_text.h"

namespace vor {

const char16_t kPathSeparator = u'\\';

namespace {

// Checked on the open handle itself, so nothing can be swapped in between the check and the
// use. A device (CON, a port, a pipe) is no disk file; a folder opens only with backup
// semantics, and a reparse point is seen only when it was not followed.
int CheckRegularFile(HANDLE handle) {
  if (GetFileType(handle) != FILE_TYPE_DISK) return kErrorNotRegularFile;
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(handle, &info)) return static_cast<int>(GetLastError());
  if (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) {
    return kErrorNotRegularFile;
  }
  return 0;
}

int OpenChecked(const std::string& path_utf8, DWORD access, DWORD disposition, DWORD flags,
                int crt_flags, const char* mode, std::FILE*& file) {
  file = nullptr;
  const std::wstring path = WideFromUtf8(path_utf8);
  // Others may read and write meanwhile, as on POSIX systems.
  const HANDLE handle =
      CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, disposition, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS | flags,
                  nullptr);
  if (handle == INVALID_HANDLE_VALUE) return static_cast<int>(GetLastError());
  if (const int error = CheckRegularFile(handle)) {
    CloseHandle(handle);
    return error;
  }
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), crt_flags);
  if (fd < 0) {
    CloseHandle(handle);
    return ERROR_TOO_MANY_OPEN_FILES;
  }
  file = _fdopen(fd, mode);
  if (file == nullptr) {
    _close(fd);  // also closes the handle
    return ERROR_TOO_MANY_OPEN_FILES;
  }
  return 0;
}

void DropTrailingBlanks(std::string& text) {
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ')) {
    text.pop_back();
  }
}

}  // namespace

int OpenRegularFileForReading(const std::string& path_utf8, std::FILE*& file) {
  return OpenChecked(path_utf8, GENERIC_READ, OPEN_EXISTING, 0, _O_RDONLY | _O_BINARY, "rb", file);
}

// Windows has no owner rule for this: the folder's access control decides who may write.
int OpenLogFileForAppending(const std::string& path_utf8, std::FILE*& file) {
  return OpenChecked(path_utf8, GENERIC_WRITE, OPEN_ALWAYS, FILE_FLAG_OPEN_REPARSE_POINT,
                     _O_WRONLY | _O_APPEND | _O_BINARY, "ab", file);
}

std::int64_t RegularFileSize(const std::string& path_utf8) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(WideFromUtf8(path_utf8).c_str(), GetFileExInfoStandard, &data) ||
      (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))) {
    return -1;
  }
  return static_cast<std::int64_t>((std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow);
}

int CutFileBack(const std::string& path_utf8, std::int64_t size) {
  const std::wstring path = WideFromUtf8(path_utf8);
  if (size < 0) return DeleteFileW(path.c_str()) ? 0 : static_cast<int>(GetLastError());
  const HANDLE handle =
      CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING,
                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                  nullptr);
  if (handle == INVALID_HANDLE_VALUE) return static_cast<int>(GetLastError());
  int error = CheckRegularFile(handle);
  LARGE_INTEGER end{};
  end.QuadPart = size;
  if (error == 0 && !(SetFilePointerEx(handle, end, nullptr, FILE_BEGIN) && SetEndOfFile(handle))) {
    error = static_cast<int>(GetLastError());
  }
  CloseHandle(handle);
  return error;
}

bool IsSameFile(std::FILE* a, std::FILE* b) {
  if (!a || !b) return false;
  BY_HANDLE_FILE_INFORMATION ia{};
  BY_HANDLE_FILE_INFORMATION ib{};
  const auto handle = [](std::FILE* f) { return reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(f))); };
  if (!GetFileInformationByHandle(handle(a), &ia) || !GetFileInformationByHandle(handle(b), &ib)) {
    return false;
  }
  return ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber &&
         ia.nFileIndexHigh == ib.nFileIndexHigh && ia.nFileIndexLow == ib.nFileIndexLow;
}

bool IsFileRemoved(std::FILE* file) {
  FILE_STANDARD_INFO info{};
  return file &&
         GetFileInformationByHandleEx(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file))),
                                      FileStandardInfo, &info, sizeof info) &&
         (info.DeletePending || info.NumberOfLinks == 0);
}

bool IsNoSuchFileError(int error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// The C runtime keeps the system's code of a failed call in _doserrno; errno holds its own
// numbering, which the system's texts do not know. A full disk it reports by errno alone.
void ClearFileError() {
  errno = 0;
  _doserrno = 0;
}

int LastFileError() {
  if (_doserrno != 0) return static_cast<int>(_doserrno);
  return errno == ENOSPC ? ERROR_DISK_FULL : ERROR_IO_DEVICE;
}

std::string SystemErrorText(int error) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(error), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  if (length == 0) return "error " + std::to_string(error);
  std::string reason = Utf8FromWide(std::wstring_view(text, length));
  LocalFree(text);
  DropTrailingBlanks(reason);
  return reason;
}

}  // namespace vor
