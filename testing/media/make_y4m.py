#!/usr/bin/env python3
"""Writes a synthetic Y4M clip for the AV1 encoder: a moving gradient with a
square, or one flat colour.

    make_y4m.py OUT.y4m WIDTH HEIGHT FRAMES [--chroma 420|444] [--bits 8|10]
                [--flat Y,U,V]

Flat colours are given as 8-bit samples; at 10 bits they are scaled by 4."""

import argparse
import struct
import sys


def plane_bytes(values, bits):
    if bits == 8:
        return bytes(values)
    return b"".join(struct.pack("<H", v) for v in values)


def main() -> int:
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("out")
    p.add_argument("width", type=int)
    p.add_argument("height", type=int)
    p.add_argument("frames", type=int)
    p.add_argument("--chroma", default="420", choices=["420", "444"])
    p.add_argument("--bits", type=int, default=8, choices=[8, 10])
    p.add_argument("--flat")
    a = p.parse_args()
    w, h = a.width, a.height
    cw, ch = (w, h) if a.chroma == "444" else ((w + 1) // 2, (h + 1) // 2)
    tag = ("C" + a.chroma + ("p10" if a.bits == 10 else "")) if a.chroma != "420" or a.bits != 8 else "C420jpeg"
    scale = 4 if a.bits == 10 else 1
    with open(a.out, "wb") as out:
        out.write(f"YUV4MPEG2 W{w} H{h} F30:1 Ip A1:1 {tag}\n".encode())
        for n in range(a.frames):
            out.write(b"FRAME\n")
            if a.flat:
                y, u, v = (int(x) for x in a.flat.split(","))
                planes = [[y * scale] * (w * h), [u * scale] * (cw * ch), [v * scale] * (cw * ch)]
            else:
                luma = []
                for row in range(h):
                    for col in range(w):
                        inside = (col - 3 * n) % w < w // 4 and row > h // 3 and row < 2 * h // 3
                        luma.append(235 if inside else 16 + (col * 200) // max(w - 1, 1))
                u = [(64 + (col * 128) // max(cw - 1, 1)) for row in range(ch) for col in range(cw)]
                v = [(192 - (row * 128) // max(ch - 1, 1)) for row in range(ch) for col in range(cw)]
                planes = [[x * scale for x in luma], [x * scale for x in u], [x * scale for x in v]]
            for plane in planes:
                out.write(plane_bytes(plane, a.bits))
    return 0


if __name__ == "__main__":
    sys.exit(main())
