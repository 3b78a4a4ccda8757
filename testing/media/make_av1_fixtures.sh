#!/usr/bin/env bash
# Makes the small AV1 clips the decoder's tests read
# (src/media/av1_decode/testing/): a moving 64×48 clip of 10 frames in 8-bit
# 4:2:0, flat-colour 32×16 clips in 8-bit 4:4:4 and 10-bit 4:2:0 (Y, U, V
# = 128, 100, 160), frame 0 of the moving clip as dav1d decodes it, and a
# hostile clip: 7 flat 8192×8192 frames in a few KB (the encoder needs about
# 1.5 GB and 20 s for it).
# Needs aomenc (aom-tools) and dav1d; run from anywhere.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="$here/../../src/media/av1_decode/testing"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
enc=(aomenc --cpu-used=6 --end-usage=q --ivf)

python3 "$here/make_y4m.py" "$work/moving.y4m" 64 48 10
"${enc[@]}" --limit=10 --cq-level=20 -o "$work/moving.ivf" "$work/moving.y4m" 2>/dev/null
python3 "$here/ivf_to_tva1.py" "$work/moving.ivf" "$out/moving_64x48_420.tva1"
dav1d -q -i "$work/moving.ivf" -o "$work/moving.yuv" --limit 1
cp "$work/moving.yuv" "$out/moving_64x48_420_frame0.yuv"

python3 "$here/make_y4m.py" "$work/flat444.y4m" 32 16 3 --chroma 444 --flat 128,100,160
"${enc[@]}" --profile=1 --limit=3 --cq-level=10 -o "$work/flat444.ivf" "$work/flat444.y4m" 2>/dev/null
python3 "$here/ivf_to_tva1.py" "$work/flat444.ivf" "$out/flat_32x16_444.tva1"

python3 "$here/make_y4m.py" "$work/flat10.y4m" 32 16 3 --bits 10 --flat 128,100,160
"${enc[@]}" --bit-depth=10 --input-bit-depth=10 --limit=3 --cq-level=10 -o "$work/flat10.ivf" "$work/flat10.y4m" 2>/dev/null
python3 "$here/ivf_to_tva1.py" "$work/flat10.ivf" "$out/flat_32x16_420_10bit.tva1"

# A plain 8192×8192 Y4M written straight from Python: make_y4m.py's lists
# would take minutes at that size.
python3 - "$work/huge.y4m" <<'PY'
import sys
w = h = 8192
with open(sys.argv[1], "wb") as out:
    out.write(f"YUV4MPEG2 W{w} H{h} F30:1 Ip A1:1 C420jpeg\n".encode())
    for n in range(7):
        out.write(b"FRAME\n" + bytes([16 + 20 * n]) * (w * h) + bytes([128]) * (2 * (w // 2) * (h // 2)))
PY
aomenc --rt --cpu-used=10 --end-usage=q --cq-level=60 --threads=1 --lag-in-frames=0 --ivf \
  -o "$work/huge.ivf" "$work/huge.y4m" 2>/dev/null
python3 "$here/ivf_to_tva1.py" "$work/huge.ivf" "$out/huge_8192x8192.tva1"
