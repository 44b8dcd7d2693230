// textbale-dump: checks, lists, counts and decompiles string table files.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string_view>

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

enum class Mode { kSource, kList, kJson, kStatistics, kCheck, kEmbed };

// The one place that explains the command line.
void print_usage(std::FILE* out) {
  std::fprintf(out,
               "Usage: %s [--target NAME] TABLE\n"
               "       %s --list | --json [--charset NAME] TABLE\n"
               "       %s --check TABLE\n"
               "       %s --statistics [--json] TABLE\n"
               "       %s --embed ID TABLE\n"
               "       %s --help | --version\n"
               "\n"
               "  (no option)   write a string source file that builds TABLE again; its first\n"
               "                line names TABLE as given, or NAME with --target\n"
               "  --list        one line per string: index, block offset, length, string\n"
               "  --json        the whole table as one JSON document\n"
               "  --statistics  strings, block size, empty, longest and repeated strings,\n"
               "                bytes behind the table\n"
               "  --check       check TABLE; print nothing when it is valid\n"
               "  --embed ID    C++ source that defines TABLE as the array ID and ID_size\n"
               "  --charset NAME  with --list or --json: strings in the code page NAME\n"
               "                (CP437, CP1251, ISO-8859-2...), shown in UTF-8\n"
               "\n"
               "Options take their value as --name VALUE or --name=VALUE; -- ends them; -h is\n"
               "--help. TABLE - is standard input. A block offset counts from file offset 8,\n"
               "where the string block begins.\n"
               "Exit status: 0 done, 1 a bad or unreadable table, 2 bad usage.\n",
               kProgram, kProgram, kProgram, kProgram, kProgram, kProgram);
}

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

// Runs mode on the opened table; returns the exit status.
int dump_table(Mode mode, bool json, const char* name, const char* target_name,
               const dump::TableFile& file, const dump::Recoding& recoding, Work* work) {
  string_table::TableError error;
  dump::Refusal refusal;
  dump::Verdict verdict = dump::Verdict::kValid;
  dump::Statistics statistics;
  // A source is written only once a first run has checked the table, so
  // that nothing is written for a table that is refused; the other modes
  // check as they go.
  switch (mode) {
    case Mode::kSource:
      verdict = dump::check_source(&work->scan, file, target_name, &error, &refusal);
      break;
    case Mode::kStatistics:
      verdict = dump::collect_statistics(&work->scan, file, work->hash_key, &work->repeats,
                                         &statistics, &error);
      break;
    case Mode::kCheck:
    case Mode::kEmbed:
      verdict = dump::check_table(&work->scan, file, &error);
      break;
    case Mode::kList:
    case Mode::kJson:
      break;
  }
  if (verdict == dump::Verdict::kBadTable) return bad_table(name, error);
  if (verdict == dump::Verdict::kRefused) return table_error(name, refusal.what);

  text::start_output(&work->out, stdout, work->out_buffer, sizeof work->out_buffer);
  bool read = true;
  switch (mode) {
    case Mode::kSource:
      read = dump::write_source(&work->scan, file, target_name, &work->out, &error);
      break;
    case Mode::kList:
      read = dump::write_list(&work->scan, file, recoding, &work->out, &error);
      break;
    case Mode::kJson:
      read = dump::write_json(&work->scan, file, recoding, &work->out, &error);
      break;
    case Mode::kStatistics:
      dump::write_statistics(statistics, json, &work->out);
      break;
    case Mode::kEmbed:
      read = dump::write_embedded(file, work->scan.header, target_name, &work->out, &error);
      break;
    case Mode::kCheck:
      break;
  }
  const int output_errno = errno;
  const bool written = text::finish_output(&work->out);
  // What was written before a fault stays; the fault follows it.
  if (!read) return bad_table(name, error);
  if (!written) {
    const int system_error = errno != 0 ? errno : output_errno;
    diagnostics::report_system_error(kProgram, "standard output", system_error);
    return kBadTable;
  }
  return 0;
}

// What the command line asks for.
struct Request {
  bool list;                // --list
  bool check;               // --check
  bool json;                // --json
  bool statistics;          // --statistics
  const char* target_name;  // --target, or nullptr
  const char* embed_id;     // --embed, or nullptr
  const char* charset;      // --charset, or nullptr
  const char* path;         // TABLE
};

