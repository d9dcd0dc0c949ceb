#pragma once
// Opening files by UTF-8 path, safely and the same way on every OS. One backend per OS.
#include <cstdint>
#include <cstdio>
#include <string>

namespace vor {

// Joins the log folder and a log name.
extern const char16_t kPathSeparator;

// Failures of our own, beside the system's error codes (which are positive).
constexpr int kErrorNotRegularFile = -1;  // a folder, FIFO, device or symbolic link
constexpr int kErrorNotOwned = -2;        // a regular file of another user
constexpr int kErrorTooLarge = -3;        // larger than the caller takes
constexpr int kErrorRemoved = -4;         // an open file that no name leads to any more
constexpr int kErrorNoMemory = -5;        // too large for the memory left

// Opens an existing regular file for reading (binary) without ever blocking on a FIFO or a
// device. Returns 0 or an error code; file is null on error.
int OpenRegularFileForReading(const std::string& path_utf8, std::FILE*& file);

// Reads a whole regular file of at most max_bytes. Returns 0 or an error code.
int ReadRegularFile(const std::string& path_utf8, std::size_t max_bytes, std::string& contents);
// True for the codes that say there is no file by that name (nor, perhaps, its folder).
bool IsNoSuchFileError(int error);

// Opens a log for appending (binary), creating it if missing. Never follows a symbolic link
// (on Windows: a reparse point), never blocks, and takes only a regular file, on POSIX systems
// only one that this user owns. Returns 0 or an error code.
int OpenLogFileForAppending(const std::string& path_utf8, std::FILE*& file);

// The size of the regular file that a path names, not through a symbolic link (on Windows: a
// reparse point); -1 when there is none.
std::int64_t RegularFileSize(const std::string& path_utf8);
// Gives a file back the size it had, so that what was appended since is gone; a size of -1
// (there was none) removes it. Returns 0 or an error code.
int CutFileBack(const std::string& path_utf8, std::int64_t size);

// True when two open files are the same file (also through different names).
bool IsSameFile(std::FILE* a, std::FILE* b);

// True when an open file has been removed (its folder or its name deleted): what is written
// to it is lost.
bool IsFileRemoved(std::FILE* file);

// Around a C stdio call whose failure is to be reported: ClearFileError before the call, and
// once it has failed, LastFileError is the system's error code for it, as FileErrorText takes.
void ClearFileError();
int LastFileError();

// The system's reason for an error code, or ours for the codes above.
std::string FileErrorText(int error);
// The system's reason for one of its error codes.
std::string SystemErrorText(int error);

}  // namespace vor
