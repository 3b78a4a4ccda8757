#!/usr/bin/env python3
"""Packs an IVF file of AV1 temporal units (as aomenc writes it) into the
client's TVA1 clip container: "TVA1", version 1, u16 width and height, u32
frame-rate numerator and denominator, u32 frame count (21 bytes, little
endian, no padding), then per frame a u32 length and the temporal unit.

    ivf_to_tva1.py IN.ivf OUT.tva1 [--fps NUM/DEN]

The frame rate defaults to the IVF header's time base (denominator over
numerator, which is how aomenc writes a frame rate)."""

import argparse
import struct
import sys


def read_ivf(data: bytes):
    if len(data) < 32 or data[:4] != b"DKIF":
        raise ValueError("not an IVF file")
    header_size = struct.unpack_from("<H", data, 6)[0]
    fourcc = data[8:12]
    if fourcc != b"AV01":
        raise ValueError(f"not AV1 ({fourcc!r})")
    width, height, rate, scale = struct.unpack_from("<HHII", data, 12)
    frames = []
    at = header_size
    while at + 12 <= len(data):
        size = struct.unpack_from("<I", data, at)[0]
        at += 12
        if at + size > len(data):
            raise ValueError("truncated IVF frame")
        frames.append(data[at : at + size])
        at += size
    return width, height, rate, scale, frames


def pack_tva1(width, height, fps_num, fps_den, frames) -> bytes:
    out = [b"TVA1", bytes([1]), struct.pack("<HHIII", width, height, fps_num, fps_den, len(frames))]
    for frame in frames:
        out.append(struct.pack("<I", len(frame)))
        out.append(frame)
    return b"".join(out)


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("ivf")
    parser.add_argument("tva1")
    parser.add_argument("--fps", help="NUM/DEN")
    args = parser.parse_args()
    with open(args.ivf, "rb") as f:
        width, height, rate, scale, frames = read_ivf(f.read())
    fps_num, fps_den = rate, scale
    if args.fps:
        fps_num, fps_den = (int(part) for part in args.fps.split("/"))
    with open(args.tva1, "wb") as f:
        f.write(pack_tva1(width, height, fps_num, fps_den, frames))
    return 0


if __name__ == "__main__":
    sys.exit(main())
