#!/usr/bin/env python3
"""textbale-lint --reference held against real translations.

Reads the gettext message catalogs (.mo) installed on this machine, turns
each into an original source and a translation source (string i of one
translates string i of the other), lints each pair with
`textbale-lint --reference --no-table-file --json`, and counts the
findings by name. Pass --show NAME to print the pairs behind a name's
findings, to judge them by eye.

It depends on what the machine has installed, so it is no part of the test
suite.

  bench/lint_catalogs.py [--lint PATH] [--root /usr/share] [--show format]
"""

import argparse
import collections
import json
import os
import struct
import subprocess
import sys
import tempfile


def read_catalog(path):
    """The (original, translation) pairs of a .mo file, as bytes."""
    with open(path, "rb") as f:
        data = f.read()
    if len(data) < 28:
        return []
    magic = struct.unpack("<I", data[:4])[0]
    order = "<" if magic == 0x950412DE else ">" if magic == 0xDE120495 else None
    if order is None:
        return []
    _, count, originals, translations = struct.unpack(order + "4I", data[4:20])
    pairs = []
    for i in range(count):
        length, offset = struct.unpack(order + "2I", data[originals + 8 * i:originals + 8 * i + 8])
        original = data[offset:offset + length]
        length, offset = struct.unpack(order + "2I",
                                       data[translations + 8 * i:translations + 8 * i + 8])
        translation = data[offset:offset + length]
        if not original:
            continue  # the header
        # Context and plural forms: the singular of each.
        original = original.split(b"\x04")[-1].split(b"\0")[0]
        translation = translation.split(b"\0")[0]
        pairs.append((original, translation))
    return pairs


def fits_a_source_line(string):
    return (b"\r" not in string and b"\n" not in string[:-1] and b"\0" not in string
            and len(string) <= 16381)


def source(strings):
    lines = [b"out.tbl", str(len(strings)).encode()] + strings
    return b"".join(line + (b"" if line.endswith(b"\n") else b"\r\n") for line in lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--lint", default=os.path.join(here, "..", "build", "textbale-lint"))
    parser.add_argument("--root", default="/usr/share")
    parser.add_argument("--show", action="append", default=[])
    args = parser.parse_args()

    catalogs = []
    for folder, _, files in os.walk(args.root):
        if folder.endswith("LC_MESSAGES"):
            catalogs += [os.path.join(folder, name) for name in files if name.endswith(".mo")]
    catalogs.sort()

    counts = collections.Counter()
    strings = 0
    used = 0
    # A lint from before --no-table-file is held against a table file that
    # is there, so that it finds none missing.
    usage = subprocess.run([args.lint, "--help"], capture_output=True, check=False).stdout
    table_option = ["--no-table-file"] if b"--no-table-file" in usage else []
    with tempfile.TemporaryDirectory() as work:
        open(os.path.join(work, "out.tbl"), "wb").close()
        original_path = os.path.join(work, "original.txt")
        translation_path = os.path.join(work, "translation.txt")
        for catalog in catalogs:
            pairs = [(o, t) for o, t in read_catalog(catalog)
                     if t and fits_a_source_line(o) and fits_a_source_line(t)]
            # A source holds at most 16381 strings.
            for start in range(0, len(pairs), 16381):
                chunk = pairs[start:start + 16381]
                if not chunk:
                    continue
                used += 1
                strings += len(chunk)
                with open(original_path, "wb") as f:
                    f.write(source([o for o, _ in chunk]))
                with open(translation_path, "wb") as f:
                    f.write(source([t for _, t in chunk]))
                run = subprocess.run([args.lint, "--json"] + table_option +
                                     ["--reference", original_path, translation_path],
                                     capture_output=True, cwd=work, check=False)
                for finding in json.loads(run.stdout or b"[]"):
                    if finding["file"] != translation_path:
                        continue
                    counts[(finding["severity"], finding["name"])] += 1
                    if finding["name"] in args.show:
                        index = finding["line"] - 3
                        original, translation = chunk[index] if 0 <= index < len(chunk) else (b"", b"")
                        print(f"{catalog}: {finding['name']}: {finding['message']}\n"
                              f"    {original!r}\n    {translation!r}")
    print(f"{len(catalogs)} catalogs, {used} pairs of sources, {strings} translated strings")
    for (severity, name), count in sorted(counts.items()):
        print(f"{severity:8} {name:20} {count}")


if __name__ == "__main__":
    sys.exit(main())
