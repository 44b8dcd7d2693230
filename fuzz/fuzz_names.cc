// libFuzzer target: the names file reader on arbitrary bytes. Every name it
// keeps is an identifier that finds its own string again, no fault is
// told without a line, and every note reads back as one line of text, or,
// in a file of gettext contexts, as the text its escapes stand for, as
// every context does.

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/file.h"
#include "platform/input.h"
#include "source/names_file.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

void told(void*, long line, const char* what) { require(line >= 1 && what[0] != 0); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static source::Names names;
  static source::NamesReading reading;
  const platform::File file = platform::open_temporary();
  require(file != platform::kNoFile);
  require(size == 0 || platform::write_all(file, data, size));
  require(platform::seek_to(file, 0));
  platform::Input input;
  platform::start_plain_input(&input, file);
  source::NameFaults faults{&told, nullptr, 0};
  int why = 0;
  require(source::read_names(&input, &reading, &names, text::HashKey{1, 2}, &faults, &why) ==
          source::NamesRead::kRead);
  require(names.count >= 0 && names.count <= string_table::kMaxStringCount);
  for (std::int32_t i = 0; i < names.count; ++i) {
    std::size_t length = 0;
    const char* name = source::name_of(names, i, &length);
    require(length <= source::kMaxNameLength);
    if (length > 0) {
      require(source::is_identifier(name, length) &&
              source::unusable_identifier(name, length, false) == nullptr);
      require(source::find_name(names, name, length) == i);
    }
    // A plural's later forms have no name, and lie within six strings of
    // its first; the rule is named once.
    const std::int32_t plural = source::plural_of(names, i);
    if (names.kinds[i] == source::NameKind::kPluralForm) {
      require(length == 0 && plural >= 0 && i - plural < 6);
    }
    require(names.kinds[i] != source::NameKind::kPluralRule || names.plural_rule == i);
    char note[source::kMaxNamesLineBytes];
    std::size_t note_length = 0;
    require(source::read_note(names, i, file, 0, note, sizeof note, &note_length));
    require(names.contexts || std::memchr(note, '\n', note_length) == nullptr);
    require(note_length <= sizeof note);
    static char context[source::kMaxStringBytes];
    std::size_t context_length = 0;
    require(source::read_context(names, i, file, 0, context, sizeof context, &context_length));
    require(names.contexts || (!names.has_context[i] && context_length == 0));
    require(std::memchr(context, 0, context_length) == nullptr);
  }
  // The names name as many strings as they are.
  const long before = faults.count;
  source::check_name_count(names, names.count, "original", reading.line, &faults);
  require(faults.count == before || names.too_many);
  platform::close_file(file);
  return 0;
}
