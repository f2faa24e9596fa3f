# SPDX-License-Identifier: GPL-3.0-or-later
"""Float WAV files sample by sample: merge two mono files into one stereo
file, compare files bit for bit, or write a test response. Only the standard
library, so it runs under Debian's python3.

  wavfloats.py merge LEFT RIGHT OUT
  wavfloats.py same MONO STEREO CHANNEL [SKIP] exit 1 unless bit-identical
                                               (to STEREO from frame SKIP on,
                                               as far as both go)
  wavfloats.py near DB MONO STEREO CHANNEL [SKIP]
                                               exit 1 unless no sample is
                                               further off than DB (dBFS)
  wavfloats.py first-difference A B            frame where two mono files part
  wavfloats.py burst OUT RATE                  a stereo decaying noise burst
                                               (a small room), 0.3 s
"""
import math
import random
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


def write(path, channels, rate, frames):
    fmt = struct.pack("<HHIIHH", 3, channels, rate, rate * 4 * channels, 4 * channels, 32)
    with open(path, "wb") as out:
        out.write(b"RIFF" + struct.pack("<I", 4 + 8 + len(fmt) + 8 + len(frames)) + b"WAVE")
        out.write(b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(frames)) + frames)


def largest_difference(a, b):
    return max((abs(struct.unpack("<f", x)[0] - struct.unpack("<f", y)[0]) for x, y in zip(a, b)), default=0.0)


def compare(mono_path, stereo_path, channel, skip, tolerance_db):
    """Prints how far MONO is from STEREO's channel (from frame SKIP on) and
    exits 1 unless they are equal: bit for bit, or when TOLERANCE_DB is given,
    every sample within that level of the other."""
    _, mono = read(mono_path)
    channels, stereo = read(stereo_path)
    reference = stereo[channel::channels]
    if skip:
        # Only the last SKIP frames of MONO go uncompared.
        if len(reference) < len(mono):
            sys.exit(f"{stereo_path}: {len(reference)} frames, fewer than {len(mono)}")
        mono, reference = mono[:len(reference) - skip], reference[skip:]
    same = sum(1 for a, b in zip(mono, reference) if a == b)
    peak = max(abs(struct.unpack("<f", s)[0]) for s in mono)
    largest = largest_difference(mono, reference)
    if len(mono) != len(reference):
        differs = f"; {len(mono)} samples against {len(reference)}"
    elif same != len(mono):
        differs = f"; largest difference {largest:.3g} ({20 * math.log10(largest):.1f} dB)"
    else:
        differs = ""
    print(f"{same} of {len(mono)} samples bit-identical (peak {peak:.3f}{differs})")
    if tolerance_db is None:
        equal = same == len(mono)
    else:
        equal = len(mono) == len(reference) and largest <= 10 ** (tolerance_db / 20)
    sys.exit(0 if equal and peak > 0.01 else 1)


def main():
    command = sys.argv[1]
    if command == "merge":
        _, left = read(sys.argv[2])
        _, right = read(sys.argv[3])
        write(sys.argv[4], 2, 48000, b"".join(l + r for l, r in zip(left, right)))
    elif command == "same":
        compare(sys.argv[2], sys.argv[3], int(sys.argv[4]), int(sys.argv[5]) if len(sys.argv) > 5 else 0, None)
    elif command == "near":
        compare(sys.argv[3], sys.argv[4], int(sys.argv[5]), int(sys.argv[6]) if len(sys.argv) > 6 else 0,
                float(sys.argv[2]))
    elif command == "first-difference":
        _, a = read(sys.argv[2])
        _, b = read(sys.argv[3])
        print(next((i for i, (x, y) in enumerate(zip(a, b)) if x != y), len(a)))
    elif command == "burst":
        rate = int(sys.argv[3])
        noise = random.Random(7)
        frames = b"".join(struct.pack("<ff", *(noise.uniform(-0.5, 0.5) * math.exp(-n / (0.04 * rate))
                                                for _ in range(2)))
                          for n in range(int(0.3 * rate)))
        write(sys.argv[2], 2, rate, frames)


main()
