#!/usr/bin/env python3
"""Turns sample files into seed inputs for a session fuzzer.

Usage: scripts/make-fuzz-seeds.py OUT_DIR SAMPLE...

Each seed is the byte layout that DecodeScript (host/SessionScript.cpp) reads: no
options, a few steps (a kind byte and two 16-bit little-endian arguments each, and for
an insert a byte choosing the fragment), and the sample as the document. The steps show the top, edit in the middle, page through
and style everything, so the seeds reach the incremental paths at once.
"""
import hashlib
import os
import struct
import sys

SHOW, INSERT, DELETE, STYLE_ALL, PAGE_THROUGH = 0, 1, 2, 3, 4


def step(kind, a, b, fragment=None):
    encoded = bytes([kind]) + struct.pack('<HH', a & 0xFFFF, b & 0xFFFF)
    return encoded + (bytes([fragment]) if kind == INSERT else b'')


def seed(text):
    middle = len(text) // 2
    steps = [
        step(SHOW, 0, 1500),
        step(INSERT, middle, 0, fragment=0),      # "$(" in the middle
        step(SHOW, 0, 2047),
        step(DELETE, middle, 2),
        step(INSERT, middle // 2, 1, fragment=37),  # a quotation mark, twice
        step(PAGE_THROUGH, 0, 700),
        step(STYLE_ALL, 0, 0),
    ]
    return bytes([0, len(steps)]) + b''.join(steps) + text


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for path in sys.argv[2:]:
        with open(path, 'rb') as f:
            data = seed(f.read())
        name = hashlib.sha1(data).hexdigest()[:16]
        with open(os.path.join(out, name), 'wb') as f:
            f.write(data)


if __name__ == '__main__':
    main()
