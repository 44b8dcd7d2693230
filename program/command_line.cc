/*
 * Drives the option reader until something is left for the program to decide. next_argument takes
 * one item at a time and answers a usage error, help or version itself; read_command_line loops
 * over it and gives the rest to the handler. The reader holds the place in argv between calls, and
 * a status of -1 means that nothing has ended the run.
 */
#include "program/command_line.h"

#include "diagnostics/diagnostics.h"
#include "textbale_version.h"

namespace program {

Argument next_argument(const Program& program, const Usage& usage, options::Reader* reader,
                       options::Item* item, int* status) {
  for (;;) {
    const options::Read read = options::read_next(reader, item);
    const char* what = nullptr;
    const char* argument = nullptr;
    // Stands before the switch, whose default case goes on to read item->option as an action.
    if (options::usage_problem(read, *item, &what, &argument)) {
      *status = diagnostics::report_usage_error(program.name, what, argument);
      return Argument::kExit;
    }
    switch (read) {
      case options::Read::kSet:
        continue;
      case options::Read::kOperand:
        return Argument::kOperand;
      case options::Read::kEnd:
        return Argument::kEnd;
      default:
        break;
    }
    if (item->option->action == kHelpAction) {
      *status = write_help(program, usage.print);
      return Argument::kExit;
    }
    if (item->option->action == kVersionAction) {
      *status = write_version(program, TEXTBALE_VERSION);
      return Argument::kExit;
    }
    return Argument::kOption;
  }
}

int read_command_line(const Program& program, const Usage& usage, int argc, char** argv,
                      const options::Option* table, std::size_t count, ArgumentHandler handle,
                      void* context) {
  options::Reader reader;
  options::start_reading(&reader, argc, argv, table, count);
  options::Item item;
  for (;;) {
    int status = -1;
    const Argument kind = next_argument(program, usage, &reader, &item, &status);
    if (kind == Argument::kExit) return status;
    if (kind == Argument::kEnd) return -1;
    status = handle(context, kind, item);
    // A handler's 0 ends the run too, as an exit status; a negative value reads on.
    if (status >= 0) return status;
  }
}

}  // namespace program
