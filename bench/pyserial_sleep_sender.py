#!/usr/bin/env python3
"""The periodic sender most people write first: pyserial, a write, then time.sleep(period).

Usage: pyserial_sleep_sender.py PORT PERIOD_MS DURATION_S
"""
import sys
import time

import serial


def main():
    port, period_ms, duration_s = sys.argv[1], float(sys.argv[2]), float(sys.argv[3])
    command = bytes([0x12, 0x34, 0x56, 0x78])
    sent = 0
    with serial.Serial(port, 9600) as line:
        end = time.monotonic() + duration_s
        while time.monotonic() < end:
            time.sleep(period_ms / 1000)
            line.write(command)
            sent += 1
    print(f"pyserial_sleep_sender: {sent} commands")


if __name__ == "__main__":
    main()
