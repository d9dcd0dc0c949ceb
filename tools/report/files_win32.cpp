/*
 * Opens, checks and writes the report's files through the Win32 API, with names turned from UTF-8
 * to UTF-16 and system errors turned into UTF-8 text. An input keeps one handle together with the
 * volume serial number and file index seen at Open, by which later checks tell whether a name
 * still leads to the same file. Reads end at the size seen at Open. An output is built under a
 * temporary name and moved over its target by Commit; the destructor deletes it if that did not
 * happen.
 */
#include <windows.h>
#include <shellapi.h>

#include <fcntl.h>
#include <io.h>

#include <atomic>
#include <cstdio>
#include <cwchar>

#include "files.h"

namespace vor::report {
namespace {

std::wstring Wide(const std::string& utf8) {
  // The first call only measures and the second converts. The size is passed explicitly, so no
  // terminator is counted, and an empty string gives n = 0 and an empty result.
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
  return out;
}

std::string Utf8(const wchar_t* text, int size) {
  // A size of -1 means text up to its terminator; the terminator is then counted and ends up in
  // the result, so such a caller has to strip it, as SystemText does.
  const int n = WideCharToMultiByte(CP_UTF8, 0, text, size, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, size, out.data(), n, nullptr, nullptr);
  return out;
}

std::string SystemText(DWORD error) {
  wchar_t* text = nullptr;
  // The system allocates the text, hence the LocalFree below. Inserts are ignored because there
  // are no arguments to fill them. If the system has no text for the code, the pointer stays null
  // and only the number is shown.
  FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                 nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string out = text ? Utf8(text, -1) : std::string();
  LocalFree(text);
  while (!out.empty() && (out.back() == '\0' || out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out + " (Error code: " + std::to_string(error) + ")";
}

}  // namespace

struct InputFile::Handle {
  HANDLE file = INVALID_HANDLE_VALUE;
  std::wstring path;
  // The file's identity as it was at Open, kept for SameFileAs and ChangedWhileRead.
  BY_HANDLE_FILE_INFORMATION info{};
};

InputFile::InputFile(std::unique_ptr<Handle> handle, std::uint64_t size)
    : handle_(std::move(handle)), size_(size) {}

InputFile::~InputFile() { CloseHandle(handle_->file); }

std::unique_ptr<InputFile> InputFile::Open(const std::string& path, std::string& reason) {
  const std::wstring wide = Wide(path);
  // A folder is told apart first, because CreateFileW called as below would refuse it with a mere
  // access error. A missing name passes this test and gets its reason from CreateFileW.
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    reason = "フォルダです";
    return nullptr;
  }
  // The program writes the logs while they are read: both may share them.
  HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    reason = SystemText(GetLastError());
    return nullptr;
  }
  auto handle = std::make_unique<Handle>();
  handle->file = file;
  handle->path = wide;
  LARGE_INTEGER size{};
  // CreateFileW also opens devices and pipes, so the handle itself must say that it is a disk file
  // before its size and identity mean anything.
  if (GetFileType(file) != FILE_TYPE_DISK || !GetFileSizeEx(file, &size) ||
      !GetFileInformationByHandle(file, &handle->info)) {
    reason = "通常のファイルではありません";
    return nullptr;
  }
  return std::unique_ptr<InputFile>(new InputFile(std::move(handle), static_cast<std::uint64_t>(size.QuadPart)));
}

std::size_t InputFile::Read(char* out, std::size_t n) {
  if (read_ >= size_) return 0;
  if (n > size_ - read_) n = static_cast<std::size_t>(size_ - read_);
  // ReadFile takes a 32-bit count. A larger request is cut to 1 GiB, so a caller must go by the
  // returned count and ask again for the rest.
  if (n > (1u << 30)) n = 1u << 30;
  DWORD got = 0;
  if (!ReadFile(handle_->file, out, static_cast<DWORD>(n), &got, nullptr)) {
    error_ = SystemText(GetLastError());
    // Ends the input here: later calls return 0 at the first test and the error stays in place.
    size_ = read_;
    return 0;
  }
  // Success with no bytes is end of file, reached before the size seen at Open.
  if (got == 0) {
    error_ = kShrankText;
    size_ = read_;
    return 0;
  }
  read_ += got;
  return got;
}

std::optional<std::string> InputFile::ChangedWhileRead() const {
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(handle_->file, &size) || static_cast<std::uint64_t>(size.QuadPart) < read_) {
    return kShrankText;
  }
  // Opened by name again to see where the name leads now. An access of 0 asks for the file's
  // attributes only, so it does not clash with how others share the file.
  HANDLE named = CreateFileW(handle_->path.c_str(), 0,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  BY_HANDLE_FILE_INFORMATION info{};
  const bool same = named != INVALID_HANDLE_VALUE && GetFileInformationByHandle(named, &info) &&
                    info.dwVolumeSerialNumber == handle_->info.dwVolumeSerialNumber &&
                    info.nFileIndexHigh == handle_->info.nFileIndexHigh &&
                    info.nFileIndexLow == handle_->info.nFileIndexLow;
  if (named != INVALID_HANDLE_VALUE) CloseHandle(named);
  if (!same) return kReplacedText;
  return std::nullopt;
}

bool InputFile::SameFileAs(const InputFile& other) const {
  // The index is unique only within its volume, so the serial number has to match as well as both
  // halves of the index.
  return handle_->info.dwVolumeSerialNumber == other.handle_->info.dwVolumeSerialNumber &&
         handle_->info.nFileIndexHigh == other.handle_->info.nFileIndexHigh &&
         handle_->info.nFileIndexLow == other.handle_->info.nFileIndexLow;
}

bool InputFile::StillWritten() const {
  LARGE_INTEGER size{};
  if (GetFileSizeEx(handle_->file, &size) && static_cast<std::uint64_t>(size.QuadPart) > size_) return true;
  // Refusing others the right to write fails while a process holds it open for writing.
  HANDLE probe = CreateFileW(handle_->path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  // The handle held by this object only reads, which the probe's sharing allows, so it does not
  // make the probe fail.
  if (probe != INVALID_HANDLE_VALUE) {
    CloseHandle(probe);
    return false;
  }
  // Other failures, such as a name that is gone, do not count as being written.
  return GetLastError() == ERROR_SHARING_VIOLATION;
}

// Not the C runtime's tmpfile: it makes its file in the drive's root, which a user seldom may write.
std::FILE* OpenTemporaryFile() {
  wchar_t folder[MAX_PATH + 1];
  const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
  // On success the length excludes the terminator; if the buffer is too small it is the size
  // needed, which is above MAX_PATH and refused here.
  if (length == 0 || length > MAX_PATH) return nullptr;
  // Shared by all calls, so several temporary files of one process get different names.
  static std::atomic<unsigned> serial{0};
  // A name left by an earlier process of the same id is passed over.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::wstring path = folder + (L"vororuder-report-" + std::to_wstring(GetCurrentProcessId()) +
                                        L"-" + std::to_wstring(serial++) + L".tmp");
    // CREATE_NEW fails on an existing name instead of reusing it, and the system removes the file
    // when its last handle closes, even if the process ends early.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      // Only a taken name is worth another try; any other error would most likely repeat.
      if (GetLastError() == ERROR_FILE_EXISTS) continue;
      return nullptr;
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDWR | _O_BINARY);
    if (fd < 0) {
      // Until _open_osfhandle succeeds the handle is closed directly. From then on the descriptor
      // owns it, and after _fdopen the stream does, so each failure closes just the current owner.
      CloseHandle(file);
      return nullptr;
    }
    std::FILE* stream = _fdopen(fd, "w+b");
    if (stream == nullptr) _close(fd);
    return stream;
  }
  return nullptr;
}

