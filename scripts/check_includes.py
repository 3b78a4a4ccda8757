#!/usr/bin/python3
"""Fails when a file of a module includes a header of a module of a higher layer.

The module table (name, layer, folder) is the one the configure step writes
into the build folder (module_layers.tsv). A file belongs to the module whose
folder is the longest prefix of its path; so does a header named in
`#include "..."`, where a generated `x.pb.h` stands for its `x.proto`. Files
and headers outside every module folder are not checked. The pairs listed in
the exceptions file ("from -> to: reason") are allowed.

A screen split into a frame and its areas is named in the areas file
("frame: area area ..."): an area includes no header of its frame nor of
another area of it, whatever their layers.

The shell's folder holds the shell: a module whose folder lies inside the
folder of a layer-6 module (the shell, the wiring root) is itself layer 6, so
state, sync and screens never hide among the shell's files.

usage: check_includes.py <module_layers.tsv> <source root> [<exceptions file> [<areas file>]]
"""

import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
EXCEPTION = re.compile(r"^\s*(\w+)\s*->\s*(\w+)\s*:")
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")


def read_table(path):
    modules = []  # (folder, name, layer), longest folder first
    with open(path, encoding="utf-8") as table:
        for line in table:
            if line.startswith("#") or not line.strip():
                continue
            name, layer, folder = line.rstrip("\n").split("\t")
            modules.append((folder.strip("/"), name, int(layer)))
    modules.sort(key=lambda m: len(m[0]), reverse=True)
    return modules


def read_exceptions(path):
    allowed = set()
    if not path or not os.path.exists(path):
        return allowed
    with open(path, encoding="utf-8") as lines:
        for number, line in enumerate(lines, 1):
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            match = EXCEPTION.match(line)
            if not match:
                raise SystemExit(f'{path}:{number}: want "from -> to: reason"')
            allowed.add((match.group(1), match.group(2)))
    return allowed


def read_areas(path):
    frame_of = {}  # area -> (frame, the frame's areas)
    if not path:
        return frame_of
    with open(path, encoding="utf-8") as lines:
        for number, line in enumerate(lines, 1):
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            frame, colon, rest = line.partition(":")
            areas = rest.split()
            if not colon or not frame.strip() or not areas:
                raise SystemExit(f'{path}:{number}: want "frame: area area ..."')
            for area in areas:
                frame_of[area] = (frame.strip(), set(areas))
    return frame_of


def owner(modules, path):
    for folder, name, layer in modules:
        if folder == "" or path.startswith(folder + "/"):
            return name, layer
    return None


SHELL_LAYER = 6


def misplaced(modules):
    shells = [(folder, name) for folder, name, layer in modules if layer == SHELL_LAYER]
    for folder, name, layer in sorted(modules):
        if layer == SHELL_LAYER:
            continue
        for shell_folder, shell in shells:
            if folder.startswith(shell_folder + "/"):
                yield (
                    f"{folder}/: {name} (layer {layer}) sits in the folder of {shell} (layer {SHELL_LAYER}); "
                    f"only the shell's own modules go there"
                )


def violations(modules, root, allowed, frame_of=None):
    paths = set()
    for folder, _, _ in modules:
        for directory, _, files in os.walk(os.path.join(root, folder)):
            for file_name in files:
                if file_name.endswith(SOURCE_SUFFIXES):
                    paths.add(os.path.relpath(os.path.join(directory, file_name), root))
    found = list(misplaced(modules))
    for path in sorted(paths):
        found.extend(check_file(modules, root, path, owner(modules, path), allowed, frame_of or {}))
    return found


def check_file(modules, root, path, source, allowed, frame_of):
    name, layer = source
    frame, areas = frame_of.get(name, (None, set()))
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as text:
        for number, line in enumerate(text, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            header = match.group(1)
            if header.endswith(".pb.h"):
                header = header[: -len(".pb.h")] + ".proto"
            target = owner(modules, header)
            if target is None:
                continue
            target_name, target_layer = target
            if target_layer > layer and (name, target_name) not in allowed:
                yield (
                    f"{path}:{number}: {name} (layer {layer}) includes "
                    f'"{match.group(1)}" of {target_name} (layer {target_layer})'
                )
            elif target_name != name and (target_name == frame or target_name in areas):
                what = "its frame" if target_name == frame else f"another area of {frame}"
                yield f'{path}:{number}: the area {name} includes "{match.group(1)}" of {what}, {target_name}'


def main(argv):
    if len(argv) not in (3, 4, 5):
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    modules = read_table(argv[1])
    allowed = read_exceptions(argv[3] if len(argv) >= 4 else None)
    frame_of = read_areas(argv[4] if len(argv) == 5 else None)
    found = violations(modules, argv[2], allowed, frame_of)
    for line in found:
        print(line)
    if found:
        print(
            f"{len(found)} finding(s): an include of a higher layer or across a frame's areas, a module in the shell's folder",
            file=sys.stderr,
        )
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
