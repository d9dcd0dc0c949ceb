/*
 * Inspects the windows of another process and keeps the tally of failed checks. Windows are found
 * by walking the window tree or the top-level list and comparing process, class, owner and
 * caption. Control messages that fill a buffer need one in the process that owns the control: the
 * helper allocates a block there, sends its address with the message and copies the result back.
 * The process handle passed in must therefore allow memory operations, reading and writing.
 */
#include "driver_support.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace drv {

namespace {
int failures = 0;

// A block of memory inside another process, for messages that carry pointers.
class RemoteMemory {
 public:
  RemoteMemory(HANDLE process, std::size_t size)
      : process_(process),
        address_(VirtualAllocEx(process, nullptr, size, MEM_COMMIT, PAGE_READWRITE)) {}
  ~RemoteMemory() {
    if (address_ != nullptr) VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
  }
  RemoteMemory(const RemoteMemory&) = delete;
  RemoteMemory& operator=(const RemoteMemory&) = delete;
  // The result is an address in the other process: it may go into a message or a remote copy, but
  // must not be dereferenced here.
  void* At(std::size_t offset) const { return static_cast<char*>(address_) + offset; }
  void Write(std::size_t offset, const void* data, std::size_t size) const {
    WriteProcessMemory(process_, At(offset), data, size, nullptr);
  }
  void Read(std::size_t offset, void* data, std::size_t size) const {
    ReadProcessMemory(process_, At(offset), data, size, nullptr);
  }

 private:
  HANDLE process_;
  void* address_;
};

std::wstring WindowText(HWND hwnd) {
  wchar_t text[4096] = {};
  GetWindowTextW(hwnd, text, 4096);
  return text;
}

}  // namespace

std::wstring ClassName(HWND hwnd) {
  wchar_t name[256] = {};
  GetClassNameW(hwnd, name, 256);
  return name;
}

bool Check(bool ok, const std::string& what) {
  std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
  // Flushed at once, so the line is out even if a later step hangs.
  std::fflush(stdout);
  if (!ok) ++failures;
  return ok;
}

int Failures() { return failures; }

bool WaitFor(const std::function<bool()>& done, int timeout_ms) {
  // Only the sleeps are counted, so a slow `done` stretches the real wait. A timeout of 0 still
  // tries twice, 10 ms apart.
  for (int waited = 0; waited <= timeout_ms; waited += 10) {
    if (done()) return true;
    Sleep(10);
  }
  return done();
}

