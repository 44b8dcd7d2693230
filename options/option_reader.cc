/*
 * Walks a command line one argument at a time, matching each against the caller's option table and
 * giving back a Read code with an Item. A Reader has to be started first; it carries the position,
 * whether -- was passed, and whether bound options are written. The caller then repeats read_next
 * until kEnd, and can hand an error read with its Item to usage_problem for the message.
 */
#include "options/option_reader.h"

#include <cstring>

namespace options {

void start_reading(Reader* reader, int argc, char** argv, const Option* options,
                   std::size_t option_count) {
  *reader = Reader{argc, argv, options, option_count, 1, false, true};
}

void start_rereading(Reader* reader, int argc, char** argv, const Option* options,
                     std::size_t option_count) {
  *reader = Reader{argc, argv, options, option_count, 1, false, false};
}

namespace {

// Sets what an option read is bound to.
Read taken(const Reader& reader, const Option& option, const char* value) {
  // On a rereading a bound option still gives kSet, so the reads come out the same; only the write
  // to its target is left out.
  if ((option.flag != nullptr || option.value != nullptr) && !reader.binds) return Read::kSet;
  if (option.flag != nullptr) {
    *option.flag = true;
    return Read::kSet;
  }
  if (option.value != nullptr) {
    *option.value = value;
    return Read::kSet;
  }
  return Read::kOption;
}

}  // namespace

Read read_next(Reader* reader, Item* item) {
  *item = Item{nullptr, nullptr};
  if (reader->next >= reader->argc) return Read::kEnd;
  char* argument = reader->argv[reader->next++];
  // An empty argument is an operand. argument[1] is looked at only after a '-', so the test stays
  // within the string.
  if (reader->options_done || argument[0] != '-' || argument[1] == 0) {
    item->value = argument;
    return Read::kOperand;
  }
  if (std::strcmp(argument, "--") == 0) {
    reader->options_done = true;
    // Goes one level deep at most, since options_done now makes whatever follows an operand, even
    // a second --.
    return read_next(reader, item);
  }
  const bool long_form = argument[1] == '-';
  const char* name = argument + (long_form ? 2 : 1);
  // Splits at the first '=' only: --value=x=y gives the value "x=y". One-letter forms are not
  // split, so -v=x is unknown.
  const char* equals = long_form ? std::strchr(name, '=') : nullptr;
  const std::size_t name_length =
      equals != nullptr ? static_cast<std::size_t>(equals - name) : std::strlen(name);
  for (std::size_t i = 0; i < reader->option_count; ++i) {
    const Option& option = reader->options[i];
    // Equal lengths are required, so --fla does not match "flag". A letter must stand alone: -ab
    // is not read as -a -b.
    const bool named = long_form ? std::strlen(option.name) == name_length &&
                                       std::strncmp(option.name, name, name_length) == 0
                                 : option.letter != 0 && name[0] == option.letter && name[1] == 0;
    if (!named) continue;
    item->option = &option;
    if (equals != nullptr) {
      item->value = equals + 1;
      return option.takes_value ? taken(*reader, option, item->value) : Read::kUnwantedValue;
    }
    if (!option.takes_value) return taken(*reader, option, nullptr);
    if (reader->next >= reader->argc) return Read::kMissingValue;
    // The next argument is taken whatever it looks like: in --value --flag, the value is "--flag".
    item->value = reader->argv[reader->next++];
    return taken(*reader, option, item->value);
  }
  item->value = argument;
  return Read::kUnknown;
}

bool usage_problem(Read read, const Item& item, const char** what, const char** argument) {
  switch (read) {
    case Read::kUnknown:
      *what = "unknown option: ";
      *argument = item.value;
      return true;
    case Read::kMissingValue:
      *what = item.option->name;
      *argument = " needs a value";
      return true;
    case Read::kUnwantedValue:
      *what = item.option->name;
      *argument = " takes no value";
      return true;
    case Read::kSet:
    case Read::kOption:
    case Read::kOperand:
    case Read::kEnd:
      break;
  }
  return false;
}

}  // namespace options
