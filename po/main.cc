// textbale-po: string source files to PO files and back, for translators'
// tools, with translations matched to the original by their text.

#include <cstdio>
#include <cstring>
#include <new>
#include <string_view>

#include "options/option_reader.h"
#include "output/apart.h"
#include "output/output_file.h"
#include "platform/file.h"
#include "platform/memory.h"
#include "po/code_pages.h"
#include "po/commands.h"
#include "program/command_line.h"
#include "program/startup.h"
#include "source/source_reader.h"

namespace {

using po::kProgram;

constexpr program::Program kStartup{kProgram, po::kFault};

// The one place that explains the command line.
void print_usage(std::FILE* out) {
  std::fprintf(
      out,
      "Usage: %s template ORIGINAL [--names NAMES] [-o FILE]\n"
      "       %s export --reference ORIGINAL TRANSLATION [--names NAMES] [-o FILE]\n"
      "                  [--language LL]\n"
      "       %s import --reference ORIGINAL PO [--names NAMES] [-o TRANSLATION]\n"
      "                  [--target NAME] [--fallback original|empty] [--statistics]\n"
      "                  [--lines LINES]\n"
      "       %s sync --old OLD_ORIGINAL --new NEW_ORIGINAL TRANSLATION [-o FILE]\n"
      "                  [--old-names NAMES --new-names NAMES] [--fallback original|empty]\n"
      "       %s --help | --version\n"
      "\n"
      "  template  a PO template of the original's strings, one entry per string\n"
      "  export    a PO file of a translated source, msgstr from the same index\n"
      "  import    a source for the translation, in the original's order: each string\n"
      "            the msgstr of the entry that has its text; fuzzy and untranslated\n"
      "            entries, and strings with no entry, take the fallback (the\n"
      "            original string by default)\n"
      "  sync      a translated source carried over to a new original: each string\n"
      "            takes what its text had in the old one; new and changed strings\n"
      "            take the fallback and are listed\n"
      "\n"
      "--names NAMES: the original's names file; entries then carry each string's name\n"
      "as msgctxt and its note as a comment, and are matched by name and text.\n"
      "--charset NAME: the sources' code page (CP437, CP1251, ISO-8859-2...), converted\n"
      "from and to the PO files' UTF-8; UTF-8 without it.\n"
      "Output goes to standard output (also -o -), or with -o to FILE, which is replaced\n"
      "whole.\n"
      "Options take their value as --name VALUE or --name=VALUE; -- ends them.\n"
      "Exit status: 0 done, 1 a fault of the input or a run that could not be done,\n"
      "2 bad usage.\n",
      kProgram, kProgram, kProgram, kProgram, kProgram);
}

int usage_error(const char* what, const char* argument) {
  return diagnostics::report_usage_error(kProgram, what, argument);
}

// A table name as textbale takes it from line 1, which import writes it
// into: one run of characters that are not white space, at most as long as
// textbale's name buffer holds.
bool valid_target(const char* target) {
  const std::size_t length = std::strlen(target);
  if (length == 0 || length > source::kMaxTargetNameLength) return false;
  for (std::size_t i = 0; i < length; ++i) {
    if (source::is_white_space(target[i])) return false;
  }
  return true;
}

// What the command line names besides the request's own fields.
struct CommandLine {
  const char* command;       // the first operand
  const char* operands[2];   // the ones behind it
  int operand_count;         // how many
  const char* output;        // -o FILE, - for standard output
  const char* fallback;      // --fallback, checked once read
  const char* new_original;  // sync: --new, which becomes the request's original
};

// The options, bound to what they set.
struct OptionTable {
  options::Option of[15];
};
OptionTable options_of(po::Request* request, CommandLine* line) {
  return OptionTable{{
      program::kHelpOption,
      program::kVersionOption,
      options::Option{"output", 'o', true, nullptr, &line->output, 0},
      options::value_option("reference", &request->original),
      options::value_option("language", &request->language),
      options::value_option("target", &request->target),
      options::value_option("fallback", &line->fallback),
      options::flag_option("statistics", &request->statistics),
      options::value_option("old", &request->old_original),
      options::value_option("new", &line->new_original),
      options::value_option("charset", &request->charset),
      options::value_option("names", &request->names),
      options::value_option("old-names", &request->old_names),
      options::value_option("new-names", &request->new_names),
      options::value_option("lines", &request->lines),
  }};
}

// Whether an option bound to a flag or a value was given.
bool given(const options::Option& option) {
  return option.flag != nullptr ? *option.flag
                                : option.value != nullptr && *option.value != nullptr;
}

// The fixed memory of a command, made in memory that the run takes.
template <typename CommandWork>
po::Work* start_work(void* memory) {
  return new (memory) CommandWork;
}

// A command run in its own work.
template <typename CommandWork, int (*command)(const po::Request&, CommandWork*)>
int run_in(const po::Request& request, po::Work* work) {
  return command(request, static_cast<CommandWork*>(work));
}

// The commands, the options each takes, and what runs it.
struct Command {
  const char* name;                                        // as typed
  const char* options;                                     // the options it takes, each in spaces
  std::size_t work_size;                                   // the fixed memory it runs in
  po::Work* (*start)(void* memory);                        // its work, made there
  int (*run)(const po::Request& request, po::Work* work);  // the command itself
};
const Command kCommands[] = {
    {"template", " output charset names ", sizeof(po::WriteWork), start_work<po::WriteWork>,
     run_in<po::WriteWork, po::write_template>},
    {"export", " reference output language charset names ", sizeof(po::WriteWork),
     start_work<po::WriteWork>, run_in<po::WriteWork, po::write_export>},
    {"import", " reference output target fallback statistics charset names lines ",
     sizeof(po::ImportWork), start_work<po::ImportWork>, run_in<po::ImportWork, po::import_po>},
    {"sync", " old new output fallback charset old-names new-names ", sizeof(po::SyncWork),
     start_work<po::SyncWork>, run_in<po::SyncWork, po::sync_translation>},
};

// Whether a command takes an option.
bool takes(const Command& command, const char* option) {
  char spaced[32];
  std::snprintf(spaced, sizeof spaced, " %s ", option);
  return std::strstr(command.options, spaced) != nullptr;
}

// Reads the options into request and line and the operands into line.
// Returns -1 to go on, or the exit status to end with.
int read_options(int argc, char** argv, const OptionTable& table, CommandLine* line) {
  // Every option of the program's own is bound: what comes here is an operand.
  const auto take_operand = [](void* context, program::Argument, const options::Item& item) {
    CommandLine* taken = static_cast<CommandLine*>(context);
    if (taken->command == nullptr) {
      taken->command = item.value;
    } else if (taken->operand_count < 2) {
      taken->operands[taken->operand_count++] = item.value;
    } else {
      return usage_error("extra argument: ", item.value);
    }
    return -1;
  };
  return program::read_command_line(kStartup, {&print_usage}, argc, argv, table.of,
                                    sizeof table.of / sizeof table.of[0], take_operand, line);
}

// The command the line names, its options checked, its operands taken into
// request. Returns -1 to go on, or the exit status to end with.
int take_command(const CommandLine& line, const OptionTable& table, po::Request* request,
                 const Command** chosen) {
  if (line.command == nullptr) return usage_error("no command given", "");
  *chosen = nullptr;
  for (const Command& known : kCommands) {
    if (std::strcmp(known.name, line.command) == 0) *chosen = &known;
  }
  if (*chosen == nullptr) return usage_error("unknown command: ", line.command);
  // An option of another command is a mistake, never a second name for one
  // of this command's.
  for (const options::Option& option : table.of) {
    if (given(option) && !takes(**chosen, option.name)) {
      static char what[64];
      std::snprintf(what, sizeof what, "%s takes no option --", (*chosen)->name);
      return usage_error(what, option.name);
    }
  }
  if (line.fallback != nullptr) {
    if (std::strcmp(line.fallback, "empty") != 0 && std::strcmp(line.fallback, "original") != 0) {
      return usage_error("--fallback takes original or empty, not ", line.fallback);
    }
    request->fallback_empty = std::strcmp(line.fallback, "empty") == 0;
  }
  if (line.output != nullptr) request->output = output::output_path(line.output);
  const std::string_view which = line.command;
  if (which == "sync") {
    if (request->old_original == nullptr || line.new_original == nullptr ||
        line.operand_count != 1) {
      return usage_error("sync takes --old OLD_ORIGINAL --new NEW_ORIGINAL TRANSLATION", "");
    }
    if ((request->old_names == nullptr) != (request->new_names == nullptr)) {
      return usage_error("sync takes --old-names and --new-names together", "");
    }
    request->original = line.new_original;
    request->translation = line.operands[0];
  } else if (which == "template") {
    if (line.operand_count != 1) return usage_error("template takes one ORIGINAL", "");
    request->original = line.operands[0];
  } else {
    const bool is_export = which == "export";
    if (request->original == nullptr) {
      return usage_error(line.command, " needs --reference ORIGINAL");
    }
    if (line.operand_count != 1) {
      return usage_error(line.command, is_export ? " takes one TRANSLATION" : " takes one PO file");
    }
    (is_export ? request->translation : request->po_file) = line.operands[0];
  }
  return -1;
}

// Whether a value holds a control byte, which inside a PO header's field
// would end the field and begin others.
bool holds_control_byte(const char* value) {
  for (const char* c = value; *c != 0; ++c) {
    if (static_cast<unsigned char>(*c) < 0x20 || *c == 0x7F) return true;
  }
  return false;
}

// What no command can take: an output that is no file, a table name that
// line 1 cannot hold, a header value with a control byte. Returns -1 to go
// on, or the exit status to end with.
int check_request(const po::Request& request) {
  if (request.output != nullptr && !output::check_output_path(kProgram, request.output)) {
    return po::kUsage;
  }
  if (request.lines != nullptr && !output::check_output_path(kProgram, request.lines)) {
    return po::kUsage;
  }
  if (request.target != nullptr && !valid_target(request.target)) {
    return usage_error(
        "--target takes a table name as textbale reads line 1: one run of at most "
        "255 characters that are not white space, not ",
        request.target);
  }
  const struct {
    const char* option;
    const char* value;
  } header_values[] = {{"--language", request.language},
                       {"--target", request.target},
                       {"--charset", request.charset}};
  for (const auto& given : header_values) {
    if (given.value != nullptr && holds_control_byte(given.value)) {
      char what[96];
      std::snprintf(what, sizeof what, "%s takes no control byte (a line end, a tab), as in ",
                    given.option);
      return usage_error(what, given.value);
    }
  }
  return -1;
}

// Whether no file the command writes is one it reads, or another it
// writes. sync replaces its translation with -o, reading it whole first.
bool files_apart(const po::Request& request, bool is_sync) {
  const output::NamedFile inputs[] = {
      {request.original, "the original"},
      {is_sync ? nullptr : request.translation, "the translation"},
      {request.po_file, "the PO file"},
      {request.names, "the names file"},
      {request.old_original, "the old original"},
      {request.old_names, "the old names file"},
      {request.new_names, "the new names file"},
  };
  output::NamedFile outputs[2] = {{request.output, "-o"}};
  std::size_t output_count = 1;
  if (request.lines != nullptr) outputs[output_count++] = {request.lines, "--lines"};
  return output::outputs_apart(kProgram, inputs, sizeof inputs / sizeof inputs[0], outputs,
                               output_count);
}

}  // namespace

int main(int argc, char** argv) {
  // Nothing can be reported without the standard streams.
  if (!program::start(kStartup)) return po::kFault;
  static char output_buffer[256 * 1024];
  std::setvbuf(stdout, output_buffer, _IOFBF, sizeof output_buffer);

  po::Request request{};
  CommandLine line{nullptr, {nullptr, nullptr}, 0, nullptr, nullptr, nullptr};
  const OptionTable table = options_of(&request, &line);
  const Command* command = nullptr;
  int ended = read_options(argc, argv, table, &line);
  if (ended < 0) ended = take_command(line, table, &request, &command);
  if (ended < 0) ended = check_request(request);
  if (ended >= 0) return ended;
  if (!files_apart(request, std::strcmp(command->name, "sync") == 0)) return po::kUsage;

  void* memory = platform::take_work_memory(command->work_size);
  if (memory == nullptr) {
    diagnostics::report_no_memory(kProgram);
    return po::kFault;
  }
  po::Work* work = command->start(memory);
  if (!diagnostics::take_hash_key(kProgram, &work->hash_key)) return po::kFault;
  if (!po::open_charset(request.charset, &work->code_page)) return po::kUsage;
  const int status = command->run(request, work);
  platform::close_code_page(&work->code_page);
  return status;
}
