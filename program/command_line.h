// Reading a program's command line the one way every program of the tool
// set reads it: the options bound to what they set are set, --help and
// --version are answered, a usage error is reported, and what is left (an
// operand, an option the program acts on itself) is handed back.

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

// What a program does with the next argument.
enum class Argument {
  kOperand,  // item.value
  kOption,   // item.option, an action of the program's own
  kEnd,      // the command line is read
  kExit,     // --help, --version or a usage error was answered: exit with *status
};

// What a program says of itself on the command line: its help, written
// by print; --version gives the tool set's version, which every program
// shares.
struct Usage {
  void (*print)(std::FILE* out);  // writes the help
};

// Reads on to the next argument the program must act on.
Argument next_argument(const Program& program, const Usage& usage, options::Reader* reader,
                       options::Item* item, int* status);

// What a program does with an operand or an option of its own (kind is
// kOperand or kOption): -1 to read on, or the exit status to end with.
using ArgumentHandler = int (*)(void* context, Argument kind, const options::Item& item);

// Reads the whole command line against the count options of table,
// handing each operand and each option of the program's own to handle.
// Returns -1 once it is read, or the exit status to end with.
int read_command_line(const Program& program, const Usage& usage, int argc, char** argv,
                      const options::Option* table, std::size_t count, ArgumentHandler handle,
                      void* context);

}  // namespace program

#endif  // TEXTBALE_PROGRAM_COMMAND_LINE_H_
