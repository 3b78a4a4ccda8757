#!/usr/bin/env python3
"""Fails where a screen builds again what the kit already holds.

Each rule names the one home of a piece of the kit and fails for a copy of
it anywhere else in the product sources (tests and their fixtures excepted):

- a dimmed dialog backdrop (a fixed element over the whole window, or an
  absolute one over its container, with a black see-through background):
  components::overlay;
- inline icon markup, an `<svg` or a shape (`<path`, `<circle`, `<rect`,
  `<line`, `<polyline`, `<polygon`, `<ellipse`): the icon set,
  assets/icons/*.svg drawn by components::icon (src/ui/components/icons.h);
- the Law Enforcement refusal text: le_mode::kLeModeRefusalText;
- a colour of the theme named again, a constant set to a `var(--tc-...)`
  reference: src/ui/components/palette.h;
- a local trim, whatever its name: a `trimmed(` helper, a search for the
  first and the last character that is not white space, or loops that drop
  blanks from both ends: models::trimmed (or models::trim_white_space).

String rules read string literals only (adjacent literals joined, as the
compiler joins them), so a comment may quote what it explains.

Usage: check_kit.py <source root>
"""

import pathlib
import re
import sys

SOURCE_DIRS = ("src", "desktop_host")
SKIP_PARTS = {"testing", "third_party", "build", "build-san", "bench", "fuzz", "node_modules"}
OVERLAY_HOME = {"src/ui/components/overlay.cpp"}
# The shapes live in assets/icons/*.svg (outside the sources read here); the
# icon function frames them, and the import guides' drawings are the one
# illustration of the program.
ICON_HOME = ("src/ui/components/icons.cpp", "src/ui/components/icons/guide_drawings.h")
REFUSAL_HOME = {"src/ui/state/le_mode/le_mode.h"}
TRIMMED_HOME = {"src/models/white_space.h", "src/models/white_space.cpp"}
PALETTE_HOME = {"src/ui/components/palette.h"}
REFUSAL_TEXT = "You can't do this in law enforcement mode"

# Backdrops still built by hand, each with its reason. Meant to be empty; a
# line that no backdrop needs any more is reported.
BACKDROP_EXCEPTIONS = {
    "src/ui/chat_list/chat_list_screen/search_area.cpp":
        "the filter menu drops down under the search field: its card is placed in the search area, "
        "not in a window-wide frame",
}

DIM = re.compile(r"background(?:-color)?:rgba\(0,0,0,(?:0?\.\d+|1)\)")
SHAPE = re.compile(r"<(?:svg|path|circle|rect|line|polyline|polygon|ellipse)[\s/>]")
COVERS = re.compile(r"inset:0[;\"]|inset:0$|top:0;.*bottom:0|bottom:0;.*top:0")
# A constant named for a theme colour: `kName = "var(--tc-...)"`.
PALETTE_ALIAS = re.compile(r'\bk[A-Z]\w*[ \t]*=[ \t]*"var\(--tc-[\w-]+\)"[ \t]*;')
# A definition: its parameter is declared (a type, then a name), which a
# variable named trimmed, initialised from a call, is not.
TRIMMED_HELPER = re.compile(
    r"^[ \t]*(?:static[ \t]+|inline[ \t]+)*(?:std::string|auto)[ \t]+trimmed[ \t]*"
    r"\([ \t]*(?:const[ \t]+)?[\w:]+(?:<[^>]*>)?[ \t]*[&*]?[ \t]*\w+[ \t]*\)|"
    r"\bauto[ \t]+trimmed[ \t]*=[ \t]*\[", re.M)
# A trim under another name: the first and the last character outside a
# white-space set (a literal of blanks or a constant named for them), or a
# loop dropping blanks from the front followed by one dropping them from the
# back.
WHITE_SET = r"(?:\"(?:[ ]|\\[tnrfv])+\"|\w*(?:[Ss]pace|[Bb]lank|WHITE)\w*)"
TRIM_BODY = re.compile(
    r"find_first_not_of\(\s*(?P<set>" + WHITE_SET + r")\s*\)[\s\S]{0,400}?find_last_not_of\(\s*(?P=set)\s*\)|"
    r"while[ \t]*\([^\n]*(?:space|blank|' ')[^\n]*\)[ \t]*\w+\.remove_prefix\(1\);[ \t]*\n"
    r"[ \t]*while[ \t]*\([^\n]*(?:space|blank|' ')[^\n]*\)[ \t]*\w+\.remove_suffix\(1\);",
    re.I)


