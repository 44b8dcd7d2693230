// textbale-po: string source files to PO files and back, for translators'
// tools, with translations matched to the original by their text.

#include <cstdio>
#include <cstring>
#include <new>
#include <string_view>

#include "options/option_reader.h"
#include "platform/file.h"
#include "platform/memory.h"
#include "po/commands.h"
#include "po/output_file.h"
#include "source/source_reader.h"
#include "textbale_version.h"

namespace {

constexpr const char kProgram[] = "textbale-po";
constexpr const char kVersion[] = TEXTBALE_VERSION;

// The one place that explains the command line.
void print_usage(std::FILE* out) {
  std::fprintf(out,
               "Usage: %s template ORIGINAL [-o FILE]\n"
               "       %s export --reference ORIGINAL TRANSLATION [-o FILE] [--language LL]\n"
               "       %s import --reference ORIGINAL PO [-o TRANSLATION] [--target NAME]\n"
               "                  [--fallback original|empty] [--statistics]\n"
               "       %s sync --old OLD_ORIGINAL --new NEW_ORIGINAL TRANSLATION [-o FILE]\n"
               "                  [--fallback original|empty]\n"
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
               "--charset NAME: the sources' code page (CP437, CP1251, ISO-8859-2...), converted\n"
               "from and to the PO files' UTF-8; UTF-8 without it.\n"
               "Output goes to standard output, or with -o to FILE, which is replaced whole.\n"
               "Options take their value as --name VALUE or --name=VALUE; -- ends them.\n"
               "Exit status: 0 done, 1 a fault of the input, 2 bad usage.\n",
               kProgram, kProgram, kProgram, kProgram, kProgram);
}

int usage_error(const char* what, const char* argument) {
  std::fprintf(stderr, "%s: %s%s\nTry '%s --help'.\n", kProgram, what, argument, kProgram);
  return po::kUsage;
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
    {"help", 'h', false},  {"version", 0, false}, {"output", 'o', true}, {"reference", 0, true},
    {"language", 0, true}, {"target", 0, true},   {"fallback", 0, true}, {"statistics", 0, false},
    {"old", 0, true},      {"new", 0, true},      {"charset", 0, true},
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
};
static_assert(sizeof kOptions / sizeof kOptions[0] == kOptionCharset + 1);

constexpr unsigned bit(Option option) { return 1u << option; }

// The commands, and the options each takes.
struct Command {
  const char* name;  // as typed
  unsigned options;  // the bits of the options it takes
};
const Command kCommands[] = {
    {"template", bit(kOptionOutput) | bit(kOptionCharset)},
    {"export",
     bit(kOptionReference) | bit(kOptionOutput) | bit(kOptionLanguage) | bit(kOptionCharset)},
    {"import", bit(kOptionReference) | bit(kOptionOutput) | bit(kOptionTarget) |
                   bit(kOptionFallback) | bit(kOptionStatistics) | bit(kOptionCharset)},
    {"sync", bit(kOptionOld) | bit(kOptionNew) | bit(kOptionOutput) | bit(kOptionFallback) |
                 bit(kOptionCharset)},
};

}  // namespace

