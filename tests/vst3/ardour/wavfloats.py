# SPDX-License-Identifier: GPL-3.0-or-later
"""Float WAV files sample by sample: merge two mono files into one stereo
file, or compare files bit for bit. Only the standard library, so it runs
under Debian's python3.

  wavfloats.py merge LEFT RIGHT OUT
  wavfloats.py same MONO STEREO CHANNEL        exit 1 unless bit-identical
  wavfloats.py first-difference A B            frame where two mono files part
"""
import struct
import sys


def read(path):
    data = open(path, "rb").read()
    position, channels = 12, None
    while position + 8 <= len(data):
        chunk, size = data[position:position + 4], struct.unpack("<I", data[position + 4:position + 8])[0]
        body = data[position + 8:position + 8 + size]
        if chunk == b"fmt ":
            tag, channels, _, _, _, bits = struct.unpack("<HHIIHH", body[:16])
            if tag not in (3, 0xFFFE) or bits != 32:
                sys.exit(f"{path}: not 32-bit float")
        elif chunk == b"data":
            return channels, [body[i:i + 4] for i in range(0, len(body) - 3, 4)]
        position += 8 + size + (size & 1)
    sys.exit(f"{path}: no data")


def main():
    command = sys.argv[1]
    if command == "merge":
        _, left = read(sys.argv[2])
        _, right = read(sys.argv[3])
        frames = b"".join(l + r for l, r in zip(left, right))
        fmt = struct.pack("<HHIIHH", 3, 2, 48000, 48000 * 8, 8, 32)
        with open(sys.argv[4], "wb") as out:
            out.write(b"RIFF" + struct.pack("<I", 4 + 8 + len(fmt) + 8 + len(frames)) + b"WAVE")
            out.write(b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(frames)) + frames)
    elif command == "same":
        _, mono = read(sys.argv[2])
        channels, stereo = read(sys.argv[3])
        reference = stereo[int(sys.argv[4])::channels]
        same = sum(1 for a, b in zip(mono, reference) if a == b)
        peak = max(abs(struct.unpack("<f", s)[0]) for s in mono)
        print(f"{same} of {len(mono)} samples bit-identical (peak {peak:.3f})")
        sys.exit(0 if same == len(mono) and peak > 0.01 else 1)
    elif command == "first-difference":
        _, a = read(sys.argv[2])
        _, b = read(sys.argv[3])
        print(next((i for i, (x, y) in enumerate(zip(a, b)) if x != y), len(a)))


main()
