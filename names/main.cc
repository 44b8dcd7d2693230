// textbale-names: a header for code from a names file, a constant for each
// string of the original it names, so that code and table cannot drift;
// the record of the names' layout at the end of a table built for that
// original, so that a table built for another cannot pass for it; and the
// index of the original's strings by their text, for a catalog that
// serves gettext()'s calls.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#include "diagnostics/diagnostics.h"
#include "names/header.h"
#include "names/record.h"
#include "names/text_index.h"
#include "options/option_reader.h"
#include "output/apart.h"
#include "output/output_file.h"
#include "platform/file.h"
#include "platform/file_replacement.h"
#include "platform/input.h"
#include "platform/memory.h"
#include "program/command_line.h"
#include "program/startup.h"
#include "source/names_file.h"
#include "source/names_loading.h"
#include "source/source_faults.h"
#include "source/source_reader.h"

namespace {

constexpr const char kProgram[] = "textbale-names";

constexpr int kFault = diagnostics::kFaultStatus;
constexpr int kUsage = diagnostics::kUsageStatus;

constexpr program::Program kStartup{kProgram, kFault};

int usage_error(const char* what, const char* argument) {
  return diagnostics::report_usage_error(kProgram, what, argument);
}

// What the command line asks for.
struct Request {
  const char* prefix;    // before every name
  const char* names;     // the names file
  const char* original;  // the original it names
  const char* output;    // -o HEADER, or nullptr for standard output
  const char* table;     // --record TABLE
  const char* indexed;   // --text-index TABLE
};

// The fixed memory of a run.
struct Work {
  text::HashKey hash_key;  // the run's key for the index of names
  source::LoadedNames names;
  source::Reader original;
  names::RecordWork record;
  names::TextIndexWork text_index;
};

// The count of strings of the original; false, reported, when it is a
// source that textbale would refuse: its own fault comes before any of
// the names.
bool read_string_count(const char* path, Work* work, std::int32_t* count) {
  platform::OpenedInput input;
  platform::FileStatus status;
  platform::InputFailure failure;
  if (!platform::open_input(path, source::kMaxSourceReadBytes, &input.input, &status, &failure)) {
    diagnostics::report_system_error(kProgram, path, failure.system_error);
    return false;
  }
  source::start_reading(&work->original, &input.input);
  source::Head head{};
  source::Failure fault{source::Fault::kNone, 0, 0};
  if (source::read_head(&work->original, &head, &fault) &&
      source::read_string_lines(&work->original, head, &fault)) {
    *count = head.string_count;
    return true;
  }
  source::FaultMessage message;
  source::describe_fault(fault, path, head, &message);
  diagnostics::report_finding(path, message.at_line ? fault.line : 0, "error", message.text);
  return false;
}

// Reads and checks the names against the original. Returns the exit
// status of a fault, or -1 when the names are sound.
int check_names(const Request& request, Work* work) {
  std::int32_t count = 0;
  if (!read_string_count(request.original, work, &count) ||
      !source::load_names(kProgram, request.names, request.original, count, work->hash_key,
                          &work->names)) {
    return kFault;
  }
  return -1;
}

// The run's fixed memory, with its key; nullptr, reported, without them.
Work* take_work() {
  void* memory = platform::take_work_memory(sizeof(Work));
  if (memory == nullptr) {
    diagnostics::report_no_memory(kProgram);
    return nullptr;
  }
  Work* work = new (memory) Work;
  return diagnostics::take_hash_key(kProgram, &work->hash_key) ? work : nullptr;
}

// Writes the header of the names file and the original the operands name.
int write_names(void* context, const program::Operands& operands) {
  Request& request = *static_cast<Request*>(context);
  request.names = operands.values[0];
  request.original = operands.values[1];
  if (!source::is_prefix(request.prefix)) {
    return usage_error("--prefix takes an identifier that is not reserved, or nothing, not ",
                       request.prefix);
  }
  if (request.output != nullptr) request.output = output::output_path(request.output);
  const output::NamedFile inputs[] = {{request.names, "the names file"},
                                      {request.original, "the original"}};
  const output::NamedFile header_file[] = {{request.output, "-o"}};
  // The header goes where -o leads now, whatever its links lead to later.
  output::HeldPlaces place;
  if (!output::place_outputs(kProgram, inputs, 2, header_file, 1, &place)) return kUsage;

  Work* work = take_work();
  if (work == nullptr) return kFault;
  const int fault = check_names(request, work);
  if (fault >= 0) return fault;
  if (!source::check_loaded_prefix(work->names, request.prefix)) return kFault;

  output::OutputFile header;
  if (!output::open_output_if_changed(&header, kProgram, request.output, place.places[0])) {
    return kFault;
  }
  const bool written = names::write_header(header.stream, work->names.names, request.prefix,
                                           request.names, request.original);
  if (!written) {
    diagnostics::report_failed_action(
        kProgram, request.output != nullptr ? request.output : "standard output", "written", errno);
  }
  return output::close_output(&header, written) && written ? 0 : kFault;
}

// Makes the table that --record names end in the record of the layout of
// the names file and the original the operands name.
int record_names(void* context, const program::Operands& operands) {
  Request& request = *static_cast<Request*>(context);
  request.names = operands.values[0];
  request.original = operands.values[1];
  // Nothing is opened before the table is known to be a file: a FIFO would
  // keep the run waiting for a writer.
  const platform::OutputKind kind = platform::output_kind(request.table);
  const char* refused = platform::refused_output(kind);
  if (kind == platform::OutputKind::kDevice || kind == platform::OutputKind::kStandardOutput) {
    refused = "no regular file";
  }
  if (refused != nullptr) {
    char what[128];
    std::snprintf(what, sizeof what, "--record takes a table file, and %s is ", request.table);
    return diagnostics::report_usage_error(kProgram, what, refused);
  }
  const output::NamedFile inputs[] = {{request.names, "the names file"},
                                      {request.original, "the original"}};
  const output::NamedFile table_file[] = {{request.table, "--record"}};
  output::HeldPlaces place;
  if (!output::place_outputs(kProgram, inputs, 2, table_file, 1, &place)) return kUsage;

  Work* work = take_work();
  if (work == nullptr) return kFault;
  const int fault = check_names(request, work);
  if (fault >= 0) return fault;
  return names::record_layout(kProgram, request.table, place.places[0], work->names, &work->record);
}

// Writes the index by text of the original's table that --text-index
// names, of the names file and the original the operands name, to -o.
int index_names(void* context, const program::Operands& operands) {
  Request& request = *static_cast<Request*>(context);
  request.names = operands.values[0];
  request.original = operands.values[1];
  const platform::OutputKind kind = platform::output_kind(request.indexed);
  const char* refused = platform::refused_output(kind);
  if (kind == platform::OutputKind::kDevice || kind == platform::OutputKind::kStandardOutput) {
    refused = "no regular file";
  }
  if (refused != nullptr) {
    char what[128];
    std::snprintf(what, sizeof what, "--text-index takes a table file, and %s is ",
                  request.indexed);
    return diagnostics::report_usage_error(kProgram, what, refused);
  }
  if (request.output == nullptr || std::strcmp(request.output, "-") == 0) {
    return usage_error("--text-index writes its index into a file: give -o INDEX", "");
  }
  const output::NamedFile inputs[] = {{request.names, "the names file"},
                                      {request.original, "the original"},
                                      {request.indexed, "--text-index"}};
  const output::NamedFile index_file[] = {{request.output, "-o"}};
  output::HeldPlaces place;
  if (!output::place_outputs(kProgram, inputs, 3, index_file, 1, &place)) return kUsage;

  Work* work = take_work();
  if (work == nullptr) return kFault;
  const int fault = check_names(request, work);
  if (fault >= 0) return fault;
  return names::write_text_index_file(kProgram, request.indexed, request.output, place.places[0],
                                      work->names, &work->text_index);
}

// The ways the program runs, with their options bound to what they set:
// the header; with --record, the record; with --text-index, the index.
struct CommandTable {
  program::Command rows[3];
};
CommandTable commands_of(Request* request) {
  return CommandTable{
      {{
           nullptr,
           {options::value_option("prefix", &request->prefix),
            options::Option{"output", 'o', true, nullptr, &request->output, 0}},
           {},
           nullptr,
           2,
           2,
           "give the names file and its ORIGINAL",
           "[--prefix PREFIX] NAMES ORIGINAL [-o HEADER]",
           "Checks that the names file NAMES gives each string of the string source file\n"
           "ORIGINAL one name, as textbale-lint --names does, and writes a header that C99\n"
           "and C++17 compile: for each name the constant PREFIX followed by the name, equal\n"
           "to the index of its string, and PREFIX followed by string_count.",
           write_names,
       },
       {
           "record",
           {options::value_option("record", &request->table)},
           {},
           nullptr,
           2,
           2,
           "give the names file and its ORIGINAL",
           "--record TABLE NAMES ORIGINAL",
           "\n"
           "With --record, checks NAMES against ORIGINAL as above and makes TABLE, a table\n"
           "built for ORIGINAL (its own or a translation's), end in the record of the\n"
           "layout of NAMES, by which a catalog passes by a table built for another\n"
           "layout: behind its strings, or in the place of the record it ends in. A table\n"
           "that ends in this record already is left as it is.",
           record_names,
       },
       {
           "text-index",
           {options::value_option("text-index", &request->indexed),
            options::Option{"output", 'o', true, nullptr, &request->output, 0}},
           {},
           nullptr,
           2,
           2,
           "give the names file and its ORIGINAL",
           "--text-index TABLE NAMES ORIGINAL -o INDEX",
           "\n"
           "With --text-index, checks NAMES against ORIGINAL as above and writes INDEX,\n"
           "the index of the strings of TABLE, the original's built table, by their text\n"
           "and gettext context (#! gettext-contexts), by which a catalog serves\n"
           "gettext(), pgettext() and ngettext() calls; only when its bytes change.",
           index_names,
       }}};
}

constexpr const char kHelpTail[] =
    "\n"
    "  --prefix PREFIX  put PREFIX (an identifier, or empty) before every name\n"
    "  -o HEADER        write HEADER, and only when its content changes, so that\n"
    "                   what includes it is not rebuilt; standard output without it\n"
    "                   (with --text-index, INDEX, which goes to a file alone)\n"
    "  -h, --help       this help;  --version  the version\n"
    "\n"
    "Options take their value as --name VALUE or --name=VALUE; -- ends them.\n"
    "Exit status: 0 written (or left as it is), 1 a fault of the names, the original,\n"
    "the table or the index, 2 bad usage.\n";

}  // namespace

int main(int argc, char** argv) {
  // Nothing can be reported without the standard streams.
  if (!program::start(kStartup)) return kFault;
  Request request{"", nullptr, nullptr, nullptr, nullptr, nullptr};
  const CommandTable table = commands_of(&request);
  const program::Commands commands{
      table.rows, 3, program::Choice::kByOption, false, nullptr, kHelpTail, nullptr, nullptr};
  return program::run_command(kStartup, commands, argc, argv, &request);
}
