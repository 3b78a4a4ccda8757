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

Where the table also lists each module's DEPS and TEST_DEPS (two more
columns, comma-separated), a module's test files (`*_test.cpp` in its folder,
and its `testing/` folder) include only headers of what the module's tests
link: the module, its TEST_DEPS (a `<module>_testing` library standing for
that module and its own TEST_DEPS), and what those depend on in turn. The
tests of several modules link into one executable, so the link alone no
longer refuses a module they did not declare.

Where a module's row also names its public headers (a sixth column,
comma-separated file names in its folder: PUBLIC_HEADERS in its
tavik_module), a file of another module includes only those of its
headers, and what lies in its testing/ folder: the rest is the module's own.

A DEPS entry that names a module of the table while no file of the module
(product or test) includes a header of it is reported as a warning, on
standard error: the check does not fail for it.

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
    links = {}  # name -> (deps, test deps), where the table lists them
    public = {}  # name -> its public headers, where the table lists them
    with open(path, encoding="utf-8") as table:
        for line in table:
            if line.startswith("#") or not line.strip():
                continue
            columns = line.rstrip("\n").split("\t")
            name, layer, folder = columns[:3]
            modules.append((folder.strip("/"), name, int(layer)))
            if len(columns) in (5, 6):
                links[name] = tuple([d for d in column.split(",") if d] for column in columns[3:5])
            if len(columns) == 6:
                public[name] = {h for h in columns[5].split(",") if h}
    modules.sort(key=lambda m: len(m[0]), reverse=True)
    return modules, links, public


def test_reach(links, name):
    """The modules that the tests of `name` link, or None where the table does not say."""
    if name not in links:
        return None
    reach, todo = set(), [name]

    def take(dep):
        if dep.endswith("_testing"):
            # A module's test support links the module and its TEST_DEPS.
            owner = dep[: -len("_testing")]
            if owner in links and owner not in reach:
                todo.append(owner)
                for test_dep in links[owner][1]:
                    if test_dep != dep:
                        take(test_dep)
        elif dep not in reach:
            todo.append(dep)

    for test_dep in links[name][1]:
        take(test_dep)
    while todo:
        current = todo.pop()
        if current in reach:
            continue
        reach.add(current)
        # A module's generated records come with it.
        if current + "_records" in links:
            todo.append(current + "_records")
        todo.extend(links.get(current, ([], []))[0])
    return reach


def is_test_file(folder, path):
    rel = path[len(folder) + 1 :] if folder else path
    return rel.startswith("testing/") or ("/" not in rel and rel.endswith("_test.cpp"))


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


def source_paths(modules, root):
    paths = set()
    for folder, _, _ in modules:
        for directory, _, files in os.walk(os.path.join(root, folder)):
            for file_name in files:
                if file_name.endswith(SOURCE_SUFFIXES):
                    paths.add(os.path.relpath(os.path.join(directory, file_name), root))
    return paths


def module_includes(modules, root, path):
    """(line number, header as written, (module, layer)) for each include of a module's header."""
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as text:
        for number, line in enumerate(text, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            header = match.group(1)
            if header.endswith(".pb.h"):
                header = header[: -len(".pb.h")] + ".proto"
            target = owner(modules, header)
            if target is not None:
                yield number, match.group(1), target


def unused_deps(modules, root, links):
    """A warning for each DEPS entry of a module that no file of the module includes."""
    names = {name for _, name, _ in modules}
    included = {}
    for path in source_paths(modules, root):
        name = owner(modules, path)[0]
        included.setdefault(name, set()).update(t[0] for _, _, t in module_includes(modules, root, path))
    for name in sorted(links):
        for dep in links[name][0]:
            if dep in names and dep != name and dep not in included.get(name, set()):
                yield f"warning: {name} lists {dep} in its DEPS, but no file of {name} includes a header of it"


def violations(modules, root, allowed, frame_of=None, links=None, public=None):
    paths = source_paths(modules, root)
    folders = {name: folder for folder, name, _ in modules}
    contracts = {name: (folders[name], headers) for name, headers in (public or {}).items() if name in folders}
    reaches = {}
    found = list(misplaced(modules))
    for path in sorted(paths):
        name, layer = owner(modules, path)
        reach = None
        if is_test_file(folders[name], path):
            if name not in reaches:
                reaches[name] = test_reach(links or {}, name)
            reach = reaches[name]
        found.extend(check_file(modules, root, path, (name, layer), allowed, frame_of or {}, reach, contracts))
    return found


def internal_header(contracts, target_name, written):
    """Whether `written` is a header of a module with public headers that is none of them."""
    if target_name not in contracts:
        return False
    folder, headers = contracts[target_name]
    rel = written[len(folder) + 1 :] if folder else written
    return not rel.startswith("testing/") and rel not in headers


def check_file(modules, root, path, source, allowed, frame_of, reach=None, contracts=None):
    name, layer = source
    frame, areas = frame_of.get(name, (None, set()))
    contracts = contracts or {}
    for number, written, (target_name, target_layer) in module_includes(modules, root, path):
        if target_layer > layer and (name, target_name) not in allowed:
            yield (
                f"{path}:{number}: {name} (layer {layer}) includes "
                f'"{written}" of {target_name} (layer {target_layer})'
            )
        elif target_name != name and (target_name == frame or target_name in areas):
            what = "its frame" if target_name == frame else f"another area of {frame}"
            yield f'{path}:{number}: the area {name} includes "{written}" of {what}, {target_name}'
        elif target_name != name and internal_header(contracts, target_name, written):
            shown = ", ".join(sorted(contracts[target_name][1]))
            yield (
                f'{path}:{number}: {name} includes "{written}", a header of {target_name} outside its '
                f"public headers ({shown})"
            )
        elif reach is not None and target_name not in reach:
            yield (
                f'{path}:{number}: a test file of {name} includes "{written}" of {target_name}, '
                f"which the TEST_DEPS of {name} do not reach"
            )


def main(argv):
    if len(argv) not in (3, 4, 5):
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    modules, links, public = read_table(argv[1])
    allowed = read_exceptions(argv[3] if len(argv) >= 4 else None)
    frame_of = read_areas(argv[4] if len(argv) == 5 else None)
    found = violations(modules, argv[2], allowed, frame_of, links, public)
    for line in unused_deps(modules, argv[2], links):
        print(line, file=sys.stderr)
    for line in found:
        print(line)
    if found:
        print(
            f"{len(found)} finding(s): an include of a higher layer, across a frame's areas, past a test's "
            "TEST_DEPS or past a module's public headers, or a module in the shell's folder",
            file=sys.stderr,
        )
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
