// textbale-lint: finds what in a string source file textbale would refuse,
// and the traps that build a table other than the one meant.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#include "diagnostics/diagnostics.h"
#include "lint/calls.h"
#include "lint/lint.h"
#include "lint/report.h"
#include "options/option_reader.h"
#include "output/apart.h"
#include "platform/file.h"
#include "platform/memory.h"
#include "program/command_line.h"
#include "program/startup.h"
#include "textbale/table_file.h"

namespace {

// Checks string source files, or with --calls the gettext calls in code, and writes the findings
// to standard output. main points the option table at one static Request, run_command fills it,
// partly through take_action, and then has lint_sources do the work. That checks the options
// against each other and keeps standard output apart from the inputs before it reads a file, then
// goes on itself or hands over to lint_calls. Both gather findings in a lint::Report between
// start_report and finish_report, and share a lint::Work block whose hash key must be taken before
// names are read. Trouble outranks findings in the exit status.
constexpr const char kProgram[] = "textbale-lint";

// The help promises 1 for findings and 2 for bad usage or an unreadable file, so its text must
// change if the diagnostics constants do.
constexpr int kFound = diagnostics::kFoundStatus;
constexpr int kBadUsage = diagnostics::kTroubleStatus;

// Trouble, not findings, is what a failed write of the help is.
constexpr program::Program kStartup{kProgram, kBadUsage};

// Hands back the exit status, so a caller can report and return in one statement. Callers tell it
// from the -1 that means go on by its sign, so a usage status must not be negative.
int usage_error(const char* what, const char* argument) {
  return diagnostics::report_usage_error(kProgram, what, argument);
}

// The one place that reports a file that cannot be read.
void unreadable(const char* path, int why) {
  // Only prints. Each caller sets or returns kBadUsage itself, since some still have a report to
  // finish first.
  diagnostics::report_system_error(kProgram, path, why);
}

// What the command line asks for.
struct Request {
  lint::Options options;                          // what each source is checked for
  bool strict;                                    // any finding counts
  bool statistics;                                // statistics in place of findings
  bool calls;                                     // the first SOURCE is an original, the rest code
  const char* names;                              // the names file of the original, or nullptr
  const char* prefix;                             // what textbale-names puts before each name
  const char* po_lines;                           // the PO lines of the one source, or nullptr
  const char* base_tables[lint::kMaxBaseTables];  // the tables --base-table names
  std::size_t base_count;                         // how many
  lint::Style style;                              // how findings are written
  int styles;                                     // --json, --sarif and --github given
  // Holds names of warnings only, as take_ignored turns down the rest before it stores. Both lint
  // paths hand the names to the report after start_report and before the first check that can add
  // a finding.
  const char* ignored[lint::kMaxIgnored];
  std::size_t ignored_count;
};

// What the options that are neither flags nor values do.
enum Action : int { kJson = 1, kSarif, kGithub, kNoTableFile, kBaseTable, kPrefix, kIgnore };

// Takes the warning that --ignore names. Returns -1 to go on, or the exit
// status of a usage error.
int take_ignored(const char* name, Request* request) {
  // Asked first, so that the name of an error gets the message that fits it, and not the one for a
  // name that is unknown.
  if (lint::is_error_name(name)) return usage_error("an error cannot be ignored: ", name);
  if (!lint::is_warning_name(name)) return usage_error("no warning is named ", name);
  if (request->ignored_count < lint::kMaxIgnored) {
    request->ignored[request->ignored_count++] = name;
  }
  return -1;
}

// Takes an option that does more than set a flag or keep a value. Returns
// -1 to go on, or the exit status of a usage error.
int take_action(void* context, const options::Item& item) {
  // The context is the Request that main gives to run_command, so this cast and the one in
  // lint_sources must change together with that call.
  Request* request = static_cast<Request*>(context);
  switch (item.option->action) {
    case kJson:
    case kSarif:
    case kGithub:
      // The last format given wins here, and the count beside it is what reveals a clash: --json
      // --sarif leaves style at kSarif and styles at 2, which check_request then refuses.
      request->style = item.option->action == kJson    ? lint::Style::kJson
                       : item.option->action == kSarif ? lint::Style::kSarif
                                                       : lint::Style::kGithub;
      ++request->styles;
      return -1;
    case kNoTableFile:
      request->options.table_file = false;
      return -1;
    case kBaseTable:
      // Checked before the store, so base_count never passes the end of base_tables. The message
      // and the help spell the limit out as 3 and do not follow kMaxBaseTables when it changes.
      if (request->base_count == lint::kMaxBaseTables) {
        return usage_error("more than 3 base tables, the forms a language has beyond its own: ",
                           item.value);
      }
      request->base_tables[request->base_count++] = item.value;
      return -1;
    case kPrefix:
      // Only the value itself is judged here. Whether --names came too waits for check_request,
      // because the options may come in any order.
      if (!source::is_prefix(item.value)) {
        return usage_error("--prefix takes an identifier that is not reserved, or nothing, not ",
                           item.value);
      }
      request->prefix = item.value;
      return -1;
    case kIgnore:
      return take_ignored(item.value, request);
    default:
      return -1;
  }
}

// Whether the options read go together. Returns -1 when they do, or the
// exit status of a usage error.
int check_request(const Request& request, int source_count) {
  // The tests run in order and the first that fails is the one reported. Later ones lean on
  // earlier ones: once past this test, style is the one format asked for.
  if (request.styles > 1) return usage_error("--json, --sarif and --github exclude each other", "");
  if (request.statistics && request.options.reference == nullptr) {
    return usage_error("--statistics goes with --reference", "");
  }
  if (request.po_lines != nullptr && (request.options.reference == nullptr || source_count != 1)) {
    return usage_error("--po-lines goes with --reference and one SOURCE", "");
  }
  if (request.prefix != nullptr && request.names == nullptr) {
    return usage_error("--prefix goes with --names", "");
  }
  if (request.options.language != nullptr && request.names == nullptr) {
    return usage_error("--language goes with --names", "");
  }
  // --po-lines has passed its own test by now, so --complete also implies --reference and a single
  // SOURCE.
  if (request.options.complete && request.po_lines == nullptr) {
    return usage_error("--complete goes with --po-lines", "");
  }
  // --names, with or without --prefix, is left out of the list because the calls can be held
  // against named strings. --complete needs no mention: it requires --po-lines, which is refused
  // here.
  if (request.calls &&
      (request.options.reference != nullptr || request.statistics || request.po_lines != nullptr ||
       request.base_count > 0 || request.options.language != nullptr)) {
    return usage_error(
        "--calls holds code against an original, and takes none of --reference, --statistics, "
        "--po-lines, --base-table and --language",
        "");
  }
  // One operand is enough for the command table, so the higher minimum of --calls has to be
  // enforced here: the original and at least one file of code.
  if (request.calls && source_count < 2) {
    return usage_error("--calls takes the ORIGINAL, then the C or C++ files", "");
  }
  if (request.statistics &&
      (request.style == lint::Style::kSarif || request.style == lint::Style::kGithub)) {
    // Only kSarif and kGithub get this far, so whatever is not --sarif must be --github. A further
    // style in the condition would need its own name here.
    return usage_error("--statistics writes text or --json, not ",
                       request.style == lint::Style::kSarif ? "--sarif" : "--github");
  }
  return -1;
}

// Whether standard output, where it is a regular file, is none of the files
// the lint reads.
bool output_apart(const Request& request, const program::Operands& sources) {
  const output::NamedFile standard_output[] = {{nullptr, "standard output"}};
  // The three fixed entries are there even when their option was not given, with a null path. Base
  // tables follow from index 3, so with two of them count ends at 5. A new kind of input file
  // needs an entry here and a larger 3 in both places.
  output::NamedFile inputs[3 + lint::kMaxBaseTables] = {
      {request.options.reference, "the original"},
      {request.names, "the names file"},
      {request.po_lines, "the PO lines"},
  };
  std::size_t count = 3;
  for (std::size_t i = 0; i < request.base_count; ++i) {
    inputs[count++] = {request.base_tables[i], "the base table"};
  }
  if (!output::outputs_apart(kProgram, inputs, count, standard_output, 1)) return false;
  // The number of sources has no limit, so they are compared one at a time and need no array sized
  // for them. With --calls this takes in the original and the code files, as they are operands
  // too.
  for (int i = 0; i < sources.count; ++i) {
    const output::NamedFile source[] = {{sources.values[i], "the source"}};
    if (!output::outputs_apart(kProgram, source, 1, standard_output, 1)) return false;
  }
  return true;
}

// Reads the names file that --names gives, if any, into work, reporting
// its faults. Returns false when it cannot be read.
bool read_names(const Request& request, lint::Work* work, lint::Report* report) {
  // No names file counts as success, so the caller need not ask first. False therefore means only
  // that a file was named and could not be read; faults in its contents go into the report.
  if (request.names == nullptr) return true;
  int why = 0;
  if (!lint::check_names(request.names, work->hash_key, &work->names, report, &why)) {
    unreadable(request.names, why);
    return false;
  }
  // Must follow check_names, which fills work->names. Without --prefix the names are checked with
  // an empty one, so this step is not skipped.
  lint::check_names_prefix(&work->names, request.prefix != nullptr ? request.prefix : "");
  return true;
}

// Holds the gettext calls of the C and C++ files behind the first operand
// against that original, in order.
int lint_calls(const Request& request, const program::Operands& operands) {
  // The work of the calls lies behind the lint's own, each at its alignment.
  static_assert(sizeof(lint::Work) % alignof(lint::CallsWork) == 0);
  // One block holds both work areas, Work first and CallsWork right behind it. It stays in use
  // until the function ends, and nothing here gives it back.
  void* memory = platform::take_work_memory(sizeof(lint::Work) + sizeof(lint::CallsWork));
  if (memory == nullptr) {
    diagnostics::report_no_memory(kProgram);
    return kBadUsage;
  }
  // Written without parentheses, this new leaves a member that has no initializer of its own
  // unset. What is read from the block must be filled first, as hash_key is just below.
  lint::Work& work = *new (memory) lint::Work;
  lint::CallsWork& calls = *new (static_cast<char*>(memory) + sizeof(lint::Work)) lint::CallsWork;
  // Comes before read_names and index_original, which both take the key. The report is not started
  // yet, so a failure here returns with nothing to finish.
  if (!diagnostics::take_hash_key(kProgram, &work.hash_key)) return kBadUsage;
  lint::Report report;
  // The last argument is whether statistics replace the findings; check_request has refused
  // --statistics together with --calls, so it is a plain false.
  lint::start_report(&report, stdout, request.style, false);
  for (std::size_t i = 0; i < request.ignored_count; ++i) report.ignored[i] = request.ignored[i];
  report.ignored_count = request.ignored_count;
  const char* original_path = operands.values[0];
  // From here on trouble is kept in status instead of returned at once. The steps below skip
  // themselves when it is not 0, and control still reaches close_source and finish_report.
  int status = read_names(request, &work, &report) ? 0 : kBadUsage;
  lint::Opened original;
  bool usable = false;
  bool opened = false;
  int why = 0;
  if (status == 0) {
    // The two results differ: opened says the file has to be closed later, usable that its strings
    // can be compared with. An original may be opened and not usable, and its faults are then
    // findings, not a bad status.
    opened = lint::check_original(original_path, &work, &report, &original, &usable, &why);
    if (!opened) {
      unreadable(original_path, why);
      status = kBadUsage;
    }
  }
  if (status == 0 && request.names != nullptr && original.string_count >= 0) {
    lint::check_names_count(&work.names, original.string_count, original_path);
  }
  // An original whose strings cannot all be read has its fault reported,
  // and no call is held against the part of it that can.
  if (status == 0 && usable) {
    calls.original_path = original_path;
    // The index is built once and kept in calls, which every check_calls below is given. Names go
    // in only when --names was read; otherwise a null pointer takes their place.
    if (!lint::index_original(&original.input,
                              request.names != nullptr ? &work.names.loaded : nullptr,
                              work.hash_key, &calls.original, &why)) {
      diagnostics::report_system_error(kProgram, original_path, why);
      status = kBadUsage;
    }
  }
  // Operand 0 is the original, so the code starts at 1. The first file that cannot be read ends
  // the loop, while findings from the files before it stay in the report.
  for (int i = 1; status == 0 && usable && i < operands.count; ++i) {
    const char* path = operands.values[i];
    const lint::CallsRead read = lint::check_calls(path, &calls, &report, &why);
    if (read == lint::CallsRead::kRefused) {
      diagnostics::report_file_fault(kProgram, path,
                                     why == EISDIR ? "is a folder, not a C or C++ file"
                                                   : "is no regular file, whose calls could be "
                                                     "read: a FIFO or a device is not waited for");
      status = kBadUsage;
    } else if (read == lint::CallsRead::kFailed) {
      unreadable(path, why);
      status = kBadUsage;
    }
  }
  // Depends on opened alone, so the original is closed even when its strings were faulty or a
  // later code file failed.
  if (opened) lint::close_source(&original);
  // Runs before status is looked at, so the output is finished on the failure paths too. errno is
  // read straight away, before another call can change it.
  if (!lint::finish_report(&report)) {
    diagnostics::report_system_error(kProgram, "standard output", errno);
    return kBadUsage;
  }
  if (status != 0) return status;
  // The || binds tighter than the ?, so the whole test picks the status. With 0 errors and 2
  // warnings the result is 0, or kFound under --strict.
  return report.errors > 0 || (request.strict && report.warnings > 0) ? kFound : 0;
}

// Lints the sources the operands name, in order.
int lint_sources(void* context, const program::Operands& sources) {
  Request& request = *static_cast<Request*>(context);
  const int refused = check_request(request, sources.count);
  // Any status from 0 up ends the run; only -1 lets it go on.
  if (refused >= 0) return refused;
  if (!output_apart(request, sources)) return kBadUsage;
  if (request.calls) return lint_calls(request, sources);

  void* memory = platform::take_work_memory(sizeof(lint::Work));
  if (memory == nullptr) {
    diagnostics::report_no_memory(kProgram);
    return kBadUsage;
  }
  lint::Work& work = *new (memory) lint::Work;
  if (!diagnostics::take_hash_key(kProgram, &work.hash_key)) return kBadUsage;
  if (request.po_lines != nullptr) {
    if (!source::read_po_lines(request.po_lines, &work.po_lines)) {
      diagnostics::report_file_fault(kProgram, request.po_lines,
                                     "cannot be read as the PO lines of a translation");
      return kBadUsage;
    }
    // request.po_lines is the path and options.po_lines the lines read from it. The latter points
    // into work, so work must stay in place while sources are linted.
    request.options.po_lines = &work.po_lines;
  }
  // The base tables are loaded whole and checked, as any table.
  static string_table::TableFile base_files[lint::kMaxBaseTables];
  static string_table::Table base_tables[lint::kMaxBaseTables];
  for (std::size_t i = 0; i < request.base_count; ++i) {
    string_table::TableError error;
    if (!string_table::open_table_file(request.base_tables[i], &base_files[i], &error)) {
      // The 64 extra bytes cover the text around error.what: "file offset " is 12 characters, the
      // largest 64-bit offset has 20 digits and ": " adds 2, which makes 34.
      char what[sizeof error.what + 64];
      std::snprintf(what, sizeof what, "file offset %llu: %s", error.offset, error.what);
      diagnostics::report_file_fault(kProgram, request.base_tables[i], what);
      return kBadUsage;
    }
    base_tables[i] = base_files[i].table;
  }
  request.options.base_tables = base_tables;
  request.options.base_count = request.base_count;
  // Paths and tables are paired by index, so base_paths[i] must stay the file that base_tables[i]
  // was loaded from.
  request.options.base_paths = request.base_tables;
  static lint::Report report;
  lint::start_report(&report, stdout, request.style, request.statistics);
  for (std::size_t i = 0; i < request.ignored_count; ++i) report.ignored[i] = request.ignored[i];
  report.ignored_count = request.ignored_count;

  int status = 0;
  bool original_usable = false;
  lint::Opened original;
  int original_why = 0;
  lint::Options& options = request.options;
  bool names_read = false;
  if (request.names != nullptr) {
    names_read =
        lint::check_names(request.names, work.hash_key, &work.names, &report, &original_why);
    if (!names_read) {
      unreadable(request.names, original_why);
      status = kBadUsage;
    } else {
      lint::check_names_prefix(&work.names, request.prefix != nullptr ? request.prefix : "");
      // Set only once the names were read, and before the loop below, where lint_source receives
      // them through options.
      options.names = &work.names.loaded.names;
    }
  }
  if (status == 0 && options.reference != nullptr &&
      !lint::check_original(options.reference, &work, &report, &original, &original_usable,
                            &original_why)) {
    unreadable(options.reference, original_why);
    status = kBadUsage;
    // Without a reference the code below neither holds the names against this original nor closes
    // it, as it did not open. The nonzero status keeps the sources from being linted.
    options.reference = nullptr;
  }
  // The names pair with the original, or, without one, with each source.
  if (names_read && options.reference != nullptr && original.string_count >= 0) {
    lint::check_names_count(&work.names, original.string_count, options.reference);
  }
  for (int i = 0; status == 0 && i < sources.count; ++i) {
    const char* source = sources.values[i];
    int why = 0;
    lint::Statistics statistics;
    // A null original tells lint_source that there is none to use, though options.reference may
    // still name one whose faults were reported.
    if (!lint::lint_source(source, options, original_usable ? &original : nullptr, &work, &report,
                           &statistics, &why)) {
      unreadable(source, why);
      status = kBadUsage;
    } else {
      // With a reference the count was compared once, above, against the original. Without one
      // each source must match the names by itself; a negative count is passed over.
      if (names_read && options.reference == nullptr && statistics.string_count >= 0) {
        lint::check_names_count(&work.names, statistics.string_count, source);
      }
      if (request.statistics) lint::add_statistics(&report, source, statistics);
    }
  }
  if (options.reference != nullptr) lint::close_source(&original);
  if (!lint::finish_report(&report)) {
    diagnostics::report_system_error(kProgram, "standard output", errno);
    return kBadUsage;
  }
  // Trouble comes first: three errors followed by a source that cannot be read exit with
  // kBadUsage, not kFound.
  if (status != 0) return status;
  const bool found = report.errors > 0 || (request.strict && report.warnings > 0);
  // The statistics stand in for the findings, which still decide the
  // exit status: say so where they do.
  if (found && request.statistics) {
    // Goes to standard error so that the statistics, which may be JSON, stay whole on standard
    // output. One error and two warnings read "1 error and 2 warnings found".
    std::fprintf(stderr,
                 "%s: %ld error%s and %ld warning%s found; run without --statistics to see "
                 "them\n",
                 kProgram, report.errors, report.errors == 1 ? "" : "s", report.warnings,
                 report.warnings == 1 ? "" : "s");
  }
  return found ? kFound : 0;
}

// The one way the lint runs, with the options it takes bound to what they
// set in request.
struct CommandTable {
  // The array sits in a struct because a C++ function cannot return a bare array, and commands_of
  // returns its rows by value.
  program::Command rows[1];
};
// The rows keep pointers into request, which must outlive the table. Flags and plain values are
// written through them directly; the action options go through take_action, and a true as third
// argument marks those that take a value.
CommandTable commands_of(Request* request) {
  return CommandTable{{{
      nullptr,
      {
          options::flag_option("strict", &request->strict),
          options::action_option("json", kJson),
          options::action_option("sarif", kSarif),
          options::action_option("github", kGithub),
          options::flag_option("utf8", &request->options.utf8),
          options::action_option("no-table-file", kNoTableFile),
          options::flag_option("statistics", &request->statistics),
          options::value_option("reference", &request->options.reference),
          options::action_option("ignore", kIgnore, true),
          options::value_option("names", &request->names),
          options::value_option("language", &request->options.language),
          options::value_option("po-lines", &request->po_lines),
          options::action_option("base-table", kBaseTable, true),
          options::flag_option("complete", &request->options.complete),
          options::action_option("prefix", kPrefix, true),
          options::flag_option("calls", &request->calls),
      },
      {},
      nullptr,
      1,
      program::kAnyCount,
      "no source given",
      "[OPTION]... SOURCE...",
      "Finds what textbale would refuse in each string source file (errors) and what\n"
      "would build a table other than the one meant (warnings), as SOURCE:LINE: lines.",
      lint_sources,
  }}};
}

// Written by hand beside commands_of and the checks above: a new option, warning name, limit or
// exit status has to be entered here as well.
constexpr const char kHelpTail[] =
    "\n"
    "  --reference ORIGINAL  each SOURCE translates ORIGINAL: the same count, and\n"
    "                        the same printf conversions in each string\n"
    "  --names NAMES         NAMES names the strings of ORIGINAL, or of each SOURCE\n"
    "                        without --reference: one identifier for each string\n"
    "  --po-lines LINES      with --reference, of a SOURCE that textbale-po import\n"
    "                        wrote with --lines LINES: findings at the PO file's\n"
    "                        lines, none for strings that took the fallback\n"
    "  --base-table TABLE    a table of a more general form of the language (de.tbl\n"
    "                        for de_AT), which gives what SOURCE leaves empty: no\n"
    "                        empty-translation there (at most 3)\n"
    "  --complete            with --po-lines: a string that took the fallback and\n"
    "                        that no base table has is an error; with --names, a\n"
    "                        plural is judged whole, by its rule's forms\n"
    "  --prefix PREFIX       with --names: the prefix textbale-names puts before\n"
    "                        each name, which must leave a constant a header can\n"
    "                        declare\n"
    "  --language LANG       with --names: the language whose usual plural rules\n"
    "                        the translation's is held against; else the name of\n"
    "                        the table file that line 1 names (fr.tbl: fr)\n"
    "  --calls               the first SOURCE is an ORIGINAL, the rest C and C++\n"
    "                        files: each gettext call whose text (and context,\n"
    "                        with --names) is no string of ORIGINAL is an error\n"
    "  --statistics          with --reference: per SOURCE, how many strings are\n"
    "                        translated, identical and empty, in place of findings\n"
    "  --utf8                warn of strings that are not valid UTF-8\n"
    "  --no-table-file       do not look at the table file each SOURCE names, as in\n"
    "                        a build that makes it\n"
    "  --ignore NAME         report no warning of that name\n"
    "  --strict              exit 1 on warnings too\n"
    "  --json                one JSON array of findings\n"
    "  --sarif               one SARIF 2.1.0 log, for code scanning services\n"
    "  --github              GitHub Actions annotations (::error file=...)\n"
    "  -h, --help            this help;  --version  the version\n"
    "\n"
    "Options take their value as --name VALUE or --name=VALUE; -- ends them.\n"
    "Warnings: lf-line-ends mixed-line-ends byte-order-mark count-form\n"
    "target-trailing-text lines-after-count cut-string table-location table-tail utf8\n"
    "base-table-layout empty-translation untranslated format-added surrounding-space\n"
    "trailing-lf plural-rule-unusual call-unchecked.\n"
    "Exit status: 0 no errors, 1 errors (or any finding with --strict), 2 bad usage\n"
    "or a file that cannot be read.\n";

}  // namespace

int main(int argc, char** argv) {
  // Nothing can be reported without the standard streams.
  if (!program::start(kStartup)) return kBadUsage;
  // Static storage starts out zeroed, so the paths are null and the counts 0 before an option is
  // read. Only what needs another start is set below.
  static Request request;
  // The values are matched by position, so a field added to or moved within lint::Options must be
  // followed here.
  request.options =
      lint::Options{false, true, nullptr, nullptr, nullptr, 0, nullptr, false, nullptr, nullptr};
  request.style = lint::Style::kLines;
  const CommandTable table = commands_of(&request);
  const program::Commands commands{
      table.rows, 1, program::Choice::kOnly, false, nullptr, kHelpTail, nullptr, take_action};
  // The request passed last is what take_action and lint_sources get back as their context.
  return program::run_command(kStartup, commands, argc, argv, &request);
}
