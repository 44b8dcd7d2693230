/*
 * Turns a loaded set of names into a C header, streamed piece by piece through one stack buffer:
 * comment, include guard, then one enum. Names and prefix are written unchecked, so the caller
 * must have validated both; only the two file names are cleaned here.
 */
#include "names/header.h"

#include <cstring>

#include "text/buffered_output.h"

namespace names {

namespace {

// A file's name in a comment: its last part, with no byte that could end
// the comment or move a terminal's cursor.
void put_file_name(text::Output* out, const char* path) {
  const char* base = path;
  for (const char* p = path; *p != 0; ++p) {
    if (*p == '/' || *p == '\\') base = p + 1;
  }
  for (const char* p = base; *p != 0; ++p) {
    // Unsigned, so that UTF-8 bytes from 0x80 up do not compare as negative and turn into
    // underscores.
    const unsigned char c = static_cast<unsigned char>(*p);
    const char shown = c < 0x20 || c == 0x7F || c == '*' ? '_' : *p;
    text::put(out, &shown, 1);
  }
}

}  // namespace

bool write_header(std::FILE* stream, const source::Names& names, const char* prefix,
                  const char* names_file, const char* original) {
  char buffer[64 * 1024];
  text::Output out;
  text::start_output(&out, stream, buffer, sizeof buffer);
  text::put(&out, "/* The names of the strings of ");
  put_file_name(&out, original);
  text::put(&out, ", from ");
  put_file_name(&out, names_file);
  text::put(&out,
            ".\n   Made by textbale-names: edit the names file, not this header. */\n\n"
            "#ifndef ");
  char guard[source::kMaxPrefixLength + 32];
  // The prefix is part of the guard, so headers with different prefixes can be included together:
  // ui_ gives TEXTBALE_NAMES_ui_H_.
  source::include_guard(prefix, guard, sizeof guard);
  text::put(&out, guard);
  text::put(&out, "\n#define ");
  text::put(&out, guard);
  text::put(&out, "\n\nenum {\n");
  for (std::int32_t i = 0; i < names.count; ++i) {
    // A plural's later forms are reached from its first index.
    if (names.kinds[i] == source::NameKind::kPluralForm) continue;
    std::size_t length = 0;
    const char* name = source::name_of(names, i, &length);
    text::put(&out, "  ");
    text::put(&out, prefix);
    text::put(&out, name, length);
    text::put(&out, " = ");
    // The index counts skipped forms too: a plural at 1 with six forms puts the next name at 7.
    text::put_number(&out, static_cast<unsigned long long>(i));
    text::put(&out, ",\n");
  }
  // Written even when there are no names, since C allows no empty enum.
  text::put(&out, "  ");
  text::put(&out, prefix);
  text::put(&out, source::kStringCountName);
  text::put(&out, " = ");
  text::put_number(&out, static_cast<unsigned long long>(names.count));
  text::put(&out, "\n};\n\n#endif\n");
  // No put above is checked; a failed write is reported only here.
  return text::finish_output(&out);
}

}  // namespace names
