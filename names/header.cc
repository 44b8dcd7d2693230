#include "names/header.h"

#include <cstring>

#include "format/buffered_output.h"

namespace names {

namespace {

// A file's name in a comment: its last part, with no byte that could end
// the comment or move a terminal's cursor.
void put_file_name(format::Output* out, const char* path) {
  const char* base = path;
  for (const char* p = path; *p != 0; ++p) {
    if (*p == '/' || *p == '\\') base = p + 1;
  }
  for (const char* p = base; *p != 0; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    const char shown = c < 0x20 || c == 0x7F || c == '*' ? '_' : *p;
    format::put(out, &shown, 1);
  }
}

}  // namespace

bool write_header(std::FILE* stream, const source::Names& names, const char* prefix,
                  const char* names_file, const char* original) {
  char buffer[64 * 1024];
  format::Output out;
  format::start_output(&out, stream, buffer, sizeof buffer);
  format::put(&out, "/* The names of the strings of ");
  put_file_name(&out, original);
  format::put(&out, ", from ");
  put_file_name(&out, names_file);
  format::put(&out,
              ".\n   Made by textbale-names: edit the names file, not this header. */\n\n"
              "#ifndef ");
  char guard[source::kMaxPrefixLength + 32];
  source::include_guard(prefix, guard, sizeof guard);
  format::put(&out, guard);
  format::put(&out, "\n#define ");
  format::put(&out, guard);
  format::put(&out, "\n\nenum {\n");
  for (std::int32_t i = 0; i < names.count; ++i) {
    std::size_t length = 0;
    const char* name = source::name_of(names, i, &length);
    format::put(&out, "  ");
    format::put(&out, prefix);
    format::put(&out, name, length);
    format::put(&out, " = ");
    format::put_number(&out, static_cast<unsigned long long>(i));
    format::put(&out, ",\n");
  }
  format::put(&out, "  ");
  format::put(&out, prefix);
  format::put(&out, source::kStringCountName);
  format::put(&out, " = ");
  format::put_number(&out, static_cast<unsigned long long>(names.count));
  format::put(&out, "\n};\n\n#endif\n");
  return format::finish_output(&out);
}

}  // namespace names
