#!/usr/bin/env python3
"""Draws the card sprites the catalogue names: one small square WebP per data
line of the catalogue table ("app-chibi-001.webp" for card 1), a rounded tile
in the card's rarity colour with the initials of its name, drawn with Debian's
Pillow (python3-pil) and DejaVu Sans Bold (fonts-dejavu-core).

    /usr/bin/python3 render_sprites.py catalog_table.cpp OUT_FOLDER [FONT]

The table is read from the raw string of catalog_table.cpp. A sprite path that
does not name a file "app-chibi-NNN.webp" is passed over. Files already in
OUT_FOLDER that no longer belong to the catalogue are removed.
"""

import re
import sys
from pathlib import Path

from PIL import Image, ImageDraw, ImageFont

FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
SIDE = 96  # the tiles draw 44 px
SPRITE = re.compile(r"^/assets/brainrots/(app-chibi-[0-9]{3}\.webp)$")
COLOUR = re.compile(r"^#[0-9A-Fa-f]{6}$")


def read_rows(table_source: Path) -> list[tuple[str, str, str]]:
    """(name, colour, file name) of every usable data line, in table order."""
    text = table_source.read_text(encoding="utf-8")
    start = text.index('R"table(') + len('R"table(')
    end = text.index(')table"', start)
    rows = []
    for line in text[start:end].split("\n")[1:]:
        fields = line.split("|")
        if len(fields) < 7:
            continue
        match = SPRITE.match(fields[6])
        if match is None:
            continue
        colour = fields[2] if COLOUR.match(fields[2]) else "#3A3D44"
        rows.append((fields[0], colour, match.group(1)))
    return rows


def initials(name: str) -> str:
    """The first letter of the first two words, upper-cased ("PH" for Planet Head Gunner)."""
    letters = [word[0] for word in re.split(r"[\s-]+", name) if word and word[0].isalnum()]
    return "".join(letters[:2]).upper() or "?"


def draw(name: str, colour: str, font: ImageFont.FreeTypeFont) -> Image.Image:
    picture = Image.new("RGBA", (SIDE, SIDE), (0, 0, 0, 0))
    pen = ImageDraw.Draw(picture)
    pen.rounded_rectangle((2, 2, SIDE - 3, SIDE - 3), radius=18, fill=colour, outline="#FFFFFF", width=3)
    pen.text((SIDE / 2, SIDE / 2), initials(name), font=font, fill="#FFFFFF", anchor="mm")
    return picture


def main(argv: list[str]) -> int:
    if len(argv) not in (3, 4):
        print(__doc__, file=sys.stderr)
        return 2
    rows = read_rows(Path(argv[1]))
    out = Path(argv[2])
    out.mkdir(parents=True, exist_ok=True)
    font = ImageFont.truetype(argv[3] if len(argv) == 4 else FONT, 38)
    wanted = set()
    for name, colour, file_name in rows:
        wanted.add(file_name)
        draw(name, colour, font).save(out / file_name, "WEBP", quality=85)
    for old in out.glob("*.webp"):
        if old.name not in wanted:
            old.unlink()
    print(f"card sprites: {len(wanted)} drawn")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