std::vector<Child> Children(HWND parent) {
  std::vector<Child> children;
  for (HWND c = GetWindow(parent, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
    children.push_back({GetDlgCtrlID(c), ClassName(c), WindowText(c),
                        GetWindowLongW(c, GWL_STYLE), c});
  }
  return children;
}

HWND FindDialog(DWORD pid, HWND owner, const std::wstring& caption) {
  struct Search {
    DWORD pid;
    HWND owner;
    const std::wstring* caption;
    HWND found;
  } search{pid, owner, &caption, nullptr};
  // EnumWindows takes a plain function pointer, so the lambda captures nothing and gets the search
  // through LPARAM. TRUE moves on to the next window; FALSE stops at the first match.
  EnumWindows(
      [](HWND hwnd, LPARAM param) -> BOOL {
        auto& s = *reinterpret_cast<Search*>(param);
        DWORD pid = 0;
        GetWindowThreadProcessId(hwnd, &pid);
        if (pid != s.pid || !IsWindowVisible(hwnd) || ClassName(hwnd) != L"#32770") return TRUE;
        if (s.owner != nullptr && GetWindow(hwnd, GW_OWNER) != s.owner) return TRUE;
        if (!s.caption->empty() && WindowText(hwnd) != *s.caption) return TRUE;
        s.found = hwnd;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::wstring ItemText(HWND dlg, int id) {
  wchar_t text[8192] = {};
  GetDlgItemTextW(dlg, id, text, 8192);
  return text;
}

std::wstring PaneText(HANDLE process, HWND status_bar, int pane) {
  constexpr std::size_t kChars = 1024;
  RemoteMemory remote(process, kChars * sizeof(wchar_t));
  std::vector<wchar_t> text(kChars, L'\0');
  remote.Write(0, text.data(), text.size() * sizeof(wchar_t));
  // The system does not translate pointers in control messages from WM_USER up, so the bar writes
  // to exactly this address in its own process.
  SendMessageW(status_bar, SB_GETTEXTW, pane, reinterpret_cast<LPARAM>(remote.At(0)));
  // One character fewer than the buffer holds: the last stays zero and ends the text.
  remote.Read(0, text.data(), (kChars - 1) * sizeof(wchar_t));
  return text.data();
}

std::vector<int> PaneRightEdges(HANDLE process, HWND status_bar) {
  constexpr int kMostPanes = 16;
  RemoteMemory remote(process, kMostPanes * sizeof(int));
  const int count = static_cast<int>(
      SendMessageW(status_bar, SB_GETPARTS, kMostPanes, reinterpret_cast<LPARAM>(remote.At(0))));
  // The reply is the number of panes, and only that many edges are copied back: two panes make 8
  // bytes.
  std::vector<int> edges(static_cast<std::size_t>(std::max(count, 0)));
  remote.Read(0, edges.data(), edges.size() * sizeof(int));
  return edges;
}

std::vector<std::wstring> ListViewItems(HANDLE process, HWND list) {
  constexpr std::size_t kChars = 512;
  RemoteMemory remote(process, sizeof(LVITEMW) + kChars * sizeof(wchar_t));
  std::vector<std::wstring> items;
  const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = i;
    // The block holds the LVITEMW at offset 0 and the text right behind it. This pointer is
    // followed by the list's process, so it must be a remote address, and both processes must lay
    // out LVITEMW alike.
    item.pszText = static_cast<wchar_t*>(remote.At(sizeof(LVITEMW)));
    item.cchTextMax = kChars;
    remote.Write(0, &item, sizeof item);
    SendMessageW(list, LVM_GETITEMTEXTW, i, reinterpret_cast<LPARAM>(remote.At(0)));
    std::vector<wchar_t> text(kChars, L'\0');
    remote.Read(sizeof(LVITEMW), text.data(), (kChars - 1) * sizeof(wchar_t));
    items.emplace_back(text.data());
  }
  return items;
}

HWND FindDescendant(HWND parent, const std::wstring& cls) {
  for (HWND c = GetWindow(parent, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
    // Depth first: a child is tested before its own descendants, and those before its next
    // sibling.
    if (ClassName(c) == cls) return c;
    if (HWND found = FindDescendant(c, cls)) return found;
  }
  return nullptr;
}

void SaveScreen(const std::wstring& path) {
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  const HDC screen = GetDC(nullptr);
  const HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  // A positive height stores the rows bottom-up, as the bitmap file wants them, so the pixels can
  // be written unchanged.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  const HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  const HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
  // GDI may batch its calls; the copy must be finished before `bits` is read directly.
  GdiFlush();
  // Rows are padded to a multiple of 4 bytes: 1366 pixels take 4098 bytes, rounded up to 4100.
  const DWORD row = static_cast<DWORD>((width * 3 + 3) & ~3);
  const DWORD image = row * static_cast<DWORD>(height);
  BITMAPFILEHEADER file{0x4D42, static_cast<DWORD>(sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) + image), 0, 0,
                        sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)};
  std::ofstream out(std::filesystem::path(path), std::ios::binary);
  out.write(reinterpret_cast<const char*>(&file), sizeof file);
  out.write(reinterpret_cast<const char*>(&info.bmiHeader), sizeof info.bmiHeader);
  out.write(static_cast<const char*>(bits), image);
  // A bitmap must be out of the device context before it is deleted.
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
}

std::string Utf8(const std::wstring& text) {
  // The first call only measures. With the length given explicitly no terminator is counted, so
  // the string gets just the text's bytes.
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(), size,
                      nullptr, nullptr);
  return out;
}

}  // namespace drv
