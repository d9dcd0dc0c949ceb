#pragma once
// How a test program under Wine plays a serial device through serial_relay, a Linux program
// that holds the master of a pseudo-terminal whose slave the Wine prefix sees as a COM port.
//
// One TCP connection on 127.0.0.1 per device. The relay makes the pseudo-terminal and the link
// dosdevices/comN, then sends the port name as a line ("COM12\n"). After that the test sends
// requests, each answered before the next is read:
//   'W' u32 n, n bytes     the device sends the bytes            answer: u8 1 when all went out
//   'R' u32 n, u32 ms      the device reads until n bytes came   answer: u32 count, the bytes
//                          or ms milliseconds passed
//   'C'                    the device vanishes (master closed)   answer: u8 1
// Integers are little-endian. Closing the connection also makes the device vanish and removes
// the link.
#include <cstdint>

namespace vor::test::relay {

constexpr char kWrite = 'W';
constexpr char kRead = 'R';
constexpr char kClose = 'C';

// Environment variable that gives the test programs the relay's TCP port.
constexpr const char* kPortVariable = "VOR_SERIAL_RELAY_PORT";

// COM ports the relay hands out; lower ones are the prefix's own.
constexpr int kFirstCom = 10;
constexpr int kLastCom = 250;

}  // namespace vor::test::relay
