// The mapping of the line settings onto termios2, case by case.
#include <gtest/gtest.h>

#include "platform/posix/serial_line_termios.h"

namespace vor {
namespace {

// A port as a driver might report it: cooked, with flow control and special characters set.
struct termios2 CookedPort() {
  struct termios2 t {};
  t.c_iflag = ICRNL | IXON | IXOFF | IXANY | BRKINT | ISTRIP;
  t.c_oflag = OPOST | ONLCR;
  // CREAD and CLOCAL are left out, so that a test can see them being switched on.
  t.c_cflag = B38400 | CS7 | PARENB | HUPCL | CRTSCTS;
  t.c_lflag = ICANON | ECHO | ECHOE | ISIG | IEXTEN;
  t.c_cc[VINTR] = 3;
  t.c_cc[VSTART] = 17;
  // Neither value is what raw mode needs (1 and 0), so a test notices when they are not replaced.
  t.c_cc[VMIN] = 5;
  t.c_cc[VTIME] = 7;
  t.c_ispeed = t.c_ospeed = 38400;
  return t;
}

// Fields not named here keep their defaults. The tests count on fBinary being true and fNull false
// unless they change them.
LineSettings Settings(std::uint32_t baud, std::uint8_t size, std::uint8_t parity,
                      std::uint8_t stop, bool check) {
  LineSettings s;
  s.BaudRate = baud;
  s.ByteSize = size;
  s.Parity = parity;
  s.StopBits = stop;
  s.fParity = check;
  return s;
}

TEST(SerialLineTermios, DataBitsMapToCharacterSize) {
  // Indexed by size - 5, so the order must follow the data bits.
  const tcflag_t expected[] = {CS5, CS6, CS7, CS8};
  for (std::uint8_t size = 5; size <= 8; ++size) {
    struct termios2 t = CookedPort();
    ASSERT_TRUE(ApplyLineSettings(Settings(9600, size, 0, 0, false), t));
    EXPECT_EQ(t.c_cflag & CSIZE, expected[size - 5]) << int{size};
    EXPECT_EQ(DecodeLineSettings(t).ByteSize, size);
  }
}

TEST(SerialLineTermios, ParityCodesMapToFlags) {
  // Indexed by the parity code: none, odd, even, mark, space. With CMSPAR the parity bit is fixed,
  // and PARODD then chooses mark (1) over space (0).
  const tcflag_t expected[] = {0, PARENB | PARODD, PARENB, PARENB | CMSPAR | PARODD,
                               PARENB | CMSPAR};
  for (std::uint8_t parity = 0; parity <= 4; ++parity) {
    struct termios2 t = CookedPort();
    ASSERT_TRUE(ApplyLineSettings(Settings(9600, 8, parity, 0, false), t));
    EXPECT_EQ(t.c_cflag & (PARENB | PARODD | CMSPAR), expected[parity]) << int{parity};
    EXPECT_EQ(DecodeLineSettings(t).Parity, parity);
  }
}

TEST(SerialLineTermios, ParityFlagsWithoutEnableMeanNone) {
  struct termios2 t = CookedPort();
  // The two flags say which parity, PARENB whether there is one, so decoding must look at PARENB
  // first.
  t.c_cflag = (t.c_cflag & ~PARENB) | PARODD | CMSPAR;
  EXPECT_EQ(DecodeLineSettings(t).Parity, 0);
}

// The line has one flag for more than one stop bit; what it means depends on the data bits.
TEST(SerialLineTermios, StopBitsFollowTheUart) {
  struct Case {
    std::uint8_t size, stop;
    bool cstopb;
    std::uint8_t reads_back;
  };
  // Codes 0, 1 and 2 ask for 1, 1.5 and 2 stop bits. With 8 data bits the flag means 2, so a
  // request for 1.5 reads back as code 2; with 5 it means 1.5, so a request for 2 reads back as
  // code 1.
  const Case cases[] = {{8, 0, false, 0}, {8, 1, true, 2}, {8, 2, true, 2},
                        {5, 0, false, 0}, {5, 1, true, 1}, {5, 2, true, 1}};
  for (const Case& c : cases) {
    struct termios2 t = CookedPort();
    ASSERT_TRUE(ApplyLineSettings(Settings(9600, c.size, 0, c.stop, false), t));
    EXPECT_EQ((t.c_cflag & CSTOPB) != 0, c.cstopb) << int{c.size} << "/" << int{c.stop};
    EXPECT_EQ(DecodeLineSettings(t).StopBits, c.reads_back) << int{c.size} << "/" << int{c.stop};
  }
}

TEST(SerialLineTermios, StandardRatesUseTheirConstantAndOthersBother) {
  struct Case {
    std::uint32_t baud;
    tcflag_t flag;
  };
  // 9601 and 4000001 lie one above a standard rate and must not be rounded to it. 1 lies below the
  // lowest constant and 250000 between two.
  const Case cases[] = {{50, B50},         {134, B134},         {9600, B9600},
                        {115200, B115200}, {4000000, B4000000}, {250000, BOTHER},
                        {1, BOTHER},       {4000001, BOTHER},   {9601, BOTHER}};
  for (const Case& c : cases) {
    struct termios2 t = CookedPort();
    ASSERT_TRUE(ApplyLineSettings(Settings(c.baud, 8, 0, 0, false), t));
    EXPECT_EQ(t.c_cflag & CBAUD, c.flag) << c.baud;
    EXPECT_EQ((t.c_cflag >> IBSHIFT) & CBAUD, 0u) << c.baud << ": input speed follows output";
    // The plain number is set even where a constant exists, so decoding gives the exact rate in
    // both cases.
    EXPECT_EQ(t.c_ospeed, c.baud);
    EXPECT_EQ(DecodeLineSettings(t).BaudRate, c.baud);
  }
}

TEST(SerialLineTermios, ParityCheckingIsInpckWithoutMarkers) {
  struct termios2 t = CookedPort();
  // Set beforehand to show that it gets cleared. With it the driver would put marker bytes before
  // a bad one, and the reader would take them for data.
  t.c_iflag |= PARMRK;
  ASSERT_TRUE(ApplyLineSettings(Settings(9600, 8, 2, 0, true), t));
  EXPECT_NE(t.c_iflag & INPCK, 0u);
  EXPECT_EQ(t.c_iflag & PARMRK, 0u);
  EXPECT_TRUE(DecodeLineSettings(t).fParity);
  // Applied to the same port again, so switching off has to clear the flag that the first call
  // set.
  ASSERT_TRUE(ApplyLineSettings(Settings(9600, 8, 2, 0, false), t));
  EXPECT_EQ(t.c_iflag & INPCK, 0u);
  EXPECT_FALSE(DecodeLineSettings(t).fParity);
}

TEST(SerialLineTermios, BinaryIsRawAndKeepsEverythingElse) {
  const struct termios2 before = CookedPort();
  struct termios2 t = before;
  // Checked first, so that the true further down is known to come from the applied settings.
  EXPECT_FALSE(DecodeLineSettings(t).fBinary);
  ASSERT_TRUE(ApplyLineSettings(Settings(9600, 8, 0, 0, false), t));
  EXPECT_EQ(t.c_iflag & (ICRNL | BRKINT | ISTRIP), 0u);
  EXPECT_EQ(t.c_oflag & OPOST, 0u);
  EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ECHOE | ISIG | IEXTEN), 0u);
  // Without ICANON these two steer reading: a read waits for at least one byte, with no timer.
  EXPECT_EQ(t.c_cc[VMIN], 1);
  EXPECT_EQ(t.c_cc[VTIME], 0);
  EXPECT_TRUE(DecodeLineSettings(t).fBinary);
  EXPECT_FALSE(DecodeLineSettings(t).fNull);
  // Software flow control is off, the receiver on, the modem lines ignored.
  EXPECT_EQ(t.c_iflag & (IXON | IXOFF | IXANY), 0u);
  EXPECT_EQ(t.c_cflag & (CREAD | CLOCAL), tcflag_t{CREAD | CLOCAL});
  // Hardware flow control, the other control flags and the special characters stay.
  EXPECT_EQ(t.c_cflag & (CRTSCTS | HUPCL), tcflag_t{CRTSCTS | HUPCL});
  // ONLCR has no effect while OPOST is off, but the port's owner gets it back unchanged.
  EXPECT_EQ(t.c_oflag & ONLCR, tcflag_t{ONLCR});
  EXPECT_EQ(t.c_cc[VINTR], before.c_cc[VINTR]);
  EXPECT_EQ(t.c_cc[VSTART], before.c_cc[VSTART]);
}

