// textbale-po: string source files to PO files and back, for translators'
// tools, with translations matched to the original by their text.

#include <cstdio>
#include <cstring>
#include <new>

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

// main hands this to both program::start and program::run_command, so the two work from the same
// program name and the same kFault status.
constexpr program::Program kStartup{kProgram, po::kFault};

// The argument completes the sentence in what, which is why those texts end in "not " or "as in ";
// callers with nothing to show pass "". Callers return the result as the exit status.
int usage_error(const char* what, const char* argument) {
  return diagnostics::report_usage_error(kProgram, what, argument);
}

// A table name as textbale takes it from line 1, which import writes it
// into: one run of characters that are not white space, at most as long as
// textbale's name buffer holds.
bool valid_target(const char* target) {
  const std::size_t length = std::strlen(target);
  // import_po relies on this bound: it copies the name and a CR LF into a fixed line buffer
  // without measuring again. The length counts bytes, so a name in UTF-8 beyond ASCII reaches the
  // limit with fewer characters.
  if (length == 0 || length > source::kMaxTargetNameLength) return false;
  for (std::size_t i = 0; i < length; ++i) {
    if (source::is_white_space(target[i])) return false;
  }
  return true;
}

// Whether a value holds a control byte, which inside a PO header's field
// would end the field and begin others.
bool holds_control_byte(const char* value) {
  for (const char* c = value; *c != 0; ++c) {
    // The cast matters where char is signed: the UTF-8 byte 0xC3 would be -61 there, below 0x20,
    // and a value with an accented letter would be refused. 0x7F, DEL, lies outside the low range
    // and is tested by itself.
    if (static_cast<unsigned char>(*c) < 0x20 || *c == 0x7F) return true;
  }
  return false;
}

// What no command can take: an output that is no file, a table name that
// line 1 cannot hold, a header value with a control byte. Returns -1 to go
// on, or the exit status to end with.
int check_request(const po::Request& request) {
  // run_in has already passed -o through output::output_path, so this sees the resulting path and
  // not the raw option. A null path, here and for --lines, has nothing to check.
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
  // --target is listed again although valid_target has passed it: that check refuses white space
  // alone, and a control byte that is not white space is caught here.
  const struct {
    const char* option;
    const char* value;
  } header_values[] = {{"--language", request.language},
                       {"--target", request.target},
                       {"--charset", request.charset}};
  for (const auto& given : header_values) {
    if (given.value != nullptr && holds_control_byte(given.value)) {
      // The longest option, --language, has 10 characters and the text after it 50, so 61 bytes
      // with the ending zero fit. snprintf would cut a longer option's message short, not overrun.
      char what[96];
      std::snprintf(what, sizeof what, "%s takes no control byte (a line end, a tab), as in ",
                    given.option);
      return usage_error(what, given.value);
    }
  }
  // run_in goes on only for a negative result, so -1 cannot be mixed up with an exit status, 0
  // included.
  return -1;
}

// Whether no file the command writes is one it reads, or another it
// writes. sync replaces its translation with -o, reading it whole first.
bool files_apart(const po::Request& request, bool is_sync) {
  // An option that was not given leaves a null path in its row. The macros file has no row:
  // expand_macros holds it apart from -o in its own call to output::place_outputs.
  const output::NamedFile inputs[] = {
      {request.original, "the original"},
      {is_sync ? nullptr : request.translation, "the translation"},
      {request.po_file, "the PO file"},
      {request.names, "the names file"},
      {request.old_original, "the old original"},
      {request.old_names, "the old names file"},
      {request.new_names, "the new names file"},
  };
  // The second place is filled only when --lines is given, and output_count then grows from 1 to
  // 2, so outputs_apart is not told of an unused row.
  output::NamedFile outputs[2] = {{request.output, "-o"}};
  std::size_t output_count = 1;
  if (request.lines != nullptr) outputs[output_count++] = {request.lines, "--lines"};
  return output::outputs_apart(kProgram, inputs, sizeof inputs / sizeof inputs[0], outputs,
                               output_count);
}

// What the command line gives: the request, and what becomes part of it
// once checked.
struct CommandLine {
  // Most options write straight into the request; the three fields below wait for run_in or
  // run_sync to check or move them.
  po::Request request;
  const char* output;        // -o FILE, - for standard output
  const char* fallback;      // --fallback, checked once read
  const char* new_original;  // sync: --new, which becomes the request's original
};