def product_files(root: pathlib.Path):
    for folder in SOURCE_DIRS:
        for path in sorted(p for suffix in ("*.cpp", "*.h") for p in (root / folder).rglob(suffix)):
            rel = path.relative_to(root)
            if set(rel.parts) & SKIP_PARTS or path.name.endswith("_test.cpp"):
                continue
            yield path, rel.as_posix()


def literal_runs(text: str):
    """(line, joined text) of each run of adjacent string literals."""
    runs = []
    i, n = 0, len(text)
    current, start = None, 0
    line = 1

    def close():
        nonlocal current
        if current is not None:
            runs.append((start, "".join(current)))
            current = None

    while i < n:
        c = text[i]
        if c == "\n":
            line += 1
            i += 1
            continue
        if c in " \t\r" or (c == "\\" and text.startswith("\n", i + 1)):
            i += 1
            continue
        if text.startswith("//", i):
            end = text.find("\n", i)
            i = n if end < 0 else end
            continue
        if text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            line += text.count("\n", i, end)
            i = end
            continue
        raw = re.match(r'(?:u8|u|U|L)?R"([^(\s]*)\(', text[i:i + 24])
        if raw and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            closing = ")" + raw.group(1) + '"'
            body_start = i + raw.end()
            end = text.find(closing, body_start)
            end = n if end < 0 else end
            if current is None:
                current, start = [], line
            current.append(text[body_start:end])
            line += text.count("\n", i, end)
            i = end + len(closing)
            continue
        if c == '"':
            j = i + 1
            chars = []
            while j < n and text[j] != '"':
                if text[j] == "\\" and j + 1 < n:
                    chars.append(text[j:j + 2].replace('\\"', '"'))
                    j += 2
                    continue
                chars.append(text[j])
                j += 1
            if current is None:
                current, start = [], line
            current.append("".join(chars))
            i = j + 1
            continue
        if c == "'":
            j = i + 1
            while j < n and text[j] != "'":
                j += 2 if text[j] == "\\" else 1
            close()
            i = j + 1
            continue
        close()
        i += 1
    close()
    return runs


def dimmed_backdrop(literal: str) -> bool:
    css = re.sub(r"\s+", "", literal)
    return ("position:fixed" in css or "position:absolute" in css) and COVERS.search(css) is not None and DIM.search(css) is not None


def file_faults(rel: str, text: str):
    faults = []
    for line, literal in literal_runs(text):
        if rel not in OVERLAY_HOME and rel not in BACKDROP_EXCEPTIONS and dimmed_backdrop(literal):
            faults.append((line, "a dimmed backdrop: build the dialog on components::overlay"))
        if not rel.startswith(ICON_HOME) and SHAPE.search(literal):
            faults.append((line, "inline icon markup: draw it from the icon set (src/ui/components/icons.h)"))
        if rel not in REFUSAL_HOME and REFUSAL_TEXT in literal:
            faults.append((line, "the refusal text: use le_mode::kLeModeRefusalText"))
    if rel not in PALETTE_HOME:
        for match in PALETTE_ALIAS.finditer(text):
            faults.append((text.count("\n", 0, match.start()) + 1, "a theme colour named again: use src/ui/components/palette.h"))
    if rel not in TRIMMED_HOME:
        for match in TRIMMED_HELPER.finditer(text):
            faults.append((text.count("\n", 0, match.start()) + 1, "a local trimmed helper: use models::trimmed"))
        for match in TRIM_BODY.finditer(text):
            faults.append((text.count("\n", 0, match.start()) + 1, "a local trim: use models::trimmed"))
    return faults


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    root = pathlib.Path(argv[1])
    count = 0
    for rel in BACKDROP_EXCEPTIONS:
        path = root / rel
        if not path.exists() or not any(dimmed_backdrop(lit) for _, lit in literal_runs(path.read_text())):
            print(f"warning: {rel} builds no backdrop any more: drop it from BACKDROP_EXCEPTIONS")
    for path, rel in product_files(root):
        for line, message in file_faults(rel, path.read_text(encoding="utf-8", errors="replace")):
            print(f"{rel}:{line}: {message}")
            count += 1
    if count:
        print(f"{count} copies of the kit outside it", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
