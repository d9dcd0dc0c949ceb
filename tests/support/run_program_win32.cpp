#include <windows.h>

#include <string>

#include "platform/win32/wide_text.h"
#include "support/run_program.h"

namespace vor::test {

// Started directly, without a shell: its output comes through a pipe, its working directory is
// given to CreateProcessW; standard error goes into the same pipe. The output is text: the C runtime's CR LF line ends become LF.
std::string RunProgramIn(const std::string& working_dir, const std::string& program,
                         const std::vector<std::string>& args) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE read_end = nullptr;
  HANDLE write_end = nullptr;
  if (!CreatePipe(&read_end, &write_end, &inherit, 0)) return "no pipe";
  SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = write_end;
  startup.hStdError = write_end;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  // The arguments of the tests hold neither quotes nor backslashes before a blank.
  std::wstring command = L"\"" + WideFromUtf8(program) + L"\"";
  for (const std::string& arg : args) command += L" \"" + WideFromUtf8(arg) + L"\"";
  const std::wstring folder = WideFromUtf8(working_dir);
  PROCESS_INFORMATION process{};
  const BOOL started = CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                      folder.c_str(), &startup, &process);
  CloseHandle(write_end);
  if (!started) {
    CloseHandle(read_end);
    return "not started, error " + std::to_string(GetLastError());
  }
  std::string out;
  char buffer[512];
  for (DWORD n = 0; ReadFile(read_end, buffer, sizeof buffer, &n, nullptr) && n > 0;) {
    out.append(buffer, n);
  }
  CloseHandle(read_end);
  for (std::size_t at; (at = out.find("\r\n")) != std::string::npos;) out.erase(at, 1);
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 1;
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  return status == 0 ? out : out + "exit status " + std::to_string(status);
}

}  // namespace vor::test
