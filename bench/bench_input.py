#!/usr/bin/env python3
"""Benchmark input: writes a 16-bit stereo 44.1 kHz WAV file of about SIZE_MIB MiB, or an
RF64 one of 24-bit stereo at 48 kHz (its sizes in a ds64 chunk, for takes past 4 GiB), or
checks the pieces that a cut of either left.

usage: bench_input.py make IN.wav SIZE_MIB
       bench_input.py make-rf64 IN.wav SIZE_MIB
       bench_input.py check IN.wav PIECE_SECONDS DIR [SEP]   (pieces IN000.wav, ... in DIR;
                                                       IN_000.wav, ... with SEP "_")
       bench_input.py floor IN.wav PIECE_SECONDS [synced]   (in the current directory)

"floor" writes the same pieces with the least work there is: create each file, write its
44-byte header, let the kernel copy its data. It prints the nanoseconds that took, without
the interpreter's start, so no tool that writes these pieces can beat that figure by much.
With "synced" each piece is written under a name ending in ".part", made to reach the disk
(fdatasync) and then renamed, as the drop program writes its pieces.
"""
import mmap
import os
import struct
import sys
import time

RATE = 44100
FRAME = 4
BYTES_PER_SECOND = RATE * FRAME
# A LIST chunk before "data", as recorders write, so the data does not start at byte 44.
INFO = b"INFOISFT" + struct.pack("<I", 14) + b"wavslice test\x00"
FMT = struct.pack("<HHIIHH", 1, 2, RATE, BYTES_PER_SECOND, FRAME, 16)
HEAD_BEFORE_DATA = 12 + 8 + len(FMT) + 8 + len(INFO) + 8

# What a field recorder writes past 4 GiB.
RF64_RATE = 48000
RF64_FRAME = 6
RF64_FMT = struct.pack("<HHIIHH", 1, 2, RF64_RATE, RF64_RATE * RF64_FRAME, RF64_FRAME, 24)
DS64_SIZE = struct.calcsize("<QQQI")
RF64_HEAD_BEFORE_DATA = 12 + 8 + DS64_SIZE + 8 + len(RF64_FMT) + 8


def make(path, size_mib):
    # Whole frames plus half a second, so the final piece and the dropped fraction show.
    data_len = (size_mib << 20) // FRAME * FRAME
    head = (b"RIFF" + struct.pack("<I", 4 + HEAD_BEFORE_DATA - 12 + data_len) + b"WAVE"
            + b"fmt " + struct.pack("<I", len(FMT)) + FMT
            + b"LIST" + struct.pack("<I", len(INFO)) + INFO
            + b"data" + struct.pack("<I", data_len))
    write_input(path, head, data_len)