TEST(SerialLineTermios, TranslatedModeLeavesTranslationAlone) {
  const struct termios2 before = CookedPort();
  struct termios2 t = before;
  LineSettings s = Settings(9600, 8, 0, 0, false);
  s.fBinary = false;
  ASSERT_TRUE(ApplyLineSettings(s, t));
  // INPCK is left out of the comparison because parity checking has its own setting, separate from
  // translation.
  EXPECT_EQ(t.c_iflag & ~INPCK, before.c_iflag);
  EXPECT_EQ(t.c_oflag, before.c_oflag);
  EXPECT_EQ(t.c_lflag, before.c_lflag);
  // The port had neither flag, and only binary mode switches them on.
  EXPECT_EQ(t.c_cflag & (CREAD | CLOCAL), 0u);
}

// Each of these alone keeps the line from passing every byte value unchanged.
TEST(SerialLineTermios, RawNeedsEveryRawFlag) {
  struct termios2 raw = CookedPort();
  ASSERT_TRUE(ApplyLineSettings(Settings(9600, 8, 0, 0, false), raw));
  // Each row names a field, a flag in it and the state that spoils raw mode: the input flags by
  // being set, CREAD and CLOCAL by being clear.
  const struct {
    tcflag_t termios2::*field;
    tcflag_t flag;
    bool set;
  } spoilers[] = {{&termios2::c_iflag, IXON, true},  {&termios2::c_iflag, IXOFF, true},
                  {&termios2::c_iflag, IXANY, true}, {&termios2::c_iflag, ICRNL, true},
                  {&termios2::c_cflag, CREAD, false}, {&termios2::c_cflag, CLOCAL, false}};
  for (const auto& s : spoilers) {
    // A fresh copy each time, so a single flag is wrong and no other can cause the result.
    struct termios2 t = raw;
    if (s.set) {
      t.*s.field |= s.flag;
    } else {
      t.*s.field &= ~s.flag;
    }
    EXPECT_FALSE(DecodeLineSettings(t).fBinary) << std::oct << s.flag;
  }
}