// Reads the command line into request. Returns -1 to go on, or the exit
// status to end with.
int read_command_line(int argc, char** argv, Request* request) {
  const options::Option bound[] = {
      program::kHelpOption,
      program::kVersionOption,
      options::flag_option("list", &request->list),
      options::flag_option("check", &request->check),
      options::flag_option("json", &request->json),
      options::flag_option("statistics", &request->statistics),
      options::value_option("embed", &request->embed_id),
      options::value_option("target", &request->target_name),
      options::value_option("charset", &request->charset),
  };
  const auto take_operand = [](void* context, program::Argument, const options::Item& item) {
    Request* taken = static_cast<Request*>(context);
    if (taken->path != nullptr) {
      return usage_error("one table at a time; extra argument: ", item.value);
    }
    taken->path = item.value;
    return -1;
  };
  return program::read_command_line(kStartup, {&print_usage}, argc, argv, bound,
                                    sizeof bound / sizeof bound[0], take_operand, request);
}

// The mode the request asks for, its options checked against it. Returns
// -1 to go on, or the exit status of a usage error.
int choose_mode(const Request& request, Mode* mode) {
  if (request.path == nullptr) return usage_error("no table given", "");
  const int modes = static_cast<int>(request.list) + static_cast<int>(request.check) +
                    static_cast<int>(request.statistics) +
                    static_cast<int>(request.json && !request.statistics) +
                    static_cast<int>(request.embed_id != nullptr);
  if (modes > 1) {
    return usage_error("--list, --check, --json, --statistics and --embed exclude each other", "");
  }
  if (request.list) *mode = Mode::kList;
  if (request.check) *mode = Mode::kCheck;
  if (request.json) *mode = Mode::kJson;
  if (request.statistics) *mode = Mode::kStatistics;
  if (request.embed_id != nullptr) {
    *mode = Mode::kEmbed;
    // The ID names C++ objects.
    const char* id = request.embed_id;
    bool identifier = id[0] != 0 && !(id[0] >= '0' && id[0] <= '9');
    for (const char* c = id; *c != 0; ++c) {
      identifier = identifier && ((*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') ||
                                  (*c >= '0' && *c <= '9') || *c == '_');
    }
    if (!identifier) return usage_error("--embed needs a C++ identifier, not ", id);
    // __1_tbl, the array of 1.tbl, has a digit behind its __: no compiler's.
    const char* why = source::unusable_identifier(id, std::strlen(id), true);
    if (why != nullptr) {
      char what[160];
      std::snprintf(what, sizeof what, "--embed needs an identifier that is not %s: ", why);
      return usage_error(what, id);
    }
  }
  if (request.target_name != nullptr && *mode != Mode::kSource) {
    return usage_error("--target goes with writing a source only", "");
  }
  if (request.charset != nullptr && *mode != Mode::kList && *mode != Mode::kJson) {
    return usage_error("--charset goes with --list and --json", "");
  }
  if (request.charset != nullptr && !platform::is_code_page_name(request.charset)) {
    return diagnostics::report_quoted_usage_error(kProgram, platform::kCodePageNameRule,
                                                  request.charset);
  }
  const bool standard_input = std::strcmp(request.path, "-") == 0;
  if (*mode == Mode::kSource && request.target_name == nullptr && standard_input) {
    return usage_error("standard input has no name for the source's first line; give --target", "");
  }
  return -1;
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
  Work* work = new (memory) Work;
  Request request{false, false, false, false, nullptr, nullptr, nullptr, nullptr};
  const int ended = read_command_line(argc, argv, &request);
  if (ended >= 0) return ended;
  if (!diagnostics::take_hash_key(kProgram, &work->hash_key)) return kBadTable;
  Mode mode = Mode::kSource;
  const int refused = choose_mode(request, &mode);
  if (refused >= 0) return refused;
  const bool json = request.json;
  const char* target_name = request.target_name;
  const char* embed_id = request.embed_id;
  const char* charset = request.charset;
  const char* path = request.path;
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
  if (!dump::open_table_input(path, work->chunk, &file, &input_error)) {
    return input_error.bad_table ? bad_table(name, input_error.table_error)
                                 : table_error(name, input_error.what);
  }
  const char* name_or_id = mode == Mode::kEmbed     ? embed_id
                           : target_name != nullptr ? target_name
                                                    : path;
  const dump::Recoding recoding{charset != nullptr ? &code_page : nullptr, work->converted};
  const int status = dump_table(mode, json, name, name_or_id, file, recoding, work);
  if (charset != nullptr) platform::close_code_page(&code_page);
  dump::close_table_input(&file);
  return status;
}
