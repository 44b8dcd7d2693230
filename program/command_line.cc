// Reading a command line against a program's table of modes or commands.

#include "program/command_line.h"

#include <cerrno>
#include <cstring>

#include "diagnostics/diagnostics.h"
#include "platform/file.h"
#include "textbale_version.h"

namespace program {

namespace {

// The options of all of a program's rows, each once, as the command line
// is read against them, and which of them it gave.
struct Reading {
  options::Option all[kMaxProgramOptions];
  bool given[kMaxProgramOptions];
  std::size_t count;
};

std::size_t find(const Reading& reading, const char* name) {
  for (std::size_t i = 0; i < reading.count; ++i) {
    if (std::strcmp(reading.all[i].name, name) == 0) return i;
  }
  return reading.count;
}

// Gathers the rows' options. False when they are more than it holds, a
// program's own fault, which no command line could mend.
bool gather_options(const Commands& commands, Reading* reading) {
  reading->all[0] = kHelpOption;
  reading->all[1] = kVersionOption;
  reading->count = 2;
  for (std::size_t row = 0; row < commands.count; ++row) {
    for (const options::Option& option : commands.rows[row].options) {
      if (option.name == nullptr) break;
      if (find(*reading, option.name) < reading->count) continue;
      if (reading->count == kMaxProgramOptions) return false;
      reading->all[reading->count++] = option;
    }
  }
  for (std::size_t i = 0; i < reading->count; ++i) reading->given[i] = false;
  return true;
}

// The most operands any row takes, or kAnyCount.
int most_operands(const Commands& commands) {
  int most = 0;
  for (std::size_t row = 0; row < commands.count; ++row) {
    const int max = commands.rows[row].max_operands;
    if (max == kAnyCount) return kAnyCount;
    if (max > most) most = max;
  }
  return most;
}

int write_help(const Program& program, const Commands& commands) {
  errno = 0;
  print_help(program, commands, stdout);
  return finish_standard_output(program);
}

int usage_error(const Program& program, const char* what, const char* argument) {
  return diagnostics::report_usage_error(program.name, what, argument);
}

// The row that the options given choose. Returns -1 with *chosen set, or
// the exit status of a usage error.
int choose_by_option(const Program& program, const Commands& commands, const Reading& reading,
                     const Command** chosen) {
  const Command* unnamed = nullptr;
  const Command* named[kMaxProgramOptions];
  std::size_t named_count = 0;
  for (std::size_t row = 0; row < commands.count; ++row) {
    const Command& command = commands.rows[row];
    if (command.name == nullptr) {
      unnamed = &command;
      continue;
    }
    const std::size_t at = find(reading, command.name);
    if (at < reading.count && reading.given[at] && named_count < kMaxProgramOptions) {
      named[named_count++] = &command;
    }
  }
  *chosen = named_count == 0 ? unnamed : nullptr;
  // --statistics --json is the statistics in JSON: the one row that takes
  // the others' options is the one meant.
  for (std::size_t i = 0; i < named_count && *chosen == nullptr; ++i) {
    bool takes_others = true;
    for (std::size_t j = 0; j < named_count; ++j) {
      takes_others = takes_others && (i == j || takes_option(*named[i], named[j]->name));
    }
    if (takes_others) *chosen = named[i];
  }
  if (*chosen != nullptr) return -1;
  if (named_count == 0) return usage_error(program, "no mode given", "");
  // "--a, --b and --c exclude each other", of every named row.
  std::size_t names = 0;
  for (std::size_t row = 0; row < commands.count; ++row) {
    if (commands.rows[row].name != nullptr) ++names;
  }
  char what[512] = "";
  std::size_t listed = 0;
  for (std::size_t row = 0; row < commands.count; ++row) {
    if (commands.rows[row].name == nullptr) continue;
    ++listed;
    const std::size_t length = std::strlen(what);
    std::snprintf(what + length, sizeof what - length, "%s--%s",
                  listed == 1       ? ""
                  : listed == names ? " and "
                                    : ", ",
                  commands.rows[row].name);
  }
  const std::size_t length = std::strlen(what);
  std::snprintf(what + length, sizeof what - length, " exclude each other");
  return usage_error(program, what, "");
}

int refuse_option(const Program& program, const Commands& commands, const Command& chosen,
                  const options::Option& option) {
  if (commands.refuse != nullptr) return commands.refuse(program, commands, chosen, option);
  char what[128];
  std::snprintf(what, sizeof what, "%s takes no option --",
                chosen.name != nullptr ? chosen.name : program.name);
  return usage_error(program, what, option.name);
}

// Chooses the row, and checks that it takes the options and the count of
// operands given. Returns -1, or the exit status of a usage error.
int choose(const Program& program, const Commands& commands, const Reading& reading,
           const char* word, int operand_count, const Command** chosen) {
  *chosen = nullptr;
  if (commands.choice == Choice::kOnly) {
    *chosen = &commands.rows[0];
  } else if (commands.choice == Choice::kByWord) {
    if (word == nullptr) return usage_error(program, "no command given", "");
    for (std::size_t row = 0; row < commands.count && *chosen == nullptr; ++row) {
      if (std::strcmp(commands.rows[row].name, word) == 0) *chosen = &commands.rows[row];
    }
    if (*chosen == nullptr) return usage_error(program, "unknown command: ", word);
  } else {
    const int status = choose_by_option(program, commands, reading, chosen);
    if (status >= 0) return status;
  }
  // An option of another row is a mistake, never a second name for one of
  // this row's.
  for (std::size_t i = 2; i < reading.count; ++i) {
    if (reading.given[i] && !takes_option(**chosen, reading.all[i].name)) {
      return refuse_option(program, commands, **chosen, reading.all[i]);
    }
  }
  const Command& row = **chosen;
  for (const char* name : row.required) {
    if (name == nullptr) break;
    const std::size_t at = find(reading, name);
    if (at == reading.count || !reading.given[at]) {
      return usage_error(program, row.required_error, "");
    }
  }
  if (operand_count < row.min_operands ||
      (row.max_operands != kAnyCount && operand_count > row.max_operands)) {
    return usage_error(program, row.count_error, "");
  }
  return -1;
}

// A program that takes no options: the operands are the arguments.
int read_plain(const Program& program, const Commands& commands, int argc, char** argv,
               const Command** chosen, Operands* operands) {
  if (argc >= 2) {
    const char* first = argv[1];
    const bool help = std::strcmp(first, "--help") == 0 || std::strcmp(first, "-h") == 0;
    const bool version = std::strcmp(first, "--version") == 0;
    if ((help || version) && !platform::path_exists(first)) {
      return help ? write_help(program, commands) : write_version(program, TEXTBALE_VERSION);
    }
  }
  *operands = Operands{argv + 1, argc > 1 ? argc - 1 : 0};
  const Reading none{{}, {}, 2};
  return choose(program, commands, none, nullptr, operands->count, chosen);
}

}  // namespace

bool takes_option(const Command& command, const char* name) {
  for (const options::Option& option : command.options) {
    if (option.name == nullptr) break;
    if (std::strcmp(option.name, name) == 0) return true;
  }
  return false;
}

void print_help(const Program& program, const Commands& commands, std::FILE* out) {
  const char* lead = "Usage:";
  for (std::size_t row = 0; row < commands.count; ++row) {
    if (commands.rows[row].synopsis == nullptr) continue;
    std::fprintf(out, "%s %s %s\n", lead, program.name, commands.rows[row].synopsis);
    lead = "      ";
  }
  std::fprintf(out, "%s %s --help | --version\n\n", lead, program.name);
  for (std::size_t row = 0; row < commands.count; ++row) {
    if (commands.rows[row].help != nullptr) std::fprintf(out, "%s\n", commands.rows[row].help);
  }
  if (commands.help_tail != nullptr) std::fputs(commands.help_tail, out);
}

int read_command(const Program& program, const Commands& commands, int argc, char** argv,
                 void* context, const Command** chosen, Operands* operands) {
  if (commands.plain_arguments) {
    return read_plain(program, commands, argc, argv, chosen, operands);
  }
  Reading reading;
  if (!gather_options(commands, &reading)) {
    std::fprintf(stderr, "%s: its commands take more than %d options\n", program.name,
                 static_cast<int>(kMaxProgramOptions));
    return program.trouble_status;
  }
  const int most = commands.extra_operand != nullptr ? most_operands(commands) : kAnyCount;
  options::Reader reader;
  options::start_reading(&reader, argc, argv, reading.all, reading.count);
  const char* word = nullptr;
  int kept = 0;
  for (;;) {
    options::Item item;
    const options::Read read = options::read_next(&reader, &item);
    const char* what = nullptr;
    const char* argument = nullptr;
    if (options::usage_problem(read, item, &what, &argument)) {
      return usage_error(program, what, argument);
    }
    if (read == options::Read::kEnd) break;
    if (read == options::Read::kOperand) {
      if (commands.choice == Choice::kByWord && word == nullptr) {
        word = item.value;
        continue;
      }
      if (most != kAnyCount && kept >= most) {
        return usage_error(program, commands.extra_operand, item.value);
      }
      // The operand was read from argv[reader.next - 1], which is at or
      // behind where it goes: no argument still to read is written over.
      argv[1 + kept] = argv[reader.next - 1];
      ++kept;
      continue;
    }
    reading.given[static_cast<std::size_t>(item.option - reading.all)] = true;
    if (read == options::Read::kSet) continue;
    if (item.option->action == kHelpAction) return write_help(program, commands);
    if (item.option->action == kVersionAction) return write_version(program, TEXTBALE_VERSION);
    if (commands.act != nullptr) {
      const int status = commands.act(context, item);
      if (status >= 0) return status;
    }
  }
  *operands = Operands{argv + 1, kept};
  return choose(program, commands, reading, word, kept, chosen);
}

int run_command(const Program& program, const Commands& commands, int argc, char** argv,
                void* context) {
  const Command* chosen = nullptr;
  Operands operands{nullptr, 0};
  const int status = read_command(program, commands, argc, argv, context, &chosen, &operands);
  return status >= 0 ? status : chosen->run(context, operands);
}

}  // namespace program