def make_rf64(path, size_mib):
    # The 32-bit sizes say "see ds64"; ds64 comes first and holds the real ones.
    data_len = (size_mib << 20) // RF64_FRAME * RF64_FRAME
    ds64 = struct.pack("<QQQI", RF64_HEAD_BEFORE_DATA - 8 + data_len, data_len,
                       data_len // RF64_FRAME, 0)
    head = (b"RF64" + struct.pack("<I", 0xFFFFFFFF) + b"WAVE"
            + b"ds64" + struct.pack("<I", len(ds64)) + ds64
            + b"fmt " + struct.pack("<I", len(RF64_FMT)) + RF64_FMT
            + b"data" + struct.pack("<I", 0xFFFFFFFF))
    write_input(path, head, data_len)


def write_input(path, head, data_len):
    tmp = path + ".part"
    with open(tmp, "wb") as f:
        f.write(head)
        left = data_len
        while left:
            n = min(left, 1 << 24)
            f.write(os.urandom(n))  # no period, so a piece from a wrong offset cannot match
            left -= n
    os.replace(tmp, path)


def layout(path):
    """Where the data of an input made here starts, its length, its fmt chunk and bytes per
    second: a walk of its chunks, which takes the data's length from ds64 in an RF64 file."""
    with open(path, "rb") as f:
        head = f.read(4096)
    kind, _, wave = struct.unpack_from("<4sI4s", head)
    if kind not in (b"RIFF", b"RF64") or wave != b"WAVE":
        sys.exit(f"{path}: not a WAV file made here")
    pos, fmt, ds64_data_len = 12, None, None
    while pos + 8 <= len(head):
        chunk, size = struct.unpack_from("<4sI", head, pos)
        pos += 8
        if chunk == b"ds64":
            ds64_data_len = struct.unpack_from("<Q", head, pos + 8)[0]
        elif chunk == b"fmt ":
            fmt = head[pos:pos + size]
        elif chunk == b"data":
            data_len = ds64_data_len if kind == b"RF64" else size
            return pos, data_len, fmt, struct.unpack_from("<I", fmt, 8)[0]
        pos += size + (size & 1)
    sys.exit(f"{path}: no data chunk in its first 4 KiB")


def check(path, piece_seconds, directory, separator=""):
    data_offset, data_len, fmt, bytes_per_second = layout(path)
    with open(path, "rb") as f, mmap.mmap(f.fileno(), 0, access=mmap.ACCESS_READ) as m:
        total_seconds = data_len // bytes_per_second
        base = os.path.splitext(os.path.basename(path))[0]
        names = []
        for index, first in enumerate(range(0, total_seconds, piece_seconds)):
            seconds = min(piece_seconds, total_seconds - first)
            length = seconds * bytes_per_second
            name = f"{base}{separator}{index:03d}.wav"
            names.append(name)
            header = (b"RIFF" + struct.pack("<I", 36 + length) + b"WAVE"
                      + b"fmt " + struct.pack("<I", 16) + fmt
                      + b"data" + struct.pack("<I", length))
            start = data_offset + first * bytes_per_second
            with open(os.path.join(directory, name), "rb") as p:
                got = p.read()
            if got[:44] != header or got[44:] != m[start:start + length]:
                sys.exit(f"{name}: not the expected piece")
        if sorted(os.listdir(directory)) != sorted(names):
            sys.exit(f"pieces: expected {len(names)}, found {sorted(os.listdir(directory))[:5]}...")
    print(f"pieces checked: {len(names)}, each header and every data byte as expected")


def floor(path, piece_seconds, synced=False):
    data_offset, data_len, _, bytes_per_second = layout(path)
    total_seconds = data_len // bytes_per_second
    start = time.perf_counter_ns()
    fin = os.open(path, os.O_RDONLY)
    for index, first in enumerate(range(0, total_seconds, piece_seconds)):
        length = min(piece_seconds, total_seconds - first) * bytes_per_second
        name = f"piece{index:03d}.wav"
        flags = os.O_WRONLY | os.O_CREAT | (os.O_EXCL if synced else os.O_TRUNC)
        out = os.open(name + ".part" if synced else name, flags, 0o666)
        os.write(out, bytes(44))
        offset = data_offset + first * bytes_per_second
        while length:
            n = os.copy_file_range(fin, out, length, offset)
            offset += n
            length -= n
        if synced:
            os.fdatasync(out)
        os.close(out)
        if synced:
            os.rename(name + ".part", name)
    os.close(fin)
    print(time.perf_counter_ns() - start)


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "make":
        make(sys.argv[2], int(sys.argv[3]))
    elif len(sys.argv) == 4 and sys.argv[1] == "make-rf64":
        make_rf64(sys.argv[2], int(sys.argv[3]))
    elif len(sys.argv) in (5, 6) and sys.argv[1] == "check":
        check(sys.argv[2], int(sys.argv[3]), sys.argv[4], *sys.argv[5:])
    elif len(sys.argv) == 4 and sys.argv[1] == "floor":
        floor(sys.argv[2], int(sys.argv[3]))
    elif len(sys.argv) == 5 and sys.argv[1] == "floor" and sys.argv[4] == "synced":
        floor(sys.argv[2], int(sys.argv[3]), synced=True)
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
