#include "command_line_checks.h"

#include <windows.h>

#include "driver_support.h"

namespace drv {
namespace {

// The static text of a message box.
constexpr int kMessageBoxText = 0xFFFF;

struct Outcome {
  std::wstring text;  // what the box said; empty when no box came
  DWORD status = 99;
};

// Starts the program with these arguments, reads the box it shows, presses OK, and waits for it
// to end.
Outcome Run(const std::wstring& work_dir, const std::wstring& arguments) {
  Outcome outcome;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  std::wstring command = L"\"" + work_dir + L"\\vororuder.exe\" " + arguments;
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      work_dir.c_str(), &startup, &process)) {
    return outcome;
  }
  HWND box = nullptr;
  WaitFor([&] { return (box = FindDialog(process.dwProcessId, nullptr, L"vororuder")) != nullptr; });
  if (box != nullptr) {
    outcome.text = ItemText(box, kMessageBoxText);
    PostMessageW(box, WM_COMMAND, IDOK, 0);
  }
  if (WaitForSingleObject(process.hProcess, 10000) == WAIT_OBJECT_0) {
    GetExitCodeProcess(process.hProcess, &outcome.status);
  } else {
    TerminateProcess(process.hProcess, 99);
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return outcome;
}

}  // namespace

void CheckCommandLine(const std::wstring& work_dir) {
  struct Case {
    const wchar_t* arguments;
    DWORD status;
    const wchar_t* text_begins;  // what the box's text begins with
    const wchar_t* text_holds;   // and holds somewhere
  };
  const Case cases[] = {
      {L"--version", 0, L"Vororuder " VOR_TEST_PROJECT_VERSION, L""},
      {L"--help", 0, L"", L"--settings"},
      {L"--bogus", 2, L"", L"--help"},
      {L"--settings", 2, L"", L"--settings"},
      {L"--settings no-such.ini", 2, L"", L"no-such.ini"},
  };
  for (const Case& c : cases) {
    const Outcome got = Run(work_dir, c.arguments);
    const std::string what = "vororuder.exe " + Utf8(c.arguments);
    Check(got.text.starts_with(c.text_begins) && got.text.find(c.text_holds) != std::wstring::npos,
          what + " tells it in a box: " + Utf8(got.text.substr(0, got.text.find(L'\n'))));
    Check(got.status == c.status, what + " ends with status " + std::to_string(c.status));
  }
}

}  // namespace drv
