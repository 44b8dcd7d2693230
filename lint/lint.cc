// The runs of the lint over one source and over the original it is held
// against.

#include "lint/lint.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "lint/drift.h"
#include "lint/findings.h"
#include "lint/reference_checks.h"
#include "lint/source_checks.h"
#include "lint/table_checks.h"
#include "source/escaped_strings.h"

namespace lint {

namespace {

using source::Failure;
using source::Fault;
using source::Head;
using source::Line;
using source::ReadStatus;

// Lines counted after the last counted string of a source that can be
// read only once: as many as this many bytes hold.
constexpr std::uint64_t kMostTrailingBytes = 16 * 1024 * 1024;

// The string of a line as its source's head says to read it: cut plain,
// or its escapes undone in place as far as they read. The main run reports
// an escape's fault; the other readings take what it reads.
Line string_of(Line line, const Head& head) {
  if (!head.escaped) return source::take_string(line);
  Line string;
  text::EscapeError ignored;
  source::take_escaped_string(line, true, &string, &ignored);
  return string;
}

// The first run; for a source read once, it also makes the copy.
bool count_line_ends(Work* work, const Options& options, Opened* opened, Marks* marks,
                     LineEnds* ends) {
  *ends = LineEnds{0, 0, 0};
  if (marks != nullptr) marks->count = 0;
  work->plural_rule_text.given = false;
  work->table_language[0] = 0;
  source::start_reading(&work->reader, &opened->input);
  Head head;
  Failure failure{Fault::kNone, 0, 0};
  bool readable = true;
  // The second run stops where this one does: at the first fault, a line
  // too long among them, so the copy needs nothing behind it.
  bool whole = source::read_head(&work->reader, &head, &failure);
  if (whole) table_language(head.target_name, work->table_language, sizeof work->table_language);
  if (!whole) readable = failure.fault != Fault::kReadFailed && failure.fault != Fault::kCopyFailed;
  for (std::int32_t i = 0; whole && i < head.string_count; ++i) {
    Line line;
    const ReadStatus status = source::read_line(&work->reader, &line);
    if (status == ReadStatus::kReadFailed || status == ReadStatus::kCopyFailed) readable = false;
    whole = status == ReadStatus::kLine;
    if (!whole) break;
    // In escapes an LF and a CR LF end a line alike.
    if (!head.escaped && ends_in_cr_lf(line)) ++ends->cr_lf;
    if (!head.escaped && ends_in_lf_alone(line)) {
      if (ends->lf_alone++ == 0) ends->first_lf_alone = 3 + i;
    }
    const Line string = string_of(line, head);
    if (marks != nullptr) {
      marks->marks[i] = string_mark(string);
      marks->count = i + 1;
    }
    keep_plural_rule(options.names, i, string, &work->plural_rule_text);
  }
  if (!platform::is_copied(opened->input) || !whole) return readable;
  // The copy takes what the second run counts behind the strings too, up
  // to a bound that endless input reaches.
  const std::uint64_t limit = work->reader.consumed + kMostTrailingBytes;
  while (work->reader.consumed < limit) {
    const ReadStatus status = source::skip_line(&work->reader, limit - work->reader.consumed);
    if (status == ReadStatus::kReadFailed || status == ReadStatus::kCopyFailed) return false;
    if (status != ReadStatus::kLine) break;
  }
  return readable;
}

void report_drift(const char* path, const DriftRun& run, const char* original_path,
                  Report* report) {
  const long line = 3 + static_cast<long>(run.first);
  Finding finding = finding_at(path, line, Severity::kError, "drift");
  if (run.gap && run.shift < 0) {
    const long inserted = -static_cast<long>(run.shift);
    say(&finding,
        "%s likely inserted: %s has no string for %s, and the strings after %s match its "
        "strings from line %ld on",
        inserted == 1 ? "this string is" : "these strings are", original_path,
        inserted == 1 ? "it" : "them", inserted == 1 ? "it" : "them", line);
  } else if (run.gap) {
    say(&finding,
        "%ld string%s of %s likely removed before this line: its strings from line %ld on "
        "match the strings from this line on",
        static_cast<long>(run.shift), run.shift == 1 ? "" : "s", original_path,
        line + static_cast<long>(run.shift));
  } else {
    say(&finding,
        "strings from line %ld on match %s's from line %ld on: a string inserted into or removed "
        "from one of them near line %ld?",
        line, original_path, line + static_cast<long>(run.shift), line);
  }
  add_finding(report, finding);
}

void count(Translated translated, Statistics* statistics) {
  switch (translated) {
    case Translated::kTranslated:
      ++statistics->translated;
      break;
    case Translated::kIdentical:
    case Translated::kBothEmpty:
      ++statistics->identical;
      break;
    case Translated::kEmpty:
      ++statistics->empty;
      break;
  }
}

}  // namespace

bool open_source(const char* path, Opened* opened, int* why) {
  // A copy holds what the first run reads: the counted strings and the
  // lines it counts behind them.
  platform::InputFailure failure;
  if (platform::open_input(path, source::kMaxSourceReadBytes + kMostTrailingBytes, &opened->input,
                           &opened->status, &failure)) {
    return true;
  }
  *why = failure.system_error;
  return false;
}

void close_source(Opened* opened) { platform::close_opened_input(&opened->input); }

bool check_original(const char* path, Work* work, Report* report, Opened* original, bool* usable,
                    int* why) {
  *usable = false;
  original->string_count = -1;
  if (!open_source(path, original, why)) return false;
  // Read once, and copied as it is read where it cannot be read again.
  source::start_reading(&work->original, &original->input);
  Head head;
  Failure failure{Fault::kNone, 0, 0};
  bool good = source::read_head(&work->original, &head, &failure);
  if (good) original->string_count = head.string_count;
  work->original_marks.count = 0;
  for (std::int32_t i = 0; good && i < head.string_count; ++i) {
    Line line;
    const ReadStatus read = source::read_line(&work->original, &line);
    if (read != ReadStatus::kLine) {
      failure.strings_read = i;
      good = source::fail_read(&failure, read, 3 + static_cast<long>(i), Fault::kFileEndsEarly);
    } else {
      work->original_marks.marks[i] = string_mark(string_of(line, head));
      work->original_marks.count = i + 1;
    }
  }
  if (!good && (failure.fault == Fault::kReadFailed || failure.fault == Fault::kCopyFailed)) {
    *why = errno;
    close_source(original);
    return false;
  }
  if (!good) add_finding(report, fault_finding(path, failure, head));
  *usable = good;
  return true;
}

namespace {

// A string that its PO file leaves to the fallback and that no base table
// has: shown at the original's line, the one string the PO file lacks. A
// plural is one such string, at the line of its first form.
void report_incomplete(const Options& options, std::int32_t index, bool plural, Report* report) {
  Finding finding =
      finding_at(options.reference, 3 + static_cast<long>(index), Severity::kError, "incomplete");
  say(&finding, "%s leaves this %s untranslated%s", options.po_lines->po_file,
      plural ? "plural" : "string",
      options.base_count == 0 ? ""
      : plural                ? ", and no table of a more general language has it whole"
                              : ", and no table of a more general language has it");
  add_finding(report, finding);
}

// The first string of the plural that string index belongs to, or -1.
std::int32_t plural_at(const Options& options, std::int32_t index) {
  if (options.names == nullptr || index >= options.names->count) return -1;
  return source::plural_of(*options.names, index);
}

}  // namespace

bool lint_source(const char* path, const Options& given, const Opened* original_file, Work* work,
                 Report* report, Statistics* statistics, int* why) {
  *statistics = Statistics{0, 0, 0, 0, 0, -1};
  string_table::Table kept[kMaxBaseTables];
  Options options;
  keep_base_tables(path, given, work, report, kept, &options);
  Opened opened;
  if (!open_source(path, &opened, why)) return false;
  LineEnds ends;
  if (!count_line_ends(work, options, &opened,
                       original_file != nullptr ? &work->source_marks : nullptr, &ends)) {
    *why = errno;
    close_source(&opened);
    return false;
  }
  work->drift.count = 0;
  if (original_file != nullptr) {
    char text[] = "text";
    find_drift(work->source_marks, work->original_marks, string_mark(Line{text, 4}), &work->drift);
  }
  const platform::File again = platform::reread_input(&opened.input);
  if (again == platform::kNoFile) {
    *why = errno;
    close_source(&opened);
    return false;
  }
  source::start_rereading(&work->reader, again);

  // The original, read alongside.
  platform::File original = platform::kNoFile;
  Head original_head{};
  if (original_file != nullptr) {
    original = platform::reread_input(&original_file->input);
    Failure ignored{Fault::kNone, 0, 0};
    if (original != platform::kNoFile) {
      source::start_rereading(&work->original, original);
      if (!source::read_head(&work->original, &original_head, &ignored)) {
        original = platform::kNoFile;
      }
    }
  }

  // The plural rule, read ahead of the plurals it serves.
  const bool is_translation = original_file != nullptr;
  if (options.names != nullptr) {
    check_plural_rule(
        path, options.po_lines, *options.names, work->plural_rule_text, is_translation,
        options.language != nullptr ? options.language : work->table_language, &work->plural_rule);
    start_plural_reading(&work->plural);
  }

  HeadFindings held;
  held.count = 0;
  Head head{};
  Failure failure{Fault::kNone, 0, 0};
  Line line;
  ReadStatus status = ReadStatus::kLine;
  bool stopped = !check_head_lines(path, opened, options,
                                   original != platform::kNoFile ? &original_head : nullptr,
                                   &work->reader, &head, &held);
  write_held(&held, report);
  if (!stopped) statistics->string_count = head.string_count;

  // The string lines, then what lies behind them; the bytes of the table
  // they make counted on the way.
  std::uint64_t table_bytes = string_table::kHeaderSize;
  std::int32_t index = 0;
  for (; !stopped && index < head.string_count; ++index) {
    const long line_number = 3 + static_cast<long>(index);
    status = source::read_line(&work->reader, &line);
    if (status != ReadStatus::kLine) {
      failure.strings_read = index;
      source::fail_read(&failure, status, line_number, Fault::kFileEndsEarly);
      add_finding(report, fault_finding(path, failure, head));
      stopped = true;
      break;
    }
    const long found_before = report->errors + report->warnings;
    Line string = source::take_string(line);
    if (head.escaped) {
      Failure bad{Fault::kNone, 0, 0};
      if (!source::take_checked_escaped_string(line, true, line_number, &string, &bad)) {
        add_finding(report, fault_finding(path, bad, head));
      }
      // Its line ends are not the string's, and nothing cuts it.
      line = Line{nullptr, 0};
    }
    table_bytes += string_table::kEntrySize + string.length + 1;
    // A string of a PO file is shown at its line there; one that took the
    // fallback is the original's, which is linted on its own.
    const char* at_path = path;
    long at_line = line_number;
    bool fallback = false;
    if (options.po_lines != nullptr && index < options.po_lines->count) {
      at_path = options.po_lines->po_file;
      at_line = options.po_lines->lines[index];
      fallback = at_line == 0;
    }
    if (!fallback) check_string_line(at_path, at_line, line, string, ends, options, report);
    const bool base_has_it = base_has_string(options, index);
    // The original's string, read alongside.
    Line original_line{nullptr, 0};
    const bool has_original =
        original != platform::kNoFile && index < original_head.string_count &&
        source::read_line(&work->original, &original_line) == ReadStatus::kLine;
    const Line original_string =
        has_original ? string_of(original_line, original_head) : Line{original_line.bytes, 0};
    // The strings of plurals and the rule are checked as such, not one by
    // one against the original's.
    const bool plural =
        options.names != nullptr &&
        take_plural_string(path, line_number, options.po_lines, *options.names, index, string,
                           has_original ? &original_string : nullptr, work->plural_rule,
                           is_translation, &work->plural, report);
    if (options.names != nullptr && index == options.names->plural_rule) {
      report_plural_rule(work->plural_rule, report);
    }
    // A plural is judged whole, at its first form, by the forms of its
    // rule: the slots past them stay empty in every table. A string empty
    // in the original has nothing to translate, and no entry.
    const std::int32_t plural_first = plural_at(options, index);
    if (options.complete && plural_first == index &&
        !plural_imported(work->plural_rule, *options.po_lines, index) &&
        !base_has_plural(*options.names, index, options.base_tables, options.base_count)) {
      report_incomplete(options, index, true, report);
    }
    if (fallback) {
      if (options.complete && plural_first < 0 && !base_has_it &&
          !(has_original && original_string.length == 0)) {
        report_incomplete(options, index, false, report);
      }
      ++statistics->identical;
    } else if (has_original) {
      const DriftRun* run = drift_at(work->drift, index);
      Translated translated = Translated::kTranslated;
      if (plural) {
        translated = classify_translation(string, original_string);
      } else if (run == nullptr) {
        const StringContext context{ends.cr_lf == 0 && ends.lf_alone > 0,
                                    options.po_lines != nullptr, base_has_it,
                                    options.names != nullptr ? options.names->format_flags[index]
                                                             : source::FormatFlag::kNone};
        translated = compare_strings(at_path, at_line, string, original_string, options.reference,
                                     context, report);
      } else {
        // Inside a drift each string is held against the wrong one: the
        // drift is reported once, where it starts.
        translated = classify_translation(string, original_string);
        if (run->first == index) report_drift(path, *run, options.reference, report);
      }
      count(translated, statistics);
    }
    ++statistics->strings;
    if (report->errors + report->warnings > found_before) ++statistics->with_findings;
  }
  if (!stopped && options.table_file) check_table_length(path, opened, head, table_bytes, report);
  if (!stopped) {
    long trailing = 0;
    while (source::skip_line(&work->reader, ~std::uint64_t{0}) == ReadStatus::kLine) ++trailing;
    if (trailing > 0) {
      Finding finding = finding_at(path, 3 + static_cast<long>(head.string_count),
                                   Severity::kWarning, "lines-after-count");
      say(&finding,
          "%ld line%s after the last of the %ld counted strings %s not read: is the count too "
          "small?",
          trailing, trailing == 1 ? "" : "s", static_cast<long>(head.string_count),
          trailing == 1 ? "is" : "are");
      add_finding(report, finding);
    }
  }
  close_source(&opened);
  return true;
}

}  // namespace lint
