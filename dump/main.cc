// textbale-dump: checks, lists, counts and decompiles string table files.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#include "diagnostics/diagnostics.h"
#include "dump/dump.h"
#include "dump/statistics.h"
#include "dump/table_input.h"
#include "options/option_reader.h"
#include "output/apart.h"
#include "platform/file.h"
#include "platform/memory.h"
#include "program/command_line.h"
#include "program/startup.h"
#include "source/names_file.h"
#include "text/text_forms.h"
#include "textbale/table_reader.h"

namespace {

constexpr const char kProgram[] = "textbale-dump";

// Exit statuses: 0 done, 1 a bad or unreadable table or an output that
// fails, 2 bad usage, as textbale-po has them.
constexpr int kBadTable = diagnostics::kFaultStatus;

constexpr program::Program kStartup{kProgram, kBadTable};

int usage_error(const char* what, const char* argument) {
  return diagnostics::report_usage_error(kProgram, what, argument);
}

// The one place that reports a failure with the table.
int table_error(const char* name, const char* what) {
  diagnostics::report_file_fault(kProgram, name, what);
  return kBadTable;
}

int bad_table(const char* name, const string_table::TableError& error) {
  char what[sizeof error.what + 40];
  std::snprintf(what, sizeof what, "file offset %llu: %s", error.offset, error.what);
  return table_error(name, what);
}

// The fixed memory of a run, whatever the table's size.
struct Work {
  text::HashKey hash_key;                         // the run's key for the index of repeats
  string_table::TableScan scan;                   // the run through the table
  text::Output out;                               // standard output
  char out_buffer[64 * 1024];                     // its bytes on their way out
  dump::RepeatTable repeats;                      // for --statistics
  unsigned char chunk[dump::kChunkSize];          // to copy a pipe or embed through
  unsigned char converted[dump::kConvertedSize];  // a string in UTF-8, with --charset
};

// What the command line asks for.
struct Request {
  bool list;                // --list, which chooses its mode, as --check does
  bool check;               // --check
  bool json;                // --json, a mode, or with --statistics their form
  bool statistics;          // --statistics
  const char* target_name;  // --target, or nullptr
  const char* embed_id;     // --embed, or nullptr
  const char* charset;      // --charset, or nullptr
};

// A run of the program: what its command line asked for, in its memory.
struct Run {
  Request request;
  Work* work;
};

// What a mode's passes over the opened table work with.
struct Job {
  Work* work;
  const dump::TableFile* file;
  dump::Recoding recoding;
  const char* name_or_id;  // the table's name for a source, or the ID of --embed
  bool json;
  dump::Statistics statistics;
  string_table::TableError error;
  dump::Refusal refusal;
  bool escaped;  // the table's source is written in escapes
};

// A mode is three steps: its own checks of the command line (-1 to go on,
// or the exit status), a first pass over the table that finds whether it
// can be written, and the write. A source is written only once a first
// pass has checked the table, so that nothing is written for a table that
// is refused; the modes that need no first pass check as they go.
using Ready = int (*)(const Request& request, const char* path);
using Check = dump::Verdict (*)(Job* job);
using Write = bool (*)(Job* job);  // false for a table found bad, in job->error

int ready(const Request&, const char*) { return -1; }

int ready_source(const Request& request, const char* path) {
  if (request.target_name == nullptr && std::strcmp(path, "-") == 0) {
    return usage_error("standard input has no name for the source's first line; give --target", "");
  }
  return -1;
}

int ready_embed(const Request& request, const char*) {
  // The ID names objects of C and C++.
  const char* id = request.embed_id;
  bool identifier = id[0] != 0 && !(id[0] >= '0' && id[0] <= '9');
  for (const char* c = id; *c != 0; ++c) {
    identifier = identifier && ((*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') ||
                                (*c >= '0' && *c <= '9') || *c == '_');
  }
  if (!identifier) return usage_error("--embed needs a C identifier, not ", id);
  // __1_tbl, the array of 1.tbl, has a digit behind its __: no compiler's.
  const char* why = source::unusable_identifier(id, std::strlen(id), true);
  if (why != nullptr) {
    char what[160];
    std::snprintf(what, sizeof what, "--embed needs an identifier that is not %s: ", why);
    return usage_error(what, id);
  }
  return -1;
}

dump::Verdict checked_as_it_goes(Job*) { return dump::Verdict::kValid; }

dump::Verdict check_whole(Job* job) {
  return dump::check_table(&job->work->scan, *job->file, &job->error);
}

dump::Verdict check_source(Job* job) {
  return dump::check_source(&job->work->scan, *job->file, job->name_or_id, &job->error,
                            &job->refusal, &job->escaped);
}

dump::Verdict collect_statistics(Job* job) {
  return dump::collect_statistics(&job->work->scan, *job->file, job->work->hash_key,
                                  &job->work->repeats, &job->statistics, &job->error);
}

bool write_nothing(Job*) { return true; }

bool write_source(Job* job) {
  return dump::write_source(&job->work->scan, *job->file, job->name_or_id, job->escaped,
                            &job->work->out, &job->error);
}

bool write_list(Job* job) {
  return dump::write_list(&job->work->scan, *job->file, job->recoding, &job->work->out,
                          &job->error);
}

bool write_json(Job* job) {
  return dump::write_json(&job->work->scan, *job->file, job->recoding, &job->work->out,
                          &job->error);
}

bool write_statistics(Job* job) {
  dump::write_statistics(job->statistics, job->json, &job->work->out);
  return true;
}

bool write_embedded(Job* job) {
  return dump::write_embedded(*job->file, job->work->scan.header, job->name_or_id, &job->work->out,
                              &job->error);
}

// Runs a mode's passes on the opened table; returns the exit status.
int dump_table(Check check, Write write, const char* name, Job* job) {
  const dump::Verdict verdict = check(job);
  if (verdict == dump::Verdict::kBadTable) return bad_table(name, job->error);
  if (verdict == dump::Verdict::kRefused) return table_error(name, job->refusal.what);

  Work* work = job->work;
  text::start_output(&work->out, stdout, work->out_buffer, sizeof work->out_buffer);
  const bool read = write(job);
  const int output_errno = errno;
  const bool written = text::finish_output(&work->out);
  // What was written before a fault stays; the fault follows it.
  if (!read) return bad_table(name, job->error);
  if (!written) {
    const int system_error = errno != 0 ? errno : output_errno;
    diagnostics::report_system_error(kProgram, "standard output", system_error);
    return kBadTable;
  }
  return 0;
}

// Runs a mode on the table that the one operand names.
template <Ready ready_mode, Check check, Write write>
int run_mode(void* context, const program::Operands& operands) {
  const Run& run = *static_cast<const Run*>(context);
  const Request& request = run.request;
  const char* path = operands.values[0];
  if (!diagnostics::take_hash_key(kProgram, &run.work->hash_key)) return kBadTable;
  const int refused = ready_mode(request, path);
  if (refused >= 0) return refused;
  const char* charset = request.charset;
  if (charset != nullptr && !platform::is_code_page_name(charset)) {
    return diagnostics::report_quoted_usage_error(kProgram, platform::kCodePageNameRule, charset);
  }
  platform::CodePage code_page{nullptr, nullptr, 0};
  if (charset != nullptr && !platform::open_code_page(charset, &code_page)) {
    return usage_error("the system has no converter for the code page ", charset);
  }
  const char* name = std::strcmp(path, "-") == 0 ? "standard input" : path;
  // Standard output that is the table itself would write over what it reads.
  const output::NamedFile table[] = {{std::strcmp(path, "-") == 0 ? nullptr : path, "the table"}};
  const output::NamedFile standard_output[] = {{nullptr, "standard output"}};
  if (!output::outputs_apart(kProgram, table, 1, standard_output, 1)) {
    return diagnostics::kUsageStatus;
  }

  dump::TableFile file;
  dump::InputError input_error;
  if (!dump::open_table_input(path, run.work->chunk, &file, &input_error)) {
    return input_error.bad_table ? bad_table(name, input_error.table_error)
                                 : table_error(name, input_error.what);
  }
  const char* name_or_id = request.embed_id != nullptr      ? request.embed_id
                           : request.target_name != nullptr ? request.target_name
                                                            : path;
  Job job{
      run.work,   &file,        {charset != nullptr ? &code_page : nullptr, run.work->converted},
      name_or_id, request.json, {},
      {},         {},           false};
  const int status = dump_table(check, write, name, &job);
  if (charset != nullptr) platform::close_code_page(&code_page);
  dump::close_table_input(&file);
  return status;
}

// The modes, each chosen by the option of its name, or, with none of them,
// the source.
struct ModeTable {
  program::Command rows[6];
};
ModeTable modes_of(Request* request) {
  const options::Option charset = options::value_option("charset", &request->charset);
  const options::Option json = options::flag_option("json", &request->json);
  return ModeTable{{
      {nullptr,
       {options::value_option("target", &request->target_name)},
       {},
       nullptr,
       1,
       1,
       "no table given",
       "[--target NAME] TABLE",
       "  (no option)   write a string source file that builds TABLE again; its first\n"
       "                line names TABLE as given, or NAME with --target",
       run_mode<ready_source, check_source, write_source>},
      {"list",
       {options::flag_option("list", &request->list), charset},
       {},
       nullptr,
       1,
       1,
       "no table given",
       "--list | --json [--charset NAME] TABLE",
       "  --list        one line per string: index, block offset, length, string",
       run_mode<ready, checked_as_it_goes, write_list>},
      {"json",
       {json, charset},
       {},
       nullptr,
       1,
       1,
       "no table given",
       nullptr,
       "  --json        the whole table as one JSON document",
       run_mode<ready, checked_as_it_goes, write_json>},
      {"statistics",
       {options::flag_option("statistics", &request->statistics), json},
       {},
       nullptr,
       1,
       1,
       "no table given",
       "--statistics [--json] TABLE",
       "  --statistics  strings, block size, empty, longest and repeated strings,\n"
       "                bytes behind the table",
       run_mode<ready, collect_statistics, write_statistics>},
      {"check",
       {options::flag_option("check", &request->check)},
       {},
       nullptr,
       1,
       1,
       "no table given",
       "--check TABLE",
       "  --check       check TABLE; print nothing when it is valid",
       run_mode<ready, check_whole, write_nothing>},
      {"embed",
       {options::value_option("embed", &request->embed_id)},
       {},
       nullptr,
       1,
       1,
       "no table given",
       "--embed ID TABLE",
       "  --embed ID    C and C++ source that defines TABLE as the array ID and ID_size",
       run_mode<ready_embed, check_whole, write_embedded>},
  }};
}

constexpr const char kHelpTail[] =
    "  --charset NAME  with --list or --json: strings in the code page NAME\n"
    "                (CP437, CP1251, ISO-8859-2...), shown in UTF-8\n"
    "\n"
    "Options take their value as --name VALUE or --name=VALUE; -- ends them; -h is\n"
    "--help. TABLE - is standard input. A block offset counts from file offset 8,\n"
    "where the string block begins.\n"
    "Exit status: 0 done, 1 a bad or unreadable table, 2 bad usage.\n";

// An option given with a mode that does not take it: "--charset goes with
// --list and --json", of the modes that do.
int refuse_option(const program::Program&, const program::Commands& commands,
                  const program::Command&, const options::Option& option) {
  std::size_t takers = 0;
  for (std::size_t row = 0; row < commands.count; ++row) {
    const program::Command& mode = commands.rows[row];
    if (mode.name != nullptr && program::takes_option(mode, option.name)) ++takers;
  }
  char what[256];
  std::snprintf(what, sizeof what, "--%s goes with %s", option.name,
                takers == 0 ? "writing a source only" : "");
  std::size_t listed = 0;
  for (std::size_t row = 0; row < commands.count; ++row) {
    const program::Command& mode = commands.rows[row];
    if (mode.name == nullptr || !program::takes_option(mode, option.name)) continue;
    ++listed;
    const std::size_t length = std::strlen(what);
    std::snprintf(what + length, sizeof what - length, "%s--%s",
                  listed == 1        ? ""
                  : listed == takers ? " and "
                                     : ", ",
                  mode.name);
  }
  return usage_error(what, "");
}

}  // namespace

int main(int argc, char** argv) {
  // Nothing can be reported without the standard streams.
  if (!program::start(kStartup)) return kBadTable;
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  // The run's fixed memory, whatever the table's size.
  void* memory = platform::take_work_memory(sizeof(Work));
  if (memory == nullptr) {
    diagnostics::report_no_memory(kProgram);
    return kBadTable;
  }
  Run run{{false, false, false, false, nullptr, nullptr, nullptr}, new (memory) Work};
  const ModeTable modes = modes_of(&run.request);
  const program::Commands commands{modes.rows,
                                   sizeof modes.rows / sizeof modes.rows[0],
                                   program::Choice::kByOption,
                                   false,
                                   "one table at a time; extra argument: ",
                                   kHelpTail,
                                   refuse_option,
                                   nullptr};
  return program::run_command(kStartup, commands, argc, argv, &run);
}
