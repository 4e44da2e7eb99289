# shellcheck shell=bash
# Sourced after scripts/deps.sh by the scripts that show the drop program a folder of takes:
# one take of each kind a user brings, made with sox and Python.

# make_takes DIR : writes into DIR a take of 25.4 seconds of every common kind: stereo 16-bit,
# mono, 24-bit, 32-bit float, 5.1, IMA ADPCM (compressed), an empty file, RF64, and one
# whose recorder stopped before it wrote the sizes.
make_takes() {
    local dir=$1 plain
    plain=$(mktemp --suffix=.wav "${TMPDIR:-/tmp}/wavslice-plain.XXXXXX")
    # A tone that swells and fades, as a voice or an instrument does, so that a picture of
    # its waveform shows a shape.
    tone() { sox -n -r "$1" "${@:2}" synth 25.4 sine 440 tremolo 0.3 90 gain -6; }
    tone 44100 -c 2 -b 16 "$dir/stereo16.wav"
    tone 44100 -c 1 -b 16 "$dir/mono.wav"
    tone 48000 -c 2 -b 24 "$dir/24bit.wav"
    tone 48000 -c 2 -b 32 -e floating-point "$dir/float32.wav"
    tone 48000 -c 6 -b 16 "$dir/surround51.wav"
    tone 44100 -c 2 -e ima-adpcm "$dir/adpcm.wav"
    tone 48000 -c 2 -b 16 "$plain"
    : >"$dir/empty.wav"
    # RF64, as recorders write a take past 4 GiB, and a take whose recorder stopped before it
    # wrote the sizes (both 0), each from the plain take's "fmt " and data.
    # shellcheck disable=SC2154  # scripts/deps.sh sets it
    "$debian_python" - "$plain" "$dir/rf64.wav" "$dir/unfinished.wav" <<'EOF'
import struct
import sys

plain, rf64, unfinished = sys.argv[1:]
with open(plain, "rb") as f:
    wav = f.read()
chunks, at = {}, 12
while at + 8 <= len(wav):
    cid, size = wav[at:at + 4], struct.unpack("<I", wav[at + 4:at + 8])[0]
    chunks[cid] = wav[at + 8:at + 8 + size]
    at += 8 + size + (size & 1)
fmt, data = chunks[b"fmt "], chunks[b"data"]
fmt_chunk = b"fmt " + struct.pack("<I", len(fmt)) + fmt
frames = len(data) // struct.unpack("<H", fmt[12:14])[0]
ds64 = struct.pack("<QQQI", 4 + 36 + len(fmt_chunk) + 8 + len(data), len(data), frames, 0)
with open(rf64, "wb") as f:
    f.write(b"RF64" + struct.pack("<I", 0xFFFFFFFF) + b"WAVE" + b"ds64" + struct.pack("<I", 28)
            + ds64 + fmt_chunk + b"data" + struct.pack("<I", 0xFFFFFFFF) + data)
with open(unfinished, "wb") as f:
    f.write(b"RIFF" + struct.pack("<I", 0) + b"WAVE" + fmt_chunk + b"data" + struct.pack("<I", 0)
            + data)
EOF
    rm -f "$plain"
}
