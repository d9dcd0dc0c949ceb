#pragma once
// What tests expect where the OSes differ: the system error codes (errno values on POSIX
// systems, GetLastError values on Windows), device names, the narrow form of log texts.
#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#endif

namespace vor::test {

#ifdef _WIN32
constexpr int kErrorNoSuchFile = ERROR_FILE_NOT_FOUND;
constexpr int kErrorNoSuchFolder = ERROR_PATH_NOT_FOUND;
constexpr int kErrorPortHeld = ERROR_ACCESS_DENIED;
constexpr int kErrorClosedPort = ERROR_INVALID_HANDLE;
constexpr int kErrorWriteTimedOut = ERROR_TIMEOUT;
constexpr int kErrorWritesAborted = ERROR_OPERATION_ABORTED;
// A write to a port whose device has gone: what Wine gives for a hung-up terminal (a real
// driver may give another code).
constexpr int kErrorDeviceGone = ERROR_NOT_READY;
// What a timer that cannot get its thread or its timer object gives.
constexpr int kErrorNoResources = ERROR_NOT_ENOUGH_MEMORY;
// A port that cannot be found.
constexpr const char16_t* kMissingPortName = u"COM251";
// "時刻" in a log's header: code page 932, which the Windows test run gives the program.
constexpr const char* kJikokuLogBytes = "\x8E\x9E\x8D\x8F";
// A copy of the settings probe with several dots in its name.
constexpr const char* kProbeProgramName = "a.b.exe";
// Windows keeps the settings beside the program only.
constexpr bool kHasUserSettingsFile = false;
#else
constexpr int kErrorNoSuchFile = ENOENT;
constexpr int kErrorNoSuchFolder = ENOENT;
constexpr int kErrorPortHeld = EBUSY;
constexpr int kErrorClosedPort = EBADF;
constexpr int kErrorWriteTimedOut = ETIMEDOUT;
constexpr int kErrorWritesAborted = ECANCELED;
constexpr int kErrorDeviceGone = EIO;
constexpr int kErrorNoResources = EAGAIN;
constexpr const char16_t* kMissingPortName = u"/dev/vororuder-no-such-port";
constexpr const char* kJikokuLogBytes = "\xE6\x99\x82\xE5\x88\xBB";
constexpr const char* kProbeProgramName = "a.b.probe";
constexpr bool kHasUserSettingsFile = true;
#endif

// True when the program runs under Wine, which does not do everything Windows does (it lets a
// second program open a port that one holds, for one).
bool RunsUnderWine();

}  // namespace vor::test
