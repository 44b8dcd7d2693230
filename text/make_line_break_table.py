#!/usr/bin/env python3
"""Writes text/line_break_table.inc from Unicode's character data.

The table gives each code point its line breaking class and its columns,
as the line breaker of text/line_break.h reads them: one 32-bit entry per
run of code points that share both, sorted, the run's first code point in
the top 24 bits, its columns in bits 6-7 and its class in bits 0-5.

It takes the characters of one Unicode version (14.0 by default, the one
gettext's tools on this system wrap by); characters assigned later are read
as unassigned. The data comes from Debian's unicode-data package:

  text/make_line_break_table.py [--data /usr/share/unicode] [--version 14.0]
"""

import argparse
import os
import re

# The order of the classes is that of enum LineBreakClass in line_break.h.
CLASSES = ("BK CR LF CM NL SG WJ ZW GL SP ZWJ B2 BA BB HY CB CL CP EX IN NS OP QU IS NU PO "
           "PR SY AI AL CJ EB EM H2 H3 HL ID JL JV JT RI SA XX OP_EA CP_EA").split()


def ranges(path):
    """(first, last, value) for the @missing lines, then for the others."""
    missing, listed = [], []
    for line in open(path, encoding="utf-8"):
        m = re.match(r"#\s*@missing:\s*([0-9A-F]+)\.\.([0-9A-F]+)\s*;\s*(\w+)", line)
        if m:
            missing.append((int(m.group(1), 16), int(m.group(2), 16), m.group(3)))
            continue
        line = line.split("#")[0].strip()
        if not line:
            continue
        points, value = [p.strip() for p in line.split(";")[:2]]
        first, _, last = points.partition("..")
        listed.append((int(first, 16), int(last or first, 16), value))
    return missing, listed


def fill(size, default, entries):
    values = [default] * size
    for first, last, value in entries:
        values[first:last + 1] = [value] * (last - first + 1)
    return values


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--data", default="/usr/share/unicode")
    parser.add_argument("--version", default="14.0")
    parser.add_argument("--output", default=os.path.join(os.path.dirname(__file__),
                                                         "line_break_table.inc"))
    args = parser.parse_args()
    size = 0x110000
    data = lambda name: os.path.join(args.data, name)
    version = tuple(int(x) for x in args.version.split("."))

    age = fill(size, None, [(a, b, tuple(int(x) for x in v.split(".")))
                            for a, b, v in ranges(data("DerivedAge.txt"))[1]])
    assigned = [a is not None and a <= version for a in age]

    # The @missing lines give unassigned code points their class.
    missing, listed = ranges(data("LineBreak.txt"))
    defaults = fill(size, "XX", missing)
    classes = fill(size, "XX", missing + listed)
    missing, listed = ranges(data("EastAsianWidth.txt"))
    width_defaults = fill(size, "N", missing)
    east_asian = fill(size, "N", missing + listed)

    category = ["Cn"] * size
    bidi = ["L"] * size
    pending = None
    for line in open(data("UnicodeData.txt"), encoding="utf-8"):
        fields = line.split(";")
        code, name, gc = int(fields[0], 16), fields[1], fields[2]
        if name.endswith(", First>"):
            pending = code
            continue
        first = pending if name.endswith(", Last>") else code
        pending = None
        category[first:code + 1] = [gc] * (code - first + 1)
        bidi[first:code + 1] = [fields[4]] * (code - first + 1)

    entries = []
    previous = None
    for code in range(size):
        if assigned[code]:
            cls, gc, eaw = classes[code], category[code], east_asian[code]
        else:
            cls, gc, eaw = defaults[code], "Cn", width_defaults[code]
        # Complex context scripts break as letters, their marks too: gettext's
        # tools part a vowel sign or a coeng from a sign that breaks after.
        if cls == "SA":
            cls = "AL"
        if cls == "OP" and eaw in ("F", "W", "H"):
            cls = "OP_EA"
        if cls == "CP" and eaw in ("F", "W", "H"):
            cls = "CP_EA"
        # Marks that take no room of their own: non-spacing by their
        # direction (a vowel sign written beside its letter takes a column
        # though it is Mn), enclosing marks, format characters (the soft
        # hyphen too), controls and the line and paragraph separators.
        if (assigned[code] and bidi[code] == "NSM") or gc in ("Me", "Cc", "Zl", "Zp") \
                or gc == "Cf" or 0x1160 <= code <= 0x11FF or code == 0x200B:
            columns = 0
        elif eaw in ("W", "F"):
            columns = 2
        else:
            columns = 1
        value = (columns, CLASSES.index(cls))
        if value != previous:
            entries.append((code, value))
            previous = value

    with open(args.output, "w", encoding="utf-8") as out:
        out.write("// Written by text/make_line_break_table.py from Unicode %s's character\n"
                  "// data (Unicode, Inc.'s data licence); do not edit.\n" % args.version)
        out.write("// %d runs: first code point << 8 | columns << 6 | class.\n" % len(entries))
        for i in range(0, len(entries), 6):
            row = entries[i:i + 6]
            out.write(" ".join("0x%08Xu," % (code << 8 | columns << 6 | cls)
                               for code, (columns, cls) in row) + "\n")


if __name__ == "__main__":
    main()
