#!/usr/bin/env python3
"""Fails for a hook struct that does not register its members.

A hook struct is a struct in a product header whose name ends in Hooks,
Services or Backend and that holds std::function members: what a lower
module asks a higher one (through the wiring root) to fill. Each must be
registered with VELTRA_REGISTER_HOOKS beside its install function, so that
the wiring test sees it when nothing fills it.

Usage: check_hook_registry.py <source root>
"""

import pathlib
import re
import sys

STRUCT = re.compile(r"^struct (\w+(?:Hooks|Services|Backend)) \{$")
SKIP_PARTS = {"testing", "third_party", "build", "build-san", "bench", "fuzz"}


def product_files(root: pathlib.Path, suffix: str):
    for path in root.rglob(f"*{suffix}"):
        parts = set(path.relative_to(root).parts)
        if parts & SKIP_PARTS or any(p.startswith("build") for p in parts):
            continue
        yield path


def hook_structs(header: str):
    """(name, line) of each hook struct the header declares."""
    lines = header.splitlines()
    for i, line in enumerate(lines):
        match = STRUCT.match(line)
        if not match:
            continue
        for body in lines[i + 1:]:
            if body.startswith("};"):
                break
            if "std::function<" in body:
                yield match.group(1), i + 1
                break


def unregistered(root: pathlib.Path):
    sources = "\n".join(p.read_text(errors="replace") for p in product_files(root, ".cpp"))
    missing = []
    for header in product_files(root, ".h"):
        for name, line in hook_structs(header.read_text(errors="replace")):
            if not re.search(rf"VELTRA_REGISTER_HOOKS\(\s*{name}\s*,", sources):
                missing.append(f"{header.relative_to(root)}:{line}: {name}")
    return sorted(missing)


def main(argv):
    root = pathlib.Path(argv[1] if len(argv) > 1 else ".").resolve()
    missing = unregistered(root)
    for entry in missing:
        print(f"{entry} is a hook struct without VELTRA_REGISTER_HOOKS beside its install function")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