// Runs a command whose operands are taken: the checks that every command
// makes, then the command in its own fixed memory. sync replaces its
// translation, reading it whole first.
template <typename CommandWork, int (*command)(const po::Request&, CommandWork*)>
int run_in(CommandLine* line, bool is_sync) {
  // What the command line alone can get wrong is refused before memory is taken. The code page
  // comes later because it is opened into the work memory. Each CommandWork therefore needs a
  // hash_key and a code_page member.
  po::Request& request = line->request;
  if (line->fallback != nullptr) {
    if (std::strcmp(line->fallback, "empty") != 0 && std::strcmp(line->fallback, "original") != 0) {
      return usage_error("--fallback takes original or empty, not ", line->fallback);
    }
    // With "empty" strcmp gives 0 and the flag becomes true, and import then writes an empty line
    // where it would have kept the original string. With "original" the flag is false.
    request.fallback_empty = std::strcmp(line->fallback, "empty") == 0;
  }
  // This must come before check_request and files_apart, which both read request.output.
  if (line->output != nullptr) request.output = output::output_path(line->output);
  const int refused = check_request(request);
  if (refused >= 0) return refused;
  if (!files_apart(request, is_sync)) return po::kUsage;

  // Nothing here gives the memory back: main returns once its one command is done, and the work
  // lasts until the process ends.
  void* memory = platform::take_work_memory(sizeof(CommandWork));
  if (memory == nullptr) {
    diagnostics::report_no_memory(kProgram);
    return po::kFault;
  }
  // Without parentheses after the type, members that have no initializer of their own get no value
  // here. The hash key and the code page are therefore set before the command runs, and a command
  // must set whatever else it reads.
  CommandWork* work = new (memory) CommandWork;
  if (!diagnostics::take_hash_key(kProgram, &work->hash_key)) return po::kFault;
  if (!po::open_charset(request.charset, &work->code_page)) return po::kUsage;
  // The status is kept so that the code page is closed on failure as on success before it is
  // returned.
  const int status = command(request, work);
  platform::close_code_page(&work->code_page);
  return status;
}

int run_template(void* context, const program::Operands& operands) {
  // The context is the CommandLine that main passes to program::run_command, the same one the
  // options were bound to. values[0] is read without looking at a count, so the command's row must
  // ask for one operand.
  CommandLine* line = static_cast<CommandLine*>(context);
  line->request.original = operands.values[0];
  return run_in<po::WriteWork, po::write_template>(line, false);
}

int run_export(void* context, const program::Operands& operands) {
  CommandLine* line = static_cast<CommandLine*>(context);
  // The operand is the translation here; the original has come in through --reference, which
  // writes to request.original.
  line->request.translation = operands.values[0];
  return run_in<po::WriteWork, po::write_export>(line, false);
}

int run_import(void* context, const program::Operands& operands) {
  CommandLine* line = static_cast<CommandLine*>(context);
  line->request.po_file = operands.values[0];
  return run_in<po::ImportWork, po::import_po>(line, false);
}

// Serves twice in sync's row, for missing options and for wrong operands, so it has to name both.
constexpr const char kSyncUsage[] = "sync takes --old OLD_ORIGINAL --new NEW_ORIGINAL TRANSLATION";

int run_sync(void* context, const program::Operands& operands) {
  CommandLine* line = static_cast<CommandLine*>(context);
  po::Request& request = line->request;
  // Compares the two absences, so both or neither pass. With --old-names alone it is false !=
  // true, and sync is refused.
  if ((request.old_names == nullptr) != (request.new_names == nullptr)) {
    return usage_error("sync takes --old-names and --new-names together", "");
  }
  // Must be set before run_in, whose files_apart compares request.original with the outputs.
  request.original = line->new_original;
  request.translation = operands.values[0];
  // true leaves the translation out of the inputs held apart, so -o may name the file that is
  // being carried over.
  return run_in<po::SyncWork, po::sync_translation>(line, true);
}

int run_adopt(void* context, const program::Operands& operands) {
  CommandLine* line = static_cast<CommandLine*>(context);
  po::Request& request = line->request;
  request.po_file = operands.values[0];
  // Tests the raw option, since request.output is not filled until run_in. A "-" would count as a
  // given --output, so the row's list of needed options cannot refuse it.
  if (line->output == nullptr || std::strcmp(line->output, "-") == 0) {
    return usage_error("adopt writes the original to a file: give -o ORIGINAL", "");
  }
  return run_in<po::AdoptWork, po::adopt_template>(line, false);
}

int run_expand(void* context, const program::Operands& operands) {
  CommandLine* line = static_cast<CommandLine*>(context);
  line->request.original = operands.values[0];
  return run_in<po::ExpandWork, po::expand_macros>(line, false);
}

