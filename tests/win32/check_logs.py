#!/usr/bin/env python3
"""Checks the two log files of the window test's one connection byte for byte against what the
device received and sent.

usage: check_logs.py LOGDIR DEVICE_RECEIVED DEVICE_SENT

RAW log: the header "#" with CR LF, then one command record per transmission,
"seconds,hh:mm:ss,CMD,text" with nothing between records; the texts, read back as bytes, are
exactly the bytes the device received, in order. BIN log: one stamp record "seconds,hh:mm:ss,"
per transmission, the same stamps as the RAW records, and between them every byte the device sent,
in order, line feeds as CR LF.
"""
import glob
import os
import re
import sys

STAMP = rb"(\d+\.\d{6}),([0-2]\d:[0-5]\d:[0-5]\d),"


def only(pattern):
    files = glob.glob(pattern)
    if len(files) != 1:
        sys.exit("FAIL expected one file %s, found %s" % (pattern, files))
    with open(files[0], "rb") as f:
        return f.read()


def sent_bytes(text):
    # One character per byte, separated by single blanks.
    return bytes(text[0::2]) if all(c == 0x20 for c in text[1::2]) else None


def main():
    log_dir, received_path, sent_path = sys.argv[1:4]
    raw = only(os.path.join(log_dir, "RAW_*.csv"))
    binary = only(os.path.join(log_dir, "BIN_*.csv"))
    with open(received_path, "rb") as f:
        received = f.read()
    with open(sent_path, "rb") as f:
        sent = f.read()
    failures = 0

    def check(ok, what):
        nonlocal failures
        print(("ok   " if ok else "FAIL ") + what)
        failures += not ok

    # The records follow one another without a separator, so a record's text ends where the
    # next record's stamp begins; the stamps are taken from the BIN log, where the device's
    # bytes (never digits) keep them apart.
    stamps = [m.group(0) for m in re.finditer(STAMP, binary)]
    rest = re.sub(STAMP, b"", binary)
    check(rest == sent.replace(b"\n", b"\r\n"),
          "between its %d stamps the BIN log holds the %d bytes the device sent, nothing else"
          % (len(stamps), len(sent)))

    check(raw.startswith(b"#\r\n"), "the RAW log begins with its header line")
    heads = [stamp + b"CMD," for stamp in stamps]
    texts = []
    at = 3
    for i, head in enumerate(heads):
        if raw[at:at + len(head)] != head:
            break
        end = raw.find(heads[i + 1], at + len(head)) if i + 1 < len(heads) else len(raw)
        texts.append(raw[at + len(head):end])
        at = end
    check(len(texts) == len(heads) and at == len(raw),
          "the RAW log is its header and one command record per BIN stamp, the same stamps")
    commands = [sent_bytes(t) for t in texts]
    check(None not in commands and b"".join(commands) == received,
          "the %d command texts are exactly the %d bytes the port carried"
          % (len(commands), len(received)))
    seconds = [float(re.match(STAMP, stamp).group(1)) for stamp in stamps]
    check(seconds == sorted(seconds), "the elapsed seconds never go back")
    check(commands[0] == b"HI", "the first transmission is the manual send 48,49")
    crc_lines = {bytes([0x12, 0x34, 0x3E, 0x21]), bytes([0x47, 0x3C, 0x39])}
    check(len(commands) > 3 and all(c in crc_lines for c in commands[1:]),
          "then the list's lines with their CRC, low byte first")
    return failures


if __name__ == "__main__":
    sys.exit(main())
