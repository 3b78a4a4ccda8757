#!/usr/bin/env python3
"""Draws the picker's emoji pictures: one square transparent PNG per catalogue
entry, named by its code ("1F600.png"), from the glyphs of emoji_table.inc
drawn with Debian's Noto Color Emoji font (fonts-noto-color-emoji).

A glyph the font cannot draw as one picture (a code point it lacks, or a
sequence it does not join into one glyph) gets no file: the page then shows
nothing for that cell.

    /usr/bin/python3 render_pictures.py emoji_table.inc OUT_FOLDER [FONT]

Files already in OUT_FOLDER that no longer belong to the catalogue are removed.
"""

import os
import re
import sys
from concurrent.futures import ProcessPoolExecutor
from pathlib import Path

from PIL import Image, ImageDraw, ImageFont

FONT = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"
# Noto Color Emoji is a bitmap font with one strike: 136x128 pixels at size 109.
STRIKE_SIZE = 109
SIDE = 72  # the cells draw 32 px, the category strip 24 px

ROW = re.compile(r'^\{"([0-9A-F-]+)", "((?:[^"\\]|\\[0-7]{3}|\\.)*)", ')
OCTAL = re.compile(rb"\\([0-7]{3})")


def read_rows(table: Path) -> list[tuple[str, str]]:
    """(code, glyph) of every row of the generated table, in table order."""
    rows = []
    for line in table.read_text(encoding="ascii").splitlines():
        match = ROW.match(line)
        if match is None:
            continue
        raw = OCTAL.sub(lambda m: bytes([int(m.group(1), 8)]), match.group(2).encode("ascii"))
        rows.append((match.group(1), raw.decode("utf-8")))
    return rows


_font = None


def _load_font(path: str) -> None:
    global _font
    _font = ImageFont.truetype(path, STRIKE_SIZE, layout_engine=ImageFont.Layout.RAQM)


def render(glyph: str) -> Image.Image | None:
    """The glyph as a SIDE x SIDE picture, or None when the font has no single
    picture for it."""
    left, top, right, bottom = _font.getbbox(glyph)
    width, height = right - left, bottom - top
    # One emoji is one strike-wide glyph; a sequence the font does not join
    # comes out as several side by side.
    if width <= 0 or height <= 0 or width > height * 1.5:
        return None
    side = max(width, height)
    canvas = Image.new("RGBA", (side, side), (0, 0, 0, 0))
    ImageDraw.Draw(canvas).text(
        ((side - width) // 2 - left, (side - height) // 2 - top), glyph, font=_font, embedded_color=True
    )
    if canvas.getchannel("A").getbbox() is None:  # the font's empty .notdef
        return None
    return canvas.resize((SIDE, SIDE), Image.Resampling.LANCZOS)


def render_batch(batch: list[tuple[str, str]], out: str) -> list[str]:
    """Writes the pictures of a batch; returns the codes that got none."""
    missing = []
    for code, glyph in batch:
        picture = render(glyph)
        if picture is None:
            missing.append(code)
            continue
        picture.save(os.path.join(out, code + ".png"), compress_level=6)
    return missing


def main() -> int:
    if len(sys.argv) not in (3, 4):
        print(__doc__, file=sys.stderr)
        return 2
    table, out = Path(sys.argv[1]), Path(sys.argv[2])
    font = sys.argv[3] if len(sys.argv) == 4 else FONT
    rows = read_rows(table)
    if not rows:
        print(f"render_pictures: no rows in {table}", file=sys.stderr)
        return 1
    out.mkdir(parents=True, exist_ok=True)
    wanted = {code + ".png" for code, _ in rows}
    for stale in out.glob("*.png"):
        if stale.name not in wanted:
            stale.unlink()

    workers = max(1, min(6, os.cpu_count() or 1))
    batches = [rows[i::workers] for i in range(workers)]
    with ProcessPoolExecutor(workers, initializer=_load_font, initargs=(font,)) as pool:
        results = list(pool.map(render_batch, batches, [str(out)] * workers))
    missing = sorted(code for batch in results for code in batch)
    for code in missing:
        (out / (code + ".png")).unlink(missing_ok=True)
    print(f"emoji pictures: {len(rows) - len(missing)} of {len(rows)} drawn"
          + (f"; no picture for {', '.join(missing)}" if missing else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main())
