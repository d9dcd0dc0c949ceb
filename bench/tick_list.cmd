# Commands of the tick measurement: every line has 4 bytes, 6 on the line with the CRC, so the
# device can tell commands apart even when it reads several at once.
01,02,03,04
11,12,13,14
21,22,23,24
31,32,33,34
