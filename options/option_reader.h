// Reading a command line as users type it, for every program of the tool
// set: --name=value and --name value, one-letter forms such as -h, -- to
// end the options, and operands among the options. - alone is an operand.

#ifndef TEXTBALE_OPTIONS_OPTION_READER_H_
#define TEXTBALE_OPTIONS_OPTION_READER_H_

#include <cstddef>

namespace options {

// One option a program takes.
struct Option {
  const char* name;  // the long name without its dashes, such as "reference"
  char letter;       // its one-letter form, such as 'h', or 0
  bool takes_value;  // whether a value follows
};

// Where a reading of the command line stands.
struct Reader {
  int argc;  // the arguments
  char** argv;
  const Option* options;     // the options the program takes
  std::size_t option_count;  // how many
  int next;                  // the argument read next
  bool options_done;         // -- was read: all that follows is operands
};

enum class Read {
  kOption,         // item.option, with item.value when it takes one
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

// Reads the next option or operand.
Read read_next(Reader* reader, Item* item);

// The place in the reader's options of the option read, for a program's
// switch over its own enumeration of them.
inline std::size_t index_of(const Reader& reader, const Item& item) {
  return static_cast<std::size_t>(item.option - reader.options);
}

// For a read that is a usage error, sets its message as two parts to print
// one behind the other ("unknown option: ", "--bogus") and returns true.
bool usage_problem(Read read, const Item& item, const char** what, const char** argument);

}  // namespace options

#endif  // TEXTBALE_OPTIONS_OPTION_READER_H_
