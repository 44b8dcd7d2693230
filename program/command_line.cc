#include "program/command_line.h"

#include "diagnostics/diagnostics.h"

namespace program {

Argument next_argument(const Program& program, const Usage& usage, options::Reader* reader,
                       options::Item* item, int* status) {
  for (;;) {
    const options::Read read = options::read_next(reader, item);
    const char* what = nullptr;
    const char* argument = nullptr;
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
      *status = write_version(program, usage.version);
      return Argument::kExit;
    }
    return Argument::kOption;
  }
}

}  // namespace program
