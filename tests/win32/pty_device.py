#!/usr/bin/env python3
"""Plays the serial device for the Wine window test from the Linux side: a pseudo-terminal whose
device end is linked where the Wine prefix looks for a COM port (dosdevices/comN). Every byte the
program sends is appended to the record file; each command (bytes closer than the gap) is
answered with the reply. Runs until SIGTERM or SIGINT.

usage: pty_device.py LINK RECORD REPLY   (REPLY with C escapes, e.g. 'ab c')
"""
import os
import select
import signal
import sys
import termios
import tty

GAP_S = 0.02


def main():
    link, record_path, reply = sys.argv[1], sys.argv[2], sys.argv[3]
    reply = reply.encode("latin-1").decode("unicode_escape").encode("latin-1")
    master, device = os.openpty()
    tty.setraw(device, termios.TCSANOW)
    if os.path.lexists(link):
        os.unlink(link)
    os.symlink(os.ttyname(device), link)
    running = [True]
    signal.signal(signal.SIGTERM, lambda *_: running.__setitem__(0, False))
    signal.signal(signal.SIGINT, lambda *_: running.__setitem__(0, False))
    answer_due = False
    with open(record_path, "wb") as record:
        print("device ready", flush=True)
        while running[0]:
            try:
                readable, _, _ = select.select([master], [], [], GAP_S)
            except InterruptedError:
                continue
            if readable:
                try:
                    data = os.read(master, 4096)
                except OSError:
                    data = b""
                record.write(data)
                record.flush()
                answer_due = answer_due or bool(data)
            elif answer_due:
                os.write(master, reply)
                answer_due = False
    os.unlink(link)


if __name__ == "__main__":
    main()
