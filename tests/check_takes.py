#!/usr/bin/env python3
"""Cuts a take of each kind the drop program accepts and reads every piece back with readers
of our own choosing: Python's wave (PCM), soxi and sndfile-info where installed (any linear
format). Each piece must say what its input says (channels, rate, sample format) and hold 10
seconds of frames, the last piece 5; wave's frames must be the input's bytes.

usage: check_takes.py DROP_PROGRAM [EMULATOR...]
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import wave

RATE = 8
GUID_TAIL = bytes.fromhex("000000001000800000aa00389b71")


def fmt_chunk(tag, channels, bits, extensible_tag=None, valid=None, container=None):
    align = channels * (container or bits // 8)
    payload = struct.pack("<HHIIHH", tag, channels, RATE, RATE * align, align, bits)
    if extensible_tag is not None:
        payload += struct.pack("<HHI", 22, valid or bits, 0) + struct.pack("<H", extensible_tag)
        payload += GUID_TAIL
    return payload


def take(fmt, data, container=b"RIFF", size=None):
    """A take holding `fmt` and `data`; `size` in place of the data's true one."""
    body = b"WAVE"
    if container != b"RIFF":
        body += b"ds64" + struct.pack("<IQQQI", 28, 0, len(data), 0, 0)
        size = 0xFFFFFFFF
    body += b"fmt " + struct.pack("<I", len(fmt)) + fmt
    body += b"data" + struct.pack("<I", len(data) if size is None else size) + data
    riff_size = len(body) if container == b"RIFF" else 0xFFFFFFFF
    return container + struct.pack("<I", riff_size) + body


# name: (channels, bits, float?, "fmt " payload, container, data size written)
KINDS = {
    "mono8": (1, 8, False, fmt_chunk(1, 1, 8), b"RIFF", None),
    "mono16": (1, 16, False, fmt_chunk(1, 1, 16), b"RIFF", None),
    "mono24": (1, 24, False, fmt_chunk(1, 1, 24), b"RIFF", None),
    "stereo24": (2, 24, False, fmt_chunk(1, 2, 24), b"RIFF", None),
    "mono20in3": (1, 20, False, fmt_chunk(1, 1, 20, container=3), b"RIFF", None),
    "stereo32": (2, 32, False, fmt_chunk(1, 2, 32), b"RIFF", None),
    "six24": (6, 24, False, fmt_chunk(0xFFFE, 6, 24, 1), b"RIFF", None),
    "pcm16ext": (2, 16, False, fmt_chunk(0xFFFE, 2, 16, 1), b"RIFF", None),
    "valid20": (2, 24, False, fmt_chunk(0xFFFE, 2, 24, 1, 20), b"RIFF", None),
    "float32": (2, 32, True, fmt_chunk(3, 2, 32) + b"\0\0", b"RIFF", None),
    "float64": (1, 64, True, fmt_chunk(3, 1, 64) + b"\0\0", b"RIFF", None),
    "rf64": (2, 16, False, fmt_chunk(1, 2, 16), b"RF64", None),
    "bw64float": (2, 32, True, fmt_chunk(0xFFFE, 2, 32, 3), b"BW64", None),
    "size0": (2, 16, False, fmt_chunk(1, 2, 16), b"RIFF", 0),
    "sizeff": (1, 24, False, fmt_chunk(1, 1, 24), b"RIFF", 0xFFFFFFFF),
}


def soxi(path, option):
    return subprocess.run(["soxi", option, path], capture_output=True, text=True,
                          check=True).stdout.strip()


def sndfile_info(path):
    out = subprocess.run(["sndfile-info", path], capture_output=True, text=True,
                         check=True).stdout
    fields = {}
    for line in out.splitlines():
        if ":" in line:
            key, value = line.split(":", 1)
            fields[key.strip()] = value.strip()
    return fields


def counts(reader, path):
    """The frames that `reader` finds in `path`, or None where it cannot read it."""
    try:
        if reader == "soxi":
            return int(soxi(path, "-s"))
        return int(sndfile_info(path).get("Frames", ""))
    except (subprocess.CalledProcessError, ValueError):
        return None


def main():
    program = sys.argv[2:] + [sys.argv[1]]
    readers = ["wave"] + [r for r in ("soxi", "sndfile-info") if shutil.which(r)]
    for missing in sorted({"soxi", "sndfile-info"} - set(readers)):
        print(f"skipped: {missing} is not installed")
    with tempfile.TemporaryDirectory() as tmp:
        inputs = {}
        for name, (channels, bits, _, fmt, container, size) in KINDS.items():
            frame = struct.unpack_from("<H", fmt, 12)[0]
            # 25 seconds and 3 frames; a take whose size was never written ends mid-frame.
            data = os.urandom(frame * (RATE * 25 + 3)) + (b"\1" if size is not None else b"")
            inputs[name] = data
            with open(os.path.join(tmp, name + ".wav"), "wb") as f:
                f.write(take(fmt, data, container, size))
        run = subprocess.run(program + [name + ".wav" for name in KINDS], cwd=tmp,
                             input=b"10\n", capture_output=True)
        assert run.returncode == 0, run

        checked = 0
        for name, (channels, bits, is_float, fmt, _, _) in KINDS.items():
            frame = struct.unpack_from("<H", fmt, 12)[0]
            # A reader that does not read a format right (soxi: valid bits below the container,
            # 20 bits in 3 bytes), as a plain RIFF file of its data, is not asked about its
            # pieces.
            source = os.path.join(tmp, "twins", name + ".wav")
            os.makedirs(os.path.dirname(source), exist_ok=True)
            with open(source, "wb") as f:
                f.write(take(fmt, inputs[name][:frame * (RATE * 25 + 3)]))
            able = [r for r in readers if r == "wave" or counts(r, source) == RATE * 25 + 3]
            for reader in sorted(set(readers) - set(able)):
                print(f"skipped: {reader} does not read {name} right")
            pieces = sorted(os.listdir(os.path.join(tmp, name)))
            assert pieces == [f"{name}_00{i}.wav" for i in range(3)], (name, pieces)
            for i, piece in enumerate(pieces):
                path = os.path.join(tmp, name, piece)
                frames = RATE * (5 if i == 2 else 10)
                first = RATE * 10 * i
                expected = inputs[name][first * frame:(first + frames) * frame]
                tag = struct.unpack_from("<H", fmt)[0]
                # wave reads tag 1 only, before Python 3.12.
                if tag == 1 or (tag == 0xFFFE and not is_float and sys.version_info >= (3, 12)):
                    with wave.open(path) as w:
                        assert (w.getnchannels(), w.getsampwidth(), w.getframerate()) == \
                            (channels, frame // channels, RATE), (path, w.getparams())
                        assert w.getnframes() == frames, (path, w.getnframes())
                        assert w.readframes(frames) == expected, path
                    checked += 1
                if "soxi" in able:
                    encoding = "Floating Point PCM" if is_float else \
                        "Unsigned Integer PCM" if bits == 8 else "Signed Integer PCM"
                    got = (soxi(path, "-c"), soxi(path, "-r"), soxi(path, "-s"),
                           soxi(path, "-e"))
                    assert got == (str(channels), str(RATE), str(frames), encoding), (path, got)
                    checked += 1
                if "sndfile-info" in able:
                    info = sndfile_info(path)
                    got = (info.get("Channels"), info.get("Sample Rate"), info.get("Frames"))
                    assert got == (str(channels), str(RATE), str(frames)), (path, got)
                    checked += 1
        print(f"{checked} readings of {3 * len(KINDS)} pieces by {', '.join(readers)}: as cut")


if __name__ == "__main__":
    main()
