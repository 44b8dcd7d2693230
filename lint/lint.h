// textbale-lint's work on one string source file: the faults for which
// textbale would refuse it, found the same way, the traps that build a
// table other than the one meant, and, against an original, what a
// translation must keep.
//
// A source is read twice in fixed memory: a first run counts its line
// ends, so that a finding about all of them can stand at the first; the
// second finds the rest, in line order. A source that cannot be read twice
// is copied into an unnamed temporary file in the first run.

#ifndef TEXTBALE_LINT_LINT_H_
#define TEXTBALE_LINT_LINT_H_

#include "lint/report.h"
#include "platform/file.h"
#include "source/source_faults.h"
#include "source/source_reader.h"

namespace lint {

struct Options {
  bool utf8;              // warn of strings that are not valid UTF-8
  const char* reference;  // the original a translation is held against, or nullptr
};

// The fixed memory of a lint, whatever the sources' sizes.
struct Work {
  source::Reader reader;    // the source
  source::Reader original;  // the original, read alongside
};

// Checks the original that --reference names, reporting its faults as a
// source's. Returns false when it cannot be opened; *usable is set when its
// strings can be compared.
bool check_original(const char* path, Work* work, Report* report, bool* usable);

// Lints the source at path, comparing it with the original when
// options.reference is set and the original is usable. Returns false when
// the source cannot be opened or read; *why then holds the system's reason.
bool lint_source(const char* path, const Options& options, bool original_usable, Work* work,
                 Report* report, int* why);

}  // namespace lint

#endif  // TEXTBALE_LINT_LINT_H_
