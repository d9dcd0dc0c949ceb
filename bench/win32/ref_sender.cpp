// win_ref_sender COMn STEP_MS SECONDS: the plainest Windows sender, as the tool's original design
// does it: a periodic multimedia timer (timeSetEvent, resolution 10 ms, timeBeginPeriod with the
// period) whose callback writes 6 bytes to a non-overlapped port handle.
#include <windows.h>
#include <mmsystem.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

HANDLE g_port = INVALID_HANDLE_VALUE;
unsigned char g_command[6] = {0x01, 0x02, 0x03, 0x04, 0x8A, 0x2B};

void CALLBACK Tick(UINT, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR) {
  DWORD put = 0;
  WriteFile(g_port, g_command, sizeof g_command, &put, nullptr);
  ++g_command[0];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: win_ref_sender COMn STEP_MS SECONDS\n");
    return 2;
  }
  const std::string path = std::string("\\\\.\\") + argv[1];
  g_port = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
  if (g_port == INVALID_HANDLE_VALUE) {
    std::fprintf(stderr, "%s: error %lu\n", path.c_str(), GetLastError());
    return 1;
  }
  DCB dcb{};
  dcb.DCBlength = sizeof dcb;
  GetCommState(g_port, &dcb);
  dcb.BaudRate = 115200;
  dcb.ByteSize = 8;
  dcb.Parity = NOPARITY;
  dcb.StopBits = ONESTOPBIT;
  dcb.fBinary = TRUE;
  SetCommState(g_port, &dcb);
  COMMTIMEOUTS timeouts{10, 12, 144, 12, 144};
  SetCommTimeouts(g_port, &timeouts);
  const UINT step = static_cast<UINT>(std::atoi(argv[2]));
  timeBeginPeriod(step);
  const MMRESULT timer = timeSetEvent(step, 10, Tick, 0, TIME_PERIODIC | TIME_CALLBACK_FUNCTION);
  if (timer == 0) {
    std::fprintf(stderr, "timeSetEvent failed\n");
    return 1;
  }
  Sleep(static_cast<DWORD>(std::atoi(argv[3])) * 1000);
  timeKillEvent(timer);
  timeEndPeriod(step);
  CloseHandle(g_port);
  return 0;
}
