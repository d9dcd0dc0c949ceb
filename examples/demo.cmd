# A command list for Vororuder: one command per line, its bytes written as hexadecimal numbers
# separated by commas. A line whose very first character is # or ; is a comment and is skipped.
; In Auto mode the program sends one line per tick (Step in the settings file), with Loop it
; starts over after the last line, and with the CRC box ticked it appends the CRC-16, low byte
; first. A line ends at its first empty item, so no comma at the end.
# A line "#>" says what the device should answer; this one, before the first command, holds for
# every command: the bytes of "OK" and a line end. The window loads it as a comment;
# vororuder-report --expect and vororuder-run judge the answers by it.
#> 4F,4B,0D,0A
12,34,56,78,90
01,03,00,00,00,0A
41,42,43,0D,0A
FF,00,7F
