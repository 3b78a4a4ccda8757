#!/usr/bin/env python3
"""Compiler launcher of the precompiled-header holders.

usage: pch_sum.py <build dir> <source dir> <compiler command...>

Runs the command; when it wrote a .pch, writes <pch>.sum beside it. ccache
hashes the .sum in place of the PCH (pch_external_checksum). A PCH holds its
clone's absolute paths, so its own bytes differ between clones; the sum covers
what the PCH is made of instead: the command and every file the depfile names,
with the two folders' paths taken out. Files compiled with the PCH then hit the
cache from a clone in any folder, and any change to the PCH's inputs misses.
"""
import hashlib
import subprocess
import sys

roots, command = sys.argv[1:3], sys.argv[3:]
# The longer path first: the build folder is often inside the source folder.
roots.sort(key=len, reverse=True)


def neutral(text):
    for root in roots:
        text = text.replace(root, "<root>")
    return text


status = subprocess.call(command)
if status == 0 and "-o" in command and "-MF" in command:
    out = command[command.index("-o") + 1]
    if out.endswith(".pch"):
        digest = hashlib.sha256()
        digest.update(neutral("\0".join(command)).encode())
        with open(command[command.index("-MF") + 1]) as f:
            deps = f.read().replace("\\\n", " ").split(":", 1)[1].split()
        for dep in sorted(set(deps)):
            digest.update(b"\0" + neutral(dep).encode() + b"\0")
            with open(dep, "rb") as f:
                digest.update(f.read())
        with open(out + ".sum", "w") as f:
            f.write(digest.hexdigest() + "\n")
sys.exit(status)
