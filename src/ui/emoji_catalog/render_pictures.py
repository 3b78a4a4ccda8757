#!/usr/bin/env python3
"""Draws the picker's emoji pictures: one square transparent PNG per catalogue
entry, named by its code ("1F600.png"), from OpenMoji's colour artwork (the
npm package openmoji, pinned in third_party/page_libs: color/svg/<hexcode>.svg),
rasterised with gdk-pixbuf's SVG loader (librsvg).

The artwork's file names are OpenMoji's hexcodes, which may carry FE0F; the
catalogue's codes never do, so a file is matched by its name with every FE0F
left out. A row without artwork, or whose artwork does not load, gets no
file: the page then shows nothing for that cell.

    /usr/bin/python3 render_pictures.py emoji_table.inc SVG_FOLDER OUT_FOLDER

Files already in OUT_FOLDER that no longer belong to the catalogue are removed.
"""

import re
import sys
from pathlib import Path

import gi

gi.require_version("GdkPixbuf", "2.0")
from gi.repository import GdkPixbuf, GLib  # noqa: E402

SIDE = 72  # the cells draw 32 px, the category strip 24 px
MAX_SVG_BYTES = 1024 * 1024  # OpenMoji's largest is under 100 KB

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


def artwork_by_code(svg_folder: Path) -> dict[str, Path]:
    """The artwork files keyed by catalogue code (FE0F left out of the name)."""
    files = {}
    for svg in svg_folder.glob("*.svg"):
        code = "-".join(part for part in svg.stem.split("-") if part != "FE0F")
        files[code] = svg
    return files


def render(svg: Path, out: Path) -> bool:
    """Writes the artwork as a SIDE x SIDE PNG; False when it cannot be drawn."""
    try:
        if svg.stat().st_size > MAX_SVG_BYTES:
            return False
        picture = GdkPixbuf.Pixbuf.new_from_file_at_size(str(svg), SIDE, SIDE)
        if picture.get_width() != SIDE or picture.get_height() != SIDE:
            picture = picture.scale_simple(SIDE, SIDE, GdkPixbuf.InterpType.BILINEAR)
        if not picture.get_has_alpha():
            picture = picture.add_alpha(False, 0, 0, 0)
        picture.savev(str(out), "png", ["compression"], ["6"])
        return True
    except (GLib.Error, OSError):
        return False


def main() -> int:
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    table, svg_folder, out = Path(sys.argv[1]), Path(sys.argv[2]), Path(sys.argv[3])
    rows = read_rows(table)
    if not rows:
        print(f"render_pictures: no rows in {table}", file=sys.stderr)
        return 1
    out.mkdir(parents=True, exist_ok=True)
    wanted = {code + ".png" for code, _ in rows}
    for stale in out.glob("*.png"):
        if stale.name not in wanted:
            stale.unlink()

    artwork = artwork_by_code(svg_folder)
    missing = []
    for code, _ in rows:
        target = out / (code + ".png")
        svg = artwork.get(code)
        if svg is None or not render(svg, target):
            target.unlink(missing_ok=True)
            missing.append(code)
    print(f"emoji pictures: {len(rows) - len(missing)} of {len(rows)} drawn"
          + (f"; no picture for {', '.join(sorted(missing))}" if missing else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main())
