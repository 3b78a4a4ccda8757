#!/usr/bin/env python3
"""Checks that the Credits list (assets/credits.tsv) names every component the
program links or loads: the libraries on its link line (read from the build's
build.ninja), the libraries it opens at run time (dlopen in the sources) and
those behind the GStreamer elements its own pipelines use. A library the
tables below do not know fails too, so a new one is looked at once.

Usage: check_credits.py <source dir> <build dir>"""

import re
import sys
from pathlib import Path

PROGRAM = "desktop_host/tavik-chat"

# Library name (lib<name>.so / .a) -> the Credits entry that covers it.
LIBRARIES = {
    "webkit2gtk-4.1": "WebKitGTK", "javascriptcoregtk-4.1": "WebKitGTK",
    "gtk-3": "GTK", "gdk-3": "GTK",
    "glib-2.0": "GLib", "gio-2.0": "GLib", "gobject-2.0": "GLib", "gmodule-2.0": "GLib",
    "soup-3.0": "libsoup",
    "gstreamer-1.0": "GStreamer", "gstbase-1.0": "GStreamer", "gstsdp-1.0": "GStreamer",
    "gstwebrtc-1.0": "GStreamer",
    "atk-1.0": "ATK", "cairo": "cairo", "cairo-gobject": "cairo", "gdk_pixbuf-2.0": "gdk-pixbuf",
    "harfbuzz": "HarfBuzz", "pango-1.0": "Pango", "pangocairo-1.0": "Pango",
    "json-glib-1.0": "JSON-GLib", "secret-1": "libsecret", "xml2": "libxml2",
    "ebook-contacts-1.2": "libebook-contacts", "edataserver-1.2": "libebook-contacts",
    "notify": "libnotify", "curl": "libcurl", "crypto": "OpenSSL", "ssl": "OpenSSL",
    "protobuf": "Protocol Buffers", "sqlite3": "SQLite", "dav1d": "dav1d",
    "zip": "libzip", "z": "zlib", "deflate": "libdeflate",
    "fontconfig": "Fontconfig", "freetype": "FreeType",
    "tavik_fmt": "fmt", "tavik_spdlog": "spdlog",
}

# GStreamer element (or device monitor) named in a source -> the Credits
# entries of the libraries its plugin loads.
ELEMENTS = {
    "webrtcbin": ["libnice", "libsrtp"],
    "nicesrc": ["libnice"], "nicesink": ["libnice"],
    "opusenc": ["Opus"], "opusdec": ["Opus"],
    "vp8enc": ["libvpx"], "vp8dec": ["libvpx"],
    "jpegenc": ["libjpeg-turbo"],
    "autoaudiosrc": ["PulseAudio client library"], "autoaudiosink": ["PulseAudio client library"],
    "gst_device_monitor_new": ["PipeWire", "PulseAudio client library"],
}

# The C and C++ runtimes: part of the system, not components of ours.
SYSTEM = {"c", "m", "dl", "rt", "pthread", "stdc++", "gcc_s", "atomic"}


def credits_names(source: Path) -> set:
    names = set()
    for line in (source / "assets" / "credits.tsv").read_text(encoding="utf-8").splitlines():
        if line.strip() and not line.startswith("#"):
            names.add(line.split("\t", 1)[0])
    return names


def linked_libraries(build: Path, own_prefixes: tuple) -> set:
    text = (build / "build.ninja").read_text(encoding="utf-8")
    match = re.search(rf"^build {re.escape(PROGRAM)}:.*?\n((?:  .*\n)+)", text, re.MULTILINE)
    if match is None:
        raise SystemExit(f"no link statement for {PROGRAM} in {build / 'build.ninja'}")
    libraries = re.search(r"^  LINK_LIBRARIES = (.*)$", match.group(1), re.MULTILINE)
    names = set()
    for token in (libraries.group(1).split() if libraries else []):
        if token.startswith("-l"):
            names.add(token[2:])
            continue
        path = Path(token)
        found = re.fullmatch(r"lib(.+?)\.(?:so(?:\.[0-9.]+)?|a)", path.name)
        if found is None:
            continue
        # The build's own module libraries are ours; third_party's are not.
        if not path.is_absolute() and not token.startswith("third_party/") and token.startswith(own_prefixes):
            continue
        names.add(found.group(1))
    return names


def program_sources(source: Path):
    for folder in ("src", "desktop_host", "veltra", "client_store", "wire", "config", "oauth_bridge"):
        for path in (source / folder).rglob("*"):
            if path.suffix in (".cpp", ".h") and not path.stem.endswith("_test") and "testing" not in path.parts:
                yield path


def loaded_libraries_and_elements(source: Path):
    loaded, elements = set(), set()
    element_pattern = re.compile(r"\b(" + "|".join(map(re.escape, ELEMENTS)) + r")\b")
    for path in program_sources(source):
        text = path.read_text(encoding="utf-8", errors="replace")
        loaded.update(re.findall(r'dlopen\("lib([A-Za-z0-9_.+-]+?)\.so', text))
        elements.update(element_pattern.findall(text))
    return loaded, elements


def problems(source: Path, build: Path) -> list:
    names = credits_names(source)
    own = tuple(p.name + "/" for p in source.iterdir() if p.is_dir() and p.name != "third_party")
    out = []
    loaded, elements = loaded_libraries_and_elements(source)
    for library in sorted(linked_libraries(build, own) | loaded):
        if library in SYSTEM:
            continue
        entry = LIBRARIES.get(library)
        if entry is None:
            out.append(f"lib{library}: the program links or loads it, and no Credits entry is known for it "
                       "(add it to scripts/check_credits.py, and to assets/credits.tsv)")
        elif entry not in names:
            out.append(f"lib{library}: the program links or loads it; assets/credits.tsv lacks \"{entry}\"")
    for element in sorted(elements):
        for entry in ELEMENTS[element]:
            if entry not in names:
                out.append(f"{element}: the program's pipelines use it; assets/credits.tsv lacks \"{entry}\"")
    return out


def main() -> int:
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    found = problems(Path(sys.argv[1]), Path(sys.argv[2]))
    for line in found:
        print(line, file=sys.stderr)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
