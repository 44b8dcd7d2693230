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

#include "lint/drift.h"
#include "lint/names_check.h"
#include "lint/plural_checks.h"
#include "lint/report.h"
#include "platform/file.h"
#include "source/names_layout.h"
#include "source/po_lines.h"
#include "source/source_faults.h"
#include "source/source_reader.h"
#include "textbale/table_reader.h"

namespace lint {

struct Options {
  bool utf8;              // warn of strings that are not valid UTF-8
  bool table_file;        // look at the table file that line 1 names
  const char* reference;  // the original a translation is held against, or nullptr
  // Of a translation that textbale-po import wrote: each string's line in
  // its PO file, where its findings are shown, or nullptr.
  const source::PoLines* po_lines;
  // Tables of more general forms of the translation's language (de.tbl for
  // de_AT), which give the strings this one leaves empty, and how many.
  const string_table::Table* base_tables;
  std::size_t base_count;
  // The files they were read from, named in findings; nullptr for none.
  const char* const* base_paths;
  // With po_lines: a string that took the fallback and that no base table
  // has is an error.
  bool complete;
  // With --names: the names of the original's strings, which give plurals.
  const source::Names* names;
  // The language whose usual plural rules a translation's is held against,
  // or nullptr for the one its table file's name gives.
  const char* language;
};

// The most base tables a lint takes: the forms a language has beyond its
// own (sr_RS@latin: sr@latin, sr_RS, sr).
inline constexpr std::size_t kMaxBaseTables = 3;

// The fixed memory of a lint, whatever the sources' sizes.
struct Work {
  text::HashKey hash_key;           // the run's key for the index of names
  source::Reader reader;            // the source
  source::Reader original;          // the original, read alongside
  Marks original_marks;             // each of the original's strings, for drift
  Marks source_marks;               // each of the source's strings, for drift
  Drift drift;                      // where the source drifts from the original
  NamesCheck names;                 // the names file, with --names
  source::LayoutContext layout;     // its contexts, read again for the layout of its names
  source::PoLines po_lines;         // with --po-lines
  PluralRuleText plural_rule_text;  // the source's plural rule, from the first run
  char table_language[64];          // the language its table file's name gives
  CheckedRule plural_rule;          // that rule, checked
  PluralReading plural;             // the plural being read
};

// A source or an original, opened once for every run over it.
struct Opened {
  platform::Input input;        // the file as named, copied as it is read where it is read once
  platform::FileStatus status;  // what the file is
  std::int32_t string_count;    // of an original: the count of line 2, -1 where it cannot be read
};

// Opens the file at path for the runs over it. Returns false, with *why
// the system's reason, when it cannot be opened or is a directory.
bool open_source(const char* path, Opened* opened, int* why);

// Closes what open_source opened.
void close_source(Opened* opened);

// Checks the original that --reference names, reporting its faults as a
// source's, and keeps it open in *original, copied where it cannot be read
// twice, to be read again alongside each translation. Returns false, with
// *why the system's reason, when it cannot be opened or read; *usable is
// set when its strings can be compared.
bool check_original(const char* path, Work* work, Report* report, Opened* original, bool* usable,
                    int* why);

// Lints the source at path, comparing it with original when that is not
// nullptr, and counts what it comes to in *statistics. Returns false when
// the source cannot be opened or read; *why then holds the system's
// reason.
bool lint_source(const char* path, const Options& options, const Opened* original, Work* work,
                 Report* report, Statistics* statistics, int* why);

}  // namespace lint

#endif  // TEXTBALE_LINT_LINT_H_
