#!/usr/bin/env python3
# Writes source/library_names.inc: the names that the usual C, C++ and
# POSIX headers declare at file scope or as macros, as glibc declares them
# for GCC and Clang and as MinGW-w64 declares them, each with the first
# header (in the order of kHeaders) that declares it for the first compiler
# of kConfigs that declares it at all. A constant of such a name does not
# compile after that header, so textbale-names refuses it.
#
#   python3 source/make_library_names.py [--output FILE]
#
# Run it again, on a machine with gcc, g++, clang, clang++ and the MinGW-w64
# cross compilers, when a new C library or compiler is to be covered, and
# commit what it writes. A compiler that is missing is skipped and said so.
#
# What a header declares is what the compiler says of it, not a parse of
# its text: every identifier of the preprocessed headers is tried as
# "enum { NAME = 0 };" after them, and the ones the compiler refuses are
# declared there; every macro that -dM shows is one too. Names that C
# reserves to the compiler (__x, _X), keywords and the compilers' own
# predefined macros are left out: source/identifiers.cc refuses them with
# its own reasons.

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

# A header that others include comes before them, so that a name is told
# as its own header's: NULL as <stddef.h>'s, environ as <unistd.h>'s,
# which glibc's <signal.h> includes.
kHeaders = [
    "stddef.h", "limits.h", "stdint.h", "errno.h", "ctype.h", "locale.h", "string.h",
    "stdio.h", "stdlib.h", "math.h", "time.h", "unistd.h", "fcntl.h", "signal.h",
]
kCxxHeaders = [
    "cstdio", "cstdlib", "cstring", "cmath", "cerrno", "climits", "cstdint", "cstddef",
    "csignal", "clocale", "cctype", "ctime",
]

# Each compiler with its language and the modes it is asked in: the oldest
# and newest levels, since a level can drop a declaration (gets goes with
# C11 and C++14) as well as add one; glibc's C with _GNU_SOURCE too, as
# g++ always compiles it.
kConfigs = [
    ("gcc", "c", [["-std=c99"], ["-std=c99", "-D_GNU_SOURCE"], ["-std=gnu2x", "-D_GNU_SOURCE"]]),
    ("g++", "c++", [["-std=c++11"], ["-std=c++17"], ["-std=gnu++2b"]]),
    ("clang", "c", [["-std=c99"], ["-std=c99", "-D_GNU_SOURCE"], ["-std=gnu2x", "-D_GNU_SOURCE"]]),
    ("clang++", "c++", [["-std=c++11"], ["-std=c++17"], ["-std=gnu++2b"]]),
    ("x86_64-w64-mingw32-gcc", "c", [["-std=c99"], ["-std=gnu2x"]]),
    ("x86_64-w64-mingw32-g++", "c++", [["-std=c++11"], ["-std=c++17"], ["-std=gnu++2b"]]),
]

kIdentifier = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")
# Literals and numbers hold no declared name; their letters are skipped.
kToken = re.compile(r'"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'|[0-9][A-Za-z0-9_.]*|'
                    r"[A-Za-z_][A-Za-z0-9_]*")


def table_words(source, table):
    """The strings of the array table of identifiers.cc."""
    found = re.search(r"\b" + table + r"\[\] = \{(.*?)\};", source, re.S)
    if not found:
        sys.exit("make_library_names.py: no table %s in source/identifiers.cc" % table)
    return set(re.findall(r'"([^"]*)"', found.group(1)))


def is_reserved(name):
    return name.startswith("__") or (len(name) >= 2 and name[0] == "_" and name[1].isupper())