// The commands, each named by the first operand, with the options it
// takes bound to what they set.
struct CommandTable {
  // main takes the count of commands from this array's size. Keep the size equal to the rows
  // written in commands_of: a spare place would be an empty row that still counts.
  program::Command rows[6];
};
// The rows hold pointers into *line, so the line must outlive the table and must not be moved or
// copied in its place.
CommandTable commands_of(CommandLine* line) {
  po::Request* request = &line->request;
  // Written out in full for its short form, -o. It is bound to line->output, not to the request,
  // because run_in converts the value first.
  const options::Option output{"output", 'o', true, nullptr, &line->output, 0};
  const options::Option reference = options::value_option("reference", &request->original);
  const options::Option fallback = options::value_option("fallback", &line->fallback);
  const options::Option charset = options::value_option("charset", &request->charset);
  const options::Option names = options::value_option("names", &request->names);
  // In each row the list after the options names those that must be given, spelled as the options
  // are, and the string after it is the message when one is missing. template needs none and has a
  // null message.
  return CommandTable{{
      {"template",
       {output, charset, names},
       {},
       nullptr,
       1,
       1,
       "template takes one ORIGINAL",
       "template ORIGINAL [--names NAMES] [-o FILE]",
       "  template  a PO template of the original's strings, one entry per string",
       run_template},
      {"export",
       {reference, output, options::value_option("language", &request->language), charset, names},
       {"reference"},
       "export needs --reference ORIGINAL",
       1,
       1,
       "export takes one TRANSLATION",
       "export --reference ORIGINAL TRANSLATION [--names NAMES] [-o FILE]\n"
       "                  [--language LL]",
       "  export    a PO file of a translated source, msgstr from the same index",
       run_export},
      {"import",
       {reference, output, options::value_option("target", &request->target), fallback,
        options::flag_option("statistics", &request->statistics), charset, names,
        options::value_option("lines", &request->lines)},
       {"reference"},
       "import needs --reference ORIGINAL",
       1,
       1,
       "import takes one PO file",
       "import --reference ORIGINAL PO [--names NAMES] [-o TRANSLATION]\n"
       "                  [--target NAME] [--fallback original|empty] [--statistics]\n"
       "                  [--lines LINES]",
       "  import    a source for the translation, in the original's order: each string\n"
       "            the msgstr of the entry that has its text; fuzzy and untranslated\n"
       "            entries, and strings with no entry, take the fallback (the\n"
       "            original string by default)",
       run_import},
      {"sync",
       {options::value_option("old", &request->old_original),
        options::value_option("new", &line->new_original), output, fallback, charset,
        options::value_option("old-names", &request->old_names),
        options::value_option("new-names", &request->new_names)},
       {"old", "new"},
       kSyncUsage,
       1,
       1,
       kSyncUsage,
       "sync --old OLD_ORIGINAL --new NEW_ORIGINAL TRANSLATION [-o FILE]\n"
       "                  [--old-names NAMES --new-names NAMES] [--fallback original|empty]",
       "  sync      a translated source carried over to a new original: each string\n"
       "            takes what its text had in the old one; new and changed strings\n"
       "            take the fallback and are listed",
       run_sync},
      {"adopt",
       {output, options::value_option("target", &request->target), names},
       {"target", "output", "names"},
       "adopt needs --target NAME, -o ORIGINAL and --names NAMES",
       1,
       1,
       "adopt takes one TEMPLATE",
       "adopt TEMPLATE --target NAME -o ORIGINAL --names NAMES",
       "  adopt     a gettext template taken over: the original source of its strings\n"
       "            and a names file of their contexts, notes and flags; adopting\n"
       "            again keeps the names given before",
       run_adopt},
      {"expand",
       {output, options::value_option("macros", &request->macros)},
       {"macros"},
       "expand needs --macros MACROS",
       1,
       1,
       "expand takes one SOURCE",
       "expand SOURCE --macros MACROS [-o FILE]",
       "  expand    a source in escapes with gettext's %<PRIu64> and the like written as\n"
       "            the directives MACROS gives, as the program's <inttypes.h> has them",
       run_expand},
  }};
}

// The exit statuses are spelled out in this text, so a change to kDone, kFault or kUsage needs a
// change here too.
constexpr const char kHelpTail[] =
    "\n"
    "--names NAMES: the original's names file; entries then carry each string's name\n"
    "as msgctxt and its note as a comment, and are matched by name and text; a names\n"
    "file of gettext contexts gives each string's own context in the name's place.\n"
    "--charset NAME: the sources' code page (CP437, CP1251, ISO-8859-2...), converted\n"
    "from and to the PO files' UTF-8; UTF-8 without it.\n"
    "Output goes to standard output (also -o -), or with -o to FILE, which is replaced\n"
    "whole.\n"
    "Options take their value as --name VALUE or --name=VALUE; -- ends them.\n"
    "Exit status: 0 done, 1 a fault of the input or a run that could not be done,\n"
    "2 bad usage.\n";

}  // namespace

int main(int argc, char** argv) {
  // Nothing can be reported without the standard streams.
  if (!program::start(kStartup)) return po::kFault;
  // Static because stdout keeps using the buffer after main returns, when the exit flushes it; a
  // local array would be gone by then. setvbuf has to come before the first output to the stream.
  static char output_buffer[256 * 1024];
  std::setvbuf(stdout, output_buffer, _IOFBF, sizeof output_buffer);

  // The braces start the line's own pointers at null, which run_in and run_adopt read as an option
  // not given.
  CommandLine line{};
  const CommandTable table = commands_of(&line);
  const program::Commands commands{table.rows,
                                   sizeof table.rows / sizeof table.rows[0],
                                   program::Choice::kByWord,
                                   false,
                                   nullptr,
                                   kHelpTail,
                                   nullptr,
                                   nullptr};
  // The line passed here must be the one given to commands_of: options are stored through the
  // table's pointers, and the run functions read them back through this context.
  return program::run_command(kStartup, commands, argc, argv, &line);
}