TEST(SerialLineTermios, RejectedValueKeepsThatSettingAndTakesTheRest) {
  LineSettings nul_dropping = Settings(19200, 7, 2, 2, true);
  nul_dropping.fNull = true;
  // Each entry has one bad value: a size on either side of 5 to 8, parity and stop codes one past
  // their last, a rate of 0, and dropping of zero bytes.
  const LineSettings rejected[] = {
      Settings(19200, 4, 2, 2, true), Settings(19200, 9, 2, 2, true),
      Settings(19200, 7, 5, 2, true), Settings(19200, 7, 2, 3, true),
      Settings(0, 7, 2, 2, true),     nul_dropping,
  };
  // What a refused setting must keep: 38400 baud, 7 data bits, even parity, one stop bit. With a
  // rate of 0 the port stays at 38400 but still takes the two stop bits.
  const LineSettings cooked = DecodeLineSettings(CookedPort());
  for (const LineSettings& s : rejected) {
    struct termios2 t = CookedPort();
    EXPECT_FALSE(ApplyLineSettings(s, t))
        << s.BaudRate << " " << int{s.ByteSize} << int{s.Parity} << int{s.StopBits};
    const LineSettings held = DecodeLineSettings(t);
    const bool valid_size = s.ByteSize >= 5 && s.ByteSize <= 8;
    EXPECT_EQ(held.BaudRate, s.BaudRate != 0 ? s.BaudRate : cooked.BaudRate);
    EXPECT_EQ(held.ByteSize, valid_size ? s.ByteSize : cooked.ByteSize);
    EXPECT_EQ(held.Parity, s.Parity <= 4 ? s.Parity : cooked.Parity);
    // The flag is compared, not the decoded code, as codes 1 and 2 share it. Code 3 is refused and
    // must leave it clear, as it was.
    EXPECT_EQ((t.c_cflag & CSTOPB) != 0, s.StopBits <= 2 ? s.StopBits != 0 : cooked.StopBits != 0);
    EXPECT_TRUE(held.fParity);
    // The line is raw whatever was refused.
    EXPECT_TRUE(held.fBinary);
  }
}

}  // namespace
}  // namespace vor
