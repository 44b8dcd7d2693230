#!/usr/bin/env python3
"""Writes natural.txt and natural-translation.txt: 16,381 strings of real programs.

The strings are the originals and translations of the compiled gettext
catalogs (.mo) installed on this machine, paired as their catalog pairs
them: string i of natural-translation.txt translates string i of
natural.txt. A fixed seed picks them, so that a machine gives the same
texts at every run. A source line holds one string, ended by CR LF or by
an LF that it keeps: a pair with a line break anywhere else, a CR, a NUL,
bytes that are no UTF-8 or more bytes than a line holds is left out, and
so is every pair but the first of an original text, which would only make
export warn of the texts translated two ways.

  bench/natural_source.py FOLDER [--root /usr/share/locale]
"""

import argparse
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lint_catalogs import read_catalog  # noqa: E402

COUNT = 16381


def fits_a_source_line(string):
    if b"\r" in string or b"\n" in string[:-1] or b"\0" in string or len(string) > 16381:
        return False
    try:
        string.decode("utf-8")
    except UnicodeDecodeError:
        return False
    return True


def source(target, strings):
    lines = [target.encode(), str(len(strings)).encode()] + strings
    return b"".join(line + (b"" if line.endswith(b"\n") else b"\r\n") for line in lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folder")
    parser.add_argument("--root", default="/usr/share/locale")
    args = parser.parse_args()

    catalogs = []
    for folder, _, files in os.walk(args.root):
        if folder.endswith("LC_MESSAGES"):
            catalogs += [os.path.join(folder, name) for name in files if name.endswith(".mo")]
    catalogs.sort()
    pairs = {}
    for catalog in catalogs:
        for o, t in read_catalog(catalog):
            if o and t and o not in pairs and fits_a_source_line(o) and fits_a_source_line(t):
                pairs[o] = t
    pairs = list(pairs.items())
    if len(pairs) < COUNT:
        print(f"natural_source.py: {len(pairs)} strings under {args.root}, fewer than {COUNT}",
              file=sys.stderr)
        return 1
    chosen = random.Random(1).sample(pairs, COUNT)
    for name, strings in (("natural", [o for o, _ in chosen]),
                          ("natural-translation", [t for _, t in chosen])):
        path = os.path.join(args.folder, name + ".txt")
        with open(path + ".part", "wb") as f:
            f.write(source(name + ".tbl", strings))
        os.replace(path + ".part", path)
    return 0


if __name__ == "__main__":
    sys.exit(main())
