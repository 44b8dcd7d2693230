// textbale-names: a header for code from a names file, a constant for each
// string of the original it names, so that code and table cannot drift.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#include "diagnostics/diagnostics.h"
#include "names/header.h"
#include "options/option_reader.h"
#include "output/apart.h"
#include "output/output_file.h"
#include "platform/file.h"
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

// The one place that explains the command line.
void print_usage(std::FILE* out) {
  std::fprintf(out,
               "Usage: %s [--prefix PREFIX] NAMES ORIGINAL [-o HEADER]\n"
               "       %s --help | --version\n"
               "\n"
               "Checks that the names file NAMES gives each string of the string source file\n"
               "ORIGINAL one name, as textbale-lint --names does, and writes a header that C99\n"
               "and C++17 compile: for each name the constant PREFIX followed by the name, equal\n"
               "to the index of its string, and PREFIX followed by string_count.\n"
               "\n"
               "  --prefix PREFIX  put PREFIX (an identifier, or empty) before every name\n"
               "  -o HEADER        write HEADER, and only when its content changes, so that\n"
               "                   what includes it is not rebuilt; standard output without it\n"
               "  -h, --help       this help;  --version  the version\n"
               "\n"
               "Options take their value as --name VALUE or --name=VALUE; -- ends them.\n"
               "Exit status: 0 written, 1 a fault of the names or the original, 2 bad usage.\n",
               kProgram, kProgram);
}

int usage_error(const char* what, const char* argument) {
  return diagnostics::report_usage_error(kProgram, what, argument);
}

// What the command line asks for.
struct Request {
  const char* prefix;    // before every name
  const char* names;     // the names file
  const char* original;  // the original it names
  const char* output;    // -o HEADER, or nullptr for standard output
  int operands;          // operands given
};

// Reads the command line into request. Returns -1 to go on, or the exit
// status to end with.
int read_command_line(int argc, char** argv, Request* request) {
  const options::Option bound[] = {
      program::kHelpOption,
      program::kVersionOption,
      options::value_option("prefix", &request->prefix),
      options::Option{"output", 'o', true, nullptr, &request->output, 0},
  };
  const auto take_operand = [](void* context, program::Argument, const options::Item& item) {
    Request* taken = static_cast<Request*>(context);
    if (taken->operands < 2) (taken->operands == 0 ? taken->names : taken->original) = item.value;
    ++taken->operands;
    return -1;
  };
  const int ended =
      program::read_command_line(kStartup, {&print_usage}, argc, argv, bound,
                                 sizeof bound / sizeof bound[0], take_operand, request);
  if (ended >= 0) return ended;
  if (request->operands != 2) return usage_error("give the names file and its ORIGINAL", "");
  if (!source::is_prefix(request->prefix)) {
    return usage_error("--prefix takes an identifier that is not reserved, or nothing, not ",
                       request->prefix);
  }
  if (request->output != nullptr) request->output = output::output_path(request->output);
  return -1;
}

// The fixed memory of a run.
struct Work {
  text::HashKey hash_key;  // the run's key for the index of names
  source::LoadedNames names;
  source::Reader original;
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
  return source::check_loaded_prefix(work->names, request.prefix) ? -1 : kFault;
}

}  // namespace

int main(int argc, char** argv) {
  // Nothing can be reported without the standard streams.
  if (!program::start(kStartup)) return kFault;
  Request request{"", nullptr, nullptr, nullptr, 0};
  const int ended = read_command_line(argc, argv, &request);
  if (ended >= 0) return ended;
  const output::NamedFile inputs[] = {{request.names, "the names file"},
                                      {request.original, "the original"}};
  const output::NamedFile header_file[] = {{request.output, "-o"}};
  // The header goes where -o leads now, whatever its links lead to later.
  output::HeldPlaces place;
  if (!output::place_outputs(kProgram, inputs, 2, header_file, 1, &place)) return kUsage;

  void* memory = platform::take_work_memory(sizeof(Work));
  if (memory == nullptr) {
    diagnostics::report_no_memory(kProgram);
    return kFault;
  }
  Work* work = new (memory) Work;
  if (!diagnostics::take_hash_key(kProgram, &work->hash_key)) return kFault;
  const int fault = check_names(request, work);
  if (fault >= 0) return fault;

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
