#!/usr/bin/python3
"""A default browser for the end-to-end tests: it opens the page it is given
without following a redirect and starts the program with the Location, as a
browser does with a link of the program's own scheme.

    fake_browser.py --ca <pem> --program <path> <url>
    fake_browser.py --record <file> <url>

With --record it only writes the URL to the file, as a browser whose user
walks away from the page: the test hands over what it likes, later.
"""

import argparse
import subprocess
import sys


def main() -> int:
    parser = argparse.ArgumentParser()
    parser.add_argument("--ca")
    parser.add_argument("--program")
    parser.add_argument("--record")
    parser.add_argument("url")
    args = parser.parse_args()
    if args.record:
        with open(args.record, "a") as opened:
            opened.write(args.url + "\n")
        return 0
    location = subprocess.run(
        ["curl", "-s", "-o", "/dev/null", "-w", "%header{location}", "--cacert", args.ca, args.url],
        capture_output=True, text=True, timeout=30,
    ).stdout.strip()
    print(f"fake browser: {args.url} -> {location}", file=sys.stderr)
    if not location:
        return 1
    return subprocess.run([args.program, location], timeout=30).returncode


if __name__ == "__main__":
    sys.exit(main())
