#!/usr/bin/python3
"""Rewrites the paths of moved folders in every tracked text file.

After `git mv old new` of module folders, every `#include "old/..."`, every
path in a CMake list, a script, a test or a document still names the old
folder. Given the moves (one "old new" pair a line, paths from the repository
root), this replaces each mention of an old folder, or of a file under it,
with the new one; `old/x` never matches `old_more/x`. Then it formats the C++
files it changed, since their include blocks sort differently now.

Run it again over a branch that added includes of the old paths meanwhile:
what already names the new folders is left alone. Historical records
(bench/HISTORY.md) keep the paths they were written with.

usage: rewrite_paths.py <moves file> [<clang-format>]
"""

import re
import subprocess
import sys

KEEP = {"bench/HISTORY.md"}
CPP = (".h", ".hpp", ".cpp", ".cc")


def read_moves(path):
    moves = {}
    with open(path, encoding="utf-8") as lines:
        for number, line in enumerate(lines, 1):
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            parts = line.split()
            if len(parts) != 2:
                raise SystemExit(f'{path}:{number}: want "old new"')
            moves[parts[0].strip("/")] = parts[1].strip("/")
    return moves


def pattern(moves):
    # Longest first, so a moved subfolder wins over its moved parent.
    names = sorted(moves, key=len, reverse=True)
    return re.compile(r"(?<![\w.-])(" + "|".join(re.escape(n) for n in names) + r")(?![\w.-])")


def rewrite(text, moves, found):
    return found.sub(lambda m: moves[m.group(1)], text)


def main(argv):
    if len(argv) not in (2, 3):
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    moves = read_moves(argv[1])
    clang_format = argv[2] if len(argv) == 3 else "clang-format-14"
    found = pattern(moves)
    files = subprocess.run(["git", "ls-files", "-z"], check=True, capture_output=True).stdout.decode().split("\0")
    changed = []
    for path in files:
        if not path or path in KEEP:
            continue
        try:
            with open(path, encoding="utf-8") as source:
                text = source.read()
        except (UnicodeDecodeError, FileNotFoundError, IsADirectoryError):
            continue
        new = rewrite(text, moves, found)
        if new != text:
            with open(path, "w", encoding="utf-8") as target:
                target.write(new)
            changed.append(path)
    cpp = [path for path in changed if path.endswith(CPP)]
    for start in range(0, len(cpp), 64):
        subprocess.run([clang_format, "-i", "--style=file", *cpp[start : start + 64]], check=True)
    print(f"{len(changed)} file(s) rewritten, {len(cpp)} of them formatted")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
