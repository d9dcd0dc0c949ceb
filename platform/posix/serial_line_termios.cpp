#include "platform/posix/serial_line_termios.h"

namespace vor {
namespace {

// Software flow control is off too: a command line carries every byte value, 0x11 and 0x13
// included, and a received 0x13 must neither vanish nor stop the sending.
constexpr tcflag_t kRawInputOff =
    BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IUCLC | IXON | IXOFF | IXANY;
// The line is read without modem lines, and a dropped carrier does not hang it up.
constexpr tcflag_t kRawControlOn = CLOCAL | CREAD;
constexpr tcflag_t kRawLocalOff = ICANON | ECHO | ECHOE | ECHOK | ECHONL | ISIG | IEXTEN;

constexpr tcflag_t kSizeFlags[] = {CS5, CS6, CS7, CS8};

struct StandardRate {
  std::uint32_t baud;
  tcflag_t flag;
};

// Rates with a constant of their own are set with it, so that every tool reads them back.
constexpr StandardRate kStandardRates[] = {
    {50, B50},           {75, B75},           {110, B110},         {134, B134},
    {150, B150},         {200, B200},         {300, B300},         {600, B600},
    {1200, B1200},       {1800, B1800},       {2400, B2400},       {4800, B4800},
    {9600, B9600},       {19200, B19200},     {38400, B38400},     {57600, B57600},
    {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000},
    {1500000, B1500000}, {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000},
    {3500000, B3500000}, {4000000, B4000000},
};

tcflag_t SpeedFlag(std::uint32_t baud) {
  for (const StandardRate& rate : kStandardRates) {
    if (rate.baud == baud) return rate.flag;
  }
  return BOTHER;
}

constexpr tcflag_t kParityFlags[] = {
    0,                          // none
    PARENB | PARODD,            // odd
    PARENB,                     // even
    PARENB | CMSPAR | PARODD,   // mark
    PARENB | CMSPAR,            // space
};

}  // namespace

// A value the line cannot take leaves that one setting as the port had it; every other one is
// still applied, so one bad key does not leave the line in a translating mode.
bool ApplyLineSettings(const LineSettings& settings, struct termios2& t) {
  bool all_taken = true;
  // Speed 0 would hang the line up.
  if (settings.BaudRate != 0) {
    // No input speed of its own: the line receives at the speed it sends.
    t.c_cflag &= ~(CBAUD | (CBAUD << IBSHIFT));
    t.c_cflag |= SpeedFlag(settings.BaudRate);
    t.c_ispeed = settings.BaudRate;
    t.c_ospeed = settings.BaudRate;
  } else {
    all_taken = false;
  }
  if (settings.ByteSize >= 5 && settings.ByteSize <= 8) {
    t.c_cflag = (t.c_cflag & ~CSIZE) | kSizeFlags[settings.ByteSize - 5];
  } else {
    all_taken = false;
  }
  if (settings.Parity <= 4) {
    t.c_cflag = (t.c_cflag & ~(PARENB | PARODD | CMSPAR)) | kParityFlags[settings.Parity];
  } else {
    all_taken = false;
  }
  // There is no flag for one and a half stop bits: with CSTOPB a UART sends 1.5 stop bits
  // after 5 data bits and 2 after more, which is what the one-and-a-half code gets elsewhere.
  if (settings.StopBits <= 2) {
    t.c_cflag &= ~CSTOPB;
    if (settings.StopBits != 0) t.c_cflag |= CSTOPB;
  } else {
    all_taken = false;
  }
  // The line discipline cannot drop NUL bytes.
  if (settings.fNull) all_taken = false;

  // Parity errors are checked but no marker bytes are put into the data (PARMRK stays off).
  if (settings.fParity) {
    t.c_iflag |= INPCK;
  } else {
    t.c_iflag &= ~INPCK;
  }

  if (settings.fBinary) {
    t.c_iflag &= ~kRawInputOff;
    t.c_oflag &= ~OPOST;
    t.c_lflag &= ~kRawLocalOff;
    t.c_cflag |= kRawControlOn;
    // Reads are timed by poll(), so every single byte must count as input at once.
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
  }
  return all_taken;
}

LineSettings DecodeLineSettings(const struct termios2& t) {
  LineSettings s;
  s.BaudRate = t.c_ospeed;
  switch (t.c_cflag & CSIZE) {
    case CS5: s.ByteSize = 5; break;
    case CS6: s.ByteSize = 6; break;
    case CS7: s.ByteSize = 7; break;
    default: s.ByteSize = 8; break;
  }
  s.Parity = 0;
  if (t.c_cflag & PARENB) {
    const tcflag_t kind = t.c_cflag & (PARENB | PARODD | CMSPAR);
    for (std::uint8_t code = 1; code < 5; ++code) {
      if (kParityFlags[code] == kind) s.Parity = code;
    }
  }
  if (t.c_cflag & CSTOPB) s.StopBits = s.ByteSize == 5 ? 1 : 2;
  s.fParity = (t.c_iflag & INPCK) != 0;
  s.fBinary = (t.c_iflag & kRawInputOff) == 0 && (t.c_oflag & OPOST) == 0 &&
              (t.c_lflag & kRawLocalOff) == 0 && (t.c_cflag & kRawControlOn) == kRawControlOn;
  s.fNull = false;
  return s;
}

}  // namespace vor