void MakeStandardOutputBinary() { _setmode(_fileno(stdout), _O_BINARY); }

bool IsRegularFile(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(Wide(path).c_str());
  // Anything that exists and is not a folder passes; InputFile::Open makes the stricter check.
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool OutputFile::Open(const std::string& path, std::string& reason) {
  path_ = path;
  temporary_ = path + ".part" + std::to_string(GetCurrentProcessId());
  // The x makes the open fail if the temporary name already exists, rather than overwrite it.
  stream_ = _wfopen(Wide(temporary_).c_str(), L"wbx");
  if (stream_ == nullptr) {
    reason = SystemText(GetLastError());
    temporary_.clear();
    return false;
  }
  return true;
}

bool OutputFile::Commit(std::string& reason) {
  const bool written = std::ferror(stream_) == 0;
  // Closed before the move, since Windows will not rename a file while this stream holds it open.
  const bool closed = std::fclose(stream_) == 0;
  stream_ = nullptr;
  if (!written || !closed ||
      !MoveFileExW(Wide(temporary_).c_str(), Wide(path_).c_str(), MOVEFILE_REPLACE_EXISTING)) {
    reason = SystemText(GetLastError());
    return false;
  }
  temporary_.clear();
  return true;
}

OutputFile::~OutputFile() {
  if (stream_) std::fclose(stream_);
  if (!temporary_.empty()) DeleteFileW(Wide(temporary_).c_str());
}

std::vector<std::string> Arguments(int, char**) {
  int n = 0;
  // The arguments are taken from the UTF-16 command line, because argv is in the ANSI code page
  // and may have lost characters. Index 0 is the program's name.
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &n);
  std::vector<std::string> out;
  for (int i = 1; i < n; ++i) out.push_back(Utf8(wide[i], static_cast<int>(std::wcslen(wide[i]))));
  LocalFree(wide);
  return out;
}

std::string HeaderText(std::string_view bytes) {
  if (IsValidUtf8(bytes)) return std::string(bytes);
  // MB_ERR_INVALID_CHARS makes malformed input return 0 instead of a guess, which leads to the '?'
  // fallback below.
  const int n = MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  if (n > 0) {
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()), wide.data(), n);
    return Utf8(wide.data(), n);
  }
  std::string out;
  for (const char c : bytes) out.push_back(static_cast<unsigned char>(c) < 0x80 ? c : '?');
  return out;
}

}  // namespace vor::report
