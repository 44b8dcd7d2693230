// Reading a program's command line the one way every program of the tool
// set reads it, against the program's table of modes or commands: each a
// row with its name, the options it takes bound to what they set, how
// many operands it takes, its lines of help and what runs it. One read
// sets the options, answers --help (written from the rows) and --version,
// chooses the row, reports a usage error, and hands over the operands.

#ifndef TEXTBALE_PROGRAM_COMMAND_LINE_H_
#define TEXTBALE_PROGRAM_COMMAND_LINE_H_

#include <cstddef>
#include <cstdio>

#include "options/option_reader.h"
#include "program/startup.h"

namespace program {

// The actions of the options every program takes.
inline constexpr int kHelpAction = -1;
inline constexpr int kVersionAction = -2;
inline constexpr options::Option kHelpOption =
    options::action_option("help", kHelpAction, false, 'h');
inline constexpr options::Option kVersionOption = options::action_option("version", kVersionAction);

// The most options one row takes, besides --help and --version, and the
// most that a program's rows take together.
inline constexpr std::size_t kMaxCommandOptions = 16;
inline constexpr std::size_t kMaxProgramOptions = 48;

// The most options a row needs given.
inline constexpr std::size_t kMaxRequired = 4;

// A row's most operands when it takes any number.
inline constexpr int kAnyCount = -1;

// The operands a row is handed, in the order given: argv's own, gathered
// at its front (values is argv + 1), so that none is copied.
struct Operands {
  char** values;
  int count;
};

// One mode or command of a program.
struct Command {
  // How it is chosen: the word (Choice::kByWord) or the option
  // (Choice::kByOption) of this name; nullptr for the row chosen when none
  // is named, or for the one row of Choice::kOnly.
  const char* name;
  // The options it takes, bound; the first without a name ends them. An
  // option two rows take is read by the first row's binding.
  options::Option options[kMaxCommandOptions];
  // The names of the options it must be given, and the usage error of one
  // missing, which comes before a count of operands it does not take.
  const char* required[kMaxRequired];
  const char* required_error;
  int min_operands;
  int max_operands;         // or kAnyCount
  const char* count_error;  // the usage error of another count of operands
  const char* synopsis;     // its usage line behind the program's name, or nullptr
  const char* help;         // its lines of the help, as written, or nullptr
  // Runs it, with the context that read_command was given. Returns the
  // exit status.
  int (*run)(void* context, const Operands& operands);
};

// How a program's command line chooses its row.
enum class Choice {
  kOnly,      // the program has one row
  kByWord,    // the first operand names the row
  kByOption,  // the option of a row's name chooses it; that row takes the
              // other such options given, else they exclude each other
};

// A program's rows and what its command line holds besides.
struct Commands {
  const Command* rows;
  std::size_t count;
  Choice choice;
  // The program takes no options: every argument is an operand, but for a
  // first argument --help, -h or --version that no file has as its name.
  bool plain_arguments;
  // Reported at once, with the operand, for an operand past the most that
  // any row takes; nullptr to leave the count to the row's count_error.
  const char* extra_operand;
  const char* help_tail;  // the help behind the rows' lines
  // Reports an option given that the chosen row does not take, and returns
  // the exit status; nullptr for "COMMAND takes no option --NAME".
  int (*refuse)(const Program& program, const Commands& commands, const Command& chosen,
                const options::Option& option);
  // Does what an option that is neither a flag nor a value asks; -1 to read
  // on, or the exit status to end with. nullptr when there is none.
  int (*act)(void* context, const options::Item& item);
};

// Whether the row takes the option of that name.
bool takes_option(const Command& command, const char* name);

// Writes the help from the rows: a usage line for each synopsis, the
// --help and --version line, each row's help and the tail.
void print_help(const Program& program, const Commands& commands, std::FILE* out);

// Reads the whole command line: sets the options, answers --help and
// --version, chooses the row and checks its options and operands, and
// gathers the operands at the front of argv. Returns -1 with *chosen and
// *operands set, or the exit status to end with: 0 after --help and
// --version, the usage status after a usage error, which it reports.
int read_command(const Program& program, const Commands& commands, int argc, char** argv,
                 void* context, const Command** chosen, Operands* operands);

// read_command, then the chosen row's run: the exit status.
int run_command(const Program& program, const Commands& commands, int argc, char** argv,
                void* context);

}  // namespace program

#endif  // TEXTBALE_PROGRAM_COMMAND_LINE_H_
