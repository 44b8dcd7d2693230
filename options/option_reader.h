// Reading a command line as users type it, for every program of the tool
// set: --name=value and --name value, one-letter forms such as -h, -- to
// end the options, and operands among the options. - alone is an operand.

#ifndef TEXTBALE_OPTIONS_OPTION_READER_H_
#define TEXTBALE_OPTIONS_OPTION_READER_H_

#include <cstddef>

namespace options {

// One option a program takes, bound to what it sets: a flag, a value, or
// else a number of the program's own for what it does itself.
struct Option {
  const char* name;    // the long name without its dashes, such as "reference"
  char letter;         // its one-letter form, such as 'h', or 0
  bool takes_value;    // whether a value follows
  bool* flag;          // set when the option is read, or nullptr
  const char** value;  // takes the option's value when it is read, or nullptr
  int action;          // for neither: what the program does, its own number
};

// An option that sets a flag.
constexpr Option flag_option(const char* name, bool* flag) {
  return Option{name, 0, false, flag, nullptr, 0};
}

// An option whose value is kept.
constexpr Option value_option(const char* name, const char** value) {
  return Option{name, 0, true, nullptr, value, 0};
}

// An option the program acts on itself.
constexpr Option action_option(const char* name, int action, bool takes_value = false,
                               char letter = 0) {
  return Option{name, letter, takes_value, nullptr, nullptr, action};
}

// Where a reading of the command line stands.
struct Reader {
  int argc;  // the arguments
  char** argv;
  const Option* options;     // the options the program takes
  std::size_t option_count;  // how many
  int next;                  // the argument read next
  bool options_done;         // -- was read: all that follows is operands
  bool binds;                // options set what they are bound to
};

enum class Read {
  kSet,            // item.option, which set its flag or took its value
  kOption,         // item.option, an action, with item.value when it takes one
  kOperand,        // item.value
  kEnd,            // nothing more
  kUnknown,        // item.value is an option the program does not take
  kMissingValue,   // item.option needs a value, and none follows
  kUnwantedValue,  // item.option takes no value, and item.value gave one
};

// What one read gives.
struct Item {
  const Option* option;  // the option read
  const char* value;     // its value, the operand, or the argument at fault
};

// Starts reading argv[1] on against options.
void start_reading(Reader* reader, int argc, char** argv, const Option* options,
                   std::size_t option_count);

// Starts reading the command line again, for its operands: options are
// read past, and set nothing.
void start_rereading(Reader* reader, int argc, char** argv, const Option* options,
                     std::size_t option_count);

// Reads the next option or operand.
Read read_next(Reader* reader, Item* item);

// For a read that is a usage error, sets its message as two parts to print
// one behind the other ("unknown option: ", "--bogus") and returns true.
bool usage_problem(Read read, const Item& item, const char** what, const char** argument);

}  // namespace options

#endif  // TEXTBALE_OPTIONS_OPTION_READER_H_