int main(int argc, char** argv) {
  // Nothing can be reported without the standard streams.
  if (!platform::open_standard_descriptors()) return po::kUsage;
  // A file that outgrows the size limit is a write that fails, reported.
  platform::report_file_size_limit();
  platform::set_binary_mode(stdout);
  platform::set_binary_mode(stderr);
  static char output_buffer[256 * 1024];
  std::setvbuf(stdout, output_buffer, _IOFBF, sizeof output_buffer);

  po::Request request{nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                      nullptr, nullptr, nullptr, false,   false};
  const char* command = nullptr;
  const char* operands[2] = {nullptr, nullptr};
  int operand_count = 0;
  options::Reader reader;
  options::start_reading(&reader, argc, argv, kOptions, sizeof kOptions / sizeof kOptions[0]);
  options::Item item;
  unsigned given = 0;
  for (options::Read read; (read = options::read_next(&reader, &item)) != options::Read::kEnd;) {
    const char* what = nullptr;
    const char* argument = nullptr;
    if (options::usage_problem(read, item, &what, &argument)) return usage_error(what, argument);
    if (read == options::Read::kOperand) {
      if (command == nullptr) {
        command = item.value;
      } else if (operand_count < 2) {
        operands[operand_count++] = item.value;
      } else {
        return usage_error("extra argument: ", item.value);
      }
      continue;
    }
    const Option option = static_cast<Option>(options::index_of(reader, item));
    given |= bit(option);
    switch (option) {
      case kOptionHelp:
        print_usage(stdout);
        return std::fflush(stdout) == 0 ? 0 : po::kFault;
      case kOptionVersion:
        std::printf("%s %s\n", kProgram, kVersion);
        return std::fflush(stdout) == 0 ? 0 : po::kFault;
      case kOptionOutput:
        request.output = item.value;
        break;
      case kOptionReference:
        request.original = item.value;
        break;
      case kOptionLanguage:
        request.language = item.value;
        break;
      case kOptionTarget:
        request.target = item.value;
        break;
      case kOptionFallback:
        if (std::strcmp(item.value, "empty") != 0 && std::strcmp(item.value, "original") != 0) {
          return usage_error("--fallback takes original or empty, not ", item.value);
        }
        request.fallback_empty = std::strcmp(item.value, "empty") == 0;
        break;
      case kOptionStatistics:
        request.statistics = true;
        break;
      case kOptionOld:
        request.old_original = item.value;
        break;
      case kOptionNew:
        request.new_original = item.value;
        break;
      case kOptionCharset:
        request.charset = item.value;
        break;
    }
  }
  if (command == nullptr) return usage_error("no command given", "");
  const Command* chosen = nullptr;
  for (const Command& known : kCommands) {
    if (std::strcmp(known.name, command) == 0) chosen = &known;
  }
  if (chosen == nullptr) return usage_error("unknown command: ", command);
  // An option of another command is a mistake, never a second name for one
  // of this command's.
  for (unsigned option = 0; option <= kOptionCharset; ++option) {
    if ((given & ~chosen->options & (1u << option)) != 0) {
      static char what[64];
      std::snprintf(what, sizeof what, "%s takes no option --", chosen->name);
      return usage_error(what, kOptions[option].name);
    }
  }
  const std::string_view which = command;
  const bool is_template = which == "template";
  const bool is_export = which == "export";
  const bool is_sync = which == "sync";
  if (is_sync) {
    if (request.old_original == nullptr || request.new_original == nullptr || operand_count != 1) {
      return usage_error("sync takes --old OLD_ORIGINAL --new NEW_ORIGINAL TRANSLATION", "");
    }
    request.original = request.new_original;
    request.translation = operands[0];
  } else if (is_template) {
    if (operand_count != 1) return usage_error("template takes one ORIGINAL", "");
    request.original = operands[0];
  } else {
    if (request.original == nullptr) return usage_error(command, " needs --reference ORIGINAL");
    if (operand_count != 1) {
      return usage_error(command, is_export ? " takes one TRANSLATION" : " takes one PO file");
    }
    (is_export ? request.translation : request.po_file) = operands[0];
  }
  if (request.output != nullptr) {
    // Replacing a FIFO, a socket or a block device by a file would take it
    // away from whatever uses it; a folder is no output.
    const char* refused = po::refused_output(request.output);
    if (refused != nullptr) {
      std::fprintf(stderr,
                   "%s: -o takes a regular file, a new name or a character device, and %s is %s\n"
                   "Try '%s --help'.\n",
                   kProgram, request.output, refused, kProgram);
      return po::kUsage;
    }
  }
  if (request.target != nullptr && !valid_target(request.target)) {
    return usage_error(
        "--target takes a table name as textbale reads line 1: one run of at most "
        "255 characters that are not white space, not ",
        request.target);
  }

  void* memory = platform::take_work_memory(sizeof(po::Work));
  if (memory == nullptr) {
    std::fprintf(stderr, "%s: not enough memory to run\n", kProgram);
    return po::kUsage;
  }
  po::Work* work = new (memory) po::Work;
  if (!po::open_charset(request, work)) return po::kUsage;
  int status = po::kDone;
  if (is_template) {
    status = po::write_template(request, work);
  } else if (is_export) {
    status = po::write_export(request, work);
  } else if (is_sync) {
    status = po::sync_translation(request, work);
  } else {
    status = po::import_po(request, work);
  }
  platform::close_code_page(&work->code_page);
  return status;
}