class Compiler:
    def __init__(self, command, language, flags, work):
        self.command = command
        self.language = language
        self.flags = flags
        self.work = work

    def run(self, arguments, text):
        path = os.path.join(self.work, "probe." + ("c" if self.language == "c" else "cc"))
        with open(path, "w") as out:
            out.write(text)
        done = subprocess.run([self.command, "-x", self.language] + self.flags + arguments +
                              [path], capture_output=True, text=True)
        return path, done

    def macros(self, headers):
        _, done = self.run(["-E", "-dM"], includes(headers))
        if done.returncode != 0:
            sys.exit("%s %s: the headers do not compile:\n%s" %
                     (self.command, " ".join(self.flags), done.stderr))
        return set(re.findall(r"^#define ([A-Za-z_][A-Za-z0-9_]*)", done.stdout, re.M))

    def identifiers(self, headers):
        _, done = self.run(["-E", "-P"], includes(headers))
        if done.returncode != 0:
            sys.exit("%s: the headers do not compile:\n%s" % (self.command, done.stderr))
        return set(t for t in kToken.findall(done.stdout) if kIdentifier.fullmatch(t))

    def refused(self, headers, names):
        """The names whose enumerator the compiler refuses after headers."""
        names = list(names)
        if not names:
            return set()
        text = includes(headers)
        first_line = text.count("\n") + 1
        text += "".join("enum { %s = 0 };\n" % name for name in names)
        limit = "-fmax-errors=0" if "clang" not in self.command else "-ferror-limit=0"
        path, done = self.run(["-fsyntax-only", "-w", limit], text)
        lines = set()
        for match in re.finditer(r"^(.*?):([0-9]+):[0-9]+: (?:fatal )?error:", done.stderr, re.M):
            if os.path.basename(match.group(1)) != os.path.basename(path):
                continue
            line = int(match.group(2))
            if line < first_line:
                sys.exit("%s: an error in the headers' own lines:\n%s" %
                         (self.command, done.stderr))
            lines.add(line)
        if done.returncode != 0 and not lines:
            sys.exit("%s failed with no error of a name:\n%s" % (self.command, done.stderr))
        return set(names[line - first_line] for line in lines)

    def declared(self, headers, candidates):
        """The candidates that headers declare, found again in the other
        order so that no error that runs on to a later line counts."""
        refused = self.refused(headers, sorted(candidates))
        refused &= self.refused(headers, sorted(refused, reverse=True))
        # What is left must compile whole.
        while True:
            left = self.refused(headers, sorted(set(candidates) - refused))
            if not left:
                return refused
            refused |= left


def includes(headers):
    return "".join("#include <%s>\n" % header for header in headers)


def version(command):
    done = subprocess.run([command, "--version"], capture_output=True, text=True)
    return done.stdout.splitlines()[0] if done.returncode == 0 and done.stdout else command


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--output", default=os.path.join(here, "library_names.inc"))
    arguments = parser.parse_args()
    with open(os.path.join(here, "identifiers.cc")) as source:
        identifiers = source.read()
    known = table_words(identifiers, "kKeywords") | table_words(identifiers, "kPredefinedMacros")

    first_header = {}  # name: index of the first header that declares it
    used = []
    with tempfile.TemporaryDirectory() as work:
        for command, language, modes in kConfigs:
            if shutil.which(command) is None:
                print("make_library_names.py: no %s here: left out" % command, file=sys.stderr)
                continue
            used.append(version(command))
            headers = kHeaders + (kCxxHeaders if language == "c++" else [])
            its_first = {}  # as first_header, for this compiler's modes
            for flags in modes:
                compiler = Compiler(command, language, flags, work)
                predefined = compiler.macros([])
                usable = lambda names: set(
                    n for n in names if not is_reserved(n) and n not in known and n not in predefined)
                macros = usable(compiler.macros(headers))
                candidates = usable(compiler.identifiers(headers)) - macros
                names = macros | compiler.declared(headers, candidates)
                print("%s %s: %d names" % (command, " ".join(flags), len(names)), file=sys.stderr)
                left = set(names)
                for index, header in enumerate(headers):
                    if not left:
                        break
                    alone = (usable(compiler.macros([header])) & left) | compiler.declared(
                        [header], left - macros)
                    for name in alone & left:
                        its_first[name] = min(its_first.get(name, index), index)
                    left -= alone
                # A name no header declares alone is the whole set's.
                for name in left:
                    its_first.setdefault(name, 0)
            # The header named is the first compiler's, glibc's before
            # MinGW-w64's, whose <stdlib.h> declares errno too.
            for name, index in its_first.items():
                first_header.setdefault(name, index)

    all_headers = kHeaders + kCxxHeaders
    with open(arguments.output, "w") as out:
        out.write("// The names that the usual C, C++ and POSIX headers declare at file scope\n"
                  "// or as macros, sorted by their bytes, each with the first header that\n"
                  "// declares it. Written by source/make_library_names.py from:\n")
        for line in used:
            out.write("//   %s\n" % line)
        out.write("// Run the script again rather than edit this file.\n")
        for name in sorted(first_header):
            out.write('{"%s", "<%s>"},\n' % (name, all_headers[first_header[name]]))
    print("make_library_names.py: %d names in %s" % (len(first_header), arguments.output),
          file=sys.stderr)


if __name__ == "__main__":
    main()
