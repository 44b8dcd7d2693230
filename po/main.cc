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
#include "po/commands.h"
#include "program/startup.h"
#include "source/source_reader.h"
#include "textbale_version.h"

namespace {

using po::kProgram;
constexpr const char kVersion[] = TEXTBALE_VERSION;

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

const options::Option kOptions[] = {
    {"help", 'h', false},   {"version", 0, false},  {"output", 'o', true}, {"reference", 0, true},
    {"language", 0, true},  {"target", 0, true},    {"fallback", 0, true}, {"statistics", 0, false},
    {"old", 0, true},       {"new", 0, true},       {"charset", 0, true},  {"names", 0, true},
    {"old-names", 0, true}, {"new-names", 0, true}, {"lines", 0, true},
};

// The options by their place in kOptions.
enum Option : unsigned {
  kOptionHelp,
  kOptionVersion,
  kOptionOutput,
  kOptionReference,
  kOptionLanguage,
  kOptionTarget,
  kOptionFallback,
  kOptionStatistics,
  kOptionOld,
  kOptionNew,
  kOptionCharset,
  kOptionNames,
  kOptionOldNames,
  kOptionNewNames,
  kOptionLines,
};
static_assert(sizeof kOptions / sizeof kOptions[0] == kOptionLines + 1);

constexpr unsigned bit(Option option) { return 1u << option; }

// The commands, the options each takes, and what runs it.
struct Command {
  const char* name;                                        // as typed
  unsigned options;                                        // the bits of the options it takes
  int (*run)(const po::Request& request, po::Work* work);  // the command itself
};
const Command kCommands[] = {
    {"template", bit(kOptionOutput) | bit(kOptionCharset) | bit(kOptionNames), po::write_template},
    {"export",
     bit(kOptionReference) | bit(kOptionOutput) | bit(kOptionLanguage) | bit(kOptionCharset) |
         bit(kOptionNames),
     po::write_export},
    {"import",
     bit(kOptionReference) | bit(kOptionOutput) | bit(kOptionTarget) | bit(kOptionFallback) |
         bit(kOptionStatistics) | bit(kOptionCharset) | bit(kOptionNames) | bit(kOptionLines),
     po::import_po},
    {"sync",
     bit(kOptionOld) | bit(kOptionNew) | bit(kOptionOutput) | bit(kOptionFallback) |
         bit(kOptionCharset) | bit(kOptionOldNames) | bit(kOptionNewNames),
     po::sync_translation},
};

// What the command line names besides its options.
struct CommandLine {
  const char* command;      // the first operand
  const char* operands[2];  // the ones behind it
  int operand_count;        // how many
  unsigned given;           // the bits of the options given
};

// Reads the options into request and the operands into line. Returns -1
// to go on, or the exit status to end with.
int read_options(int argc, char** argv, po::Request* request, CommandLine* line) {
  options::Reader reader;
  options::start_reading(&reader, argc, argv, kOptions, sizeof kOptions / sizeof kOptions[0]);
  options::Item item;
  for (options::Read read; (read = options::read_next(&reader, &item)) != options::Read::kEnd;) {
    const char* what = nullptr;
    const char* argument = nullptr;
    if (options::usage_problem(read, item, &what, &argument)) return usage_error(what, argument);
    if (read == options::Read::kOperand) {
      if (line->command == nullptr) {
        line->command = item.value;
      } else if (line->operand_count < 2) {
        line->operands[line->operand_count++] = item.value;
      } else {
        return usage_error("extra argument: ", item.value);
      }
      continue;
    }
    const Option option = static_cast<Option>(options::index_of(reader, item));
    line->given |= bit(option);
    switch (option) {
      case kOptionHelp:
        return program::write_help(kStartup, &print_usage);
      case kOptionVersion:
        return program::write_version(kStartup, kVersion);
      case kOptionOutput:
        request->output = output::output_path(item.value);
        break;
      case kOptionReference:
        request->original = item.value;
        break;
      case kOptionLanguage:
        request->language = item.value;
        break;
      case kOptionTarget:
        request->target = item.value;
        break;
      case kOptionFallback:
        if (std::strcmp(item.value, "empty") != 0 && std::strcmp(item.value, "original") != 0) {
          return usage_error("--fallback takes original or empty, not ", item.value);
        }
        request->fallback_empty = std::strcmp(item.value, "empty") == 0;
        break;
      case kOptionStatistics:
        request->statistics = true;
        break;
      case kOptionOld:
        request->old_original = item.value;
        break;
      case kOptionNew:
        request->new_original = item.value;
        break;
      case kOptionCharset:
        request->charset = item.value;
        break;
      case kOptionNames:
        request->names = item.value;
        break;
      case kOptionOldNames:
        request->old_names = item.value;
        break;
      case kOptionNewNames:
        request->new_names = item.value;
        break;
      case kOptionLines:
        request->lines = item.value;
        break;
    }
  }
  return -1;
}

// The command the line names, its options checked, its operands taken into
// request. Returns -1 to go on, or the exit status to end with.
int take_command(const CommandLine& line, po::Request* request, const Command** chosen) {
  if (line.command == nullptr) return usage_error("no command given", "");
  *chosen = nullptr;
  for (const Command& known : kCommands) {
    if (std::strcmp(known.name, line.command) == 0) *chosen = &known;
  }
  if (*chosen == nullptr) return usage_error("unknown command: ", line.command);
  // An option of another command is a mistake, never a second name for one
  // of this command's.
  for (unsigned option = 0; option <= kOptionLines; ++option) {
    if ((line.given & ~(*chosen)->options & (1u << option)) != 0) {
      static char what[64];
      std::snprintf(what, sizeof what, "%s takes no option --", (*chosen)->name);
      return usage_error(what, kOptions[option].name);
    }
  }
  const std::string_view which = line.command;
  if (which == "sync") {
    if (request->old_original == nullptr || request->new_original == nullptr ||
        line.operand_count != 1) {
      return usage_error("sync takes --old OLD_ORIGINAL --new NEW_ORIGINAL TRANSLATION", "");
    }
    if ((request->old_names == nullptr) != (request->new_names == nullptr)) {
      return usage_error("sync takes --old-names and --new-names together", "");
    }
    request->original = request->new_original;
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

}  // namespace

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

int main(int argc, char** argv) {
  // Nothing can be reported without the standard streams.
  if (!program::start(kStartup)) return po::kFault;
  static char output_buffer[256 * 1024];
  std::setvbuf(stdout, output_buffer, _IOFBF, sizeof output_buffer);

  po::Request request{};
  CommandLine line{nullptr, {nullptr, nullptr}, 0, 0};
  const Command* command = nullptr;
  int ended = read_options(argc, argv, &request, &line);
  if (ended < 0) ended = take_command(line, &request, &command);
  if (ended < 0) ended = check_request(request);
  if (ended >= 0) return ended;
  if (!files_apart(request, std::strcmp(command->name, "sync") == 0)) return po::kUsage;

  void* memory = platform::take_work_memory(sizeof(po::Work));
  if (memory == nullptr) {
    diagnostics::report_no_memory(kProgram);
    return po::kFault;
  }
  po::Work* work = new (memory) po::Work;
  if (!diagnostics::take_hash_key(kProgram, &work->hash_key)) return po::kFault;
  if (!po::open_charset(request, work)) return po::kUsage;
  const int status = command->run(request, work);
  platform::close_code_page(&work->code_page);
  return status;
}
