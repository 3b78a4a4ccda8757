#!/usr/bin/env python3
"""Writes the icon set's C++ from assets/icons/<name>.svg.

Each file is one icon on the set's 24-unit grid: a root <svg> with
viewBox="0 0 24 24" and either a line drawing (fill="none") or a solid shape
(fill="currentColor"), and the shapes inside it. The name becomes an `Icon`
enumerator (chevron_left.svg: Icon::ChevronLeft); the shapes are kept as
written, white space between elements dropped. The run fails on a file that
is not such a drawing, and on two files that draw the same shapes.

Usage: gen_icon_set.py <icons folder> <out header> <out source>
"""

import pathlib
import re
import sys

NAME = re.compile(r"^[a-z][a-z0-9]*(?:_[a-z0-9]+)*$")
ROOT = re.compile(r"^\s*<svg\b([^>]*)>(.*)</svg>\s*$", re.S)
ATTR = re.compile(r'([\w:-]+)="([^"]*)"')
ALLOWED = {"g", "path", "circle", "rect", "line", "polyline", "polygon", "ellipse"}


def read_icon(path: pathlib.Path):
    if not NAME.match(path.stem):
        raise SystemExit(f"{path}: icon names are lower case words joined by _")
    match = ROOT.match(path.read_text())
    if not match:
        raise SystemExit(f"{path}: not a single <svg> element")
    attrs = dict(ATTR.findall(match.group(1)))
    if attrs.get("viewBox") != "0 0 24 24":
        raise SystemExit(f"{path}: the set draws on a 0 0 24 24 view box")
    fill = attrs.get("fill")
    if fill not in ("none", "currentColor"):
        raise SystemExit(f"{path}: the root's fill is none (a line drawing) or currentColor (a solid shape)")
    shapes = re.sub(r">\s+<", "><", match.group(2).strip())
    for tag in re.findall(r"<\s*/?\s*([\w:-]+)", shapes):
        if tag not in ALLOWED:
            raise SystemExit(f"{path}: <{tag}> is not a shape")
    if not shapes or ")svg" in shapes:
        raise SystemExit(f"{path}: no shapes, or text that would end the generated literal")
    enumerator = "".join(word.capitalize() for word in path.stem.split("_"))
    return enumerator, shapes, fill == "currentColor"


def main(folder: str, header: str, source: str) -> None:
    icons = [read_icon(p) for p in sorted(pathlib.Path(folder).glob("*.svg"))]
    if not icons:
        raise SystemExit(f"{folder}: no icons")
    seen = {}
    for enumerator, shapes, _ in icons:
        if shapes in seen:
            raise SystemExit(f"{enumerator} draws the same shapes as {seen[shapes]}")
        seen[shapes] = enumerator
    enumerators = "\n".join(f"  {e}," for e, _, _ in icons)
    pathlib.Path(header).parent.mkdir(parents=True, exist_ok=True)
    header_text = f"""// Generated from assets/icons by scripts/gen_icon_set.py: edit the icons there.
#pragma once

#include <cstddef>
#include <string_view>

namespace tavik::components {{

// One enumerator per icon of the set, in the order of their file names.
enum class Icon {{
{enumerators}
}};

inline constexpr std::size_t kIconCount = {len(icons)};

struct IconShapes {{
  std::string_view name;    // the file's name without .svg
  std::string_view shapes;  // the elements inside the root <svg>
  bool solid = false;       // filled in the icon's colour, not stroked
}};

// The shapes of one icon.
const IconShapes& icon_shapes(Icon which);

}}  // namespace tavik::components
"""
    rows = "\n".join(
        f'    {{"{p.stem}", R"svg({shapes})svg", {"true" if solid else "false"}}},'
        for p, (_, shapes, solid) in zip(sorted(pathlib.Path(folder).glob("*.svg")), icons))
    source_text = f"""// Generated from assets/icons by scripts/gen_icon_set.py: edit the icons there.
#include "src/ui/components/icon_set.h"

#include <array>

namespace tavik::components {{

namespace {{

constexpr std::array<IconShapes, kIconCount> kShapes = {{{{
{rows}
}}}};

}}  // namespace

const IconShapes& icon_shapes(Icon which) {{ return kShapes[static_cast<std::size_t>(which)]; }}

}}  // namespace tavik::components
"""
    for path, text in ((header, header_text), (source, source_text)):
        target = pathlib.Path(path)
        if not target.exists() or target.read_text() != text:
            target.write_text(text)


if __name__ == "__main__":
    if len(sys.argv) != 4:
        raise SystemExit(__doc__)
    main(*sys.argv[1:])
