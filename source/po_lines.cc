/*
 * Writes and reads back a text list of line numbers headed by a path.
 */
#include "source/po_lines.h"

#include <cstdlib>
#include <cstring>

namespace source {

void write_po_lines_head(std::FILE* out, const char* po_file) {
  std::fprintf(out, "%s\n", po_file);
}

void write_po_line(std::FILE* out, long line) { std::fprintf(out, "%ld\n", line); }

bool read_po_lines(const char* path, PoLines* lines) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return false;
  lines->count = 0;
  bool good = std::fgets(lines->po_file, sizeof lines->po_file, file) != nullptr;
  const std::size_t length = good ? std::strlen(lines->po_file) : 0;
  // A path cut off by the buffer has no LF and is refused, as is an empty one.
  good = good && length > 1 && lines->po_file[length - 1] == '\n';
  if (good) lines->po_file[length - 1] = 0;
  char line[32];
  while (good && std::fgets(line, sizeof line, file) != nullptr) {
    char* end = nullptr;
    const long value = std::strtol(line, &end, 10);
    // The number must end right at the LF, so trailing text, a CR or an unended last line fails
    // the file.
    good =
        end != line && *end == '\n' && value >= 0 && lines->count < string_table::kMaxStringCount;
    if (good) lines->lines[lines->count++] = value;
  }
  good = good && std::ferror(file) == 0;
  std::fclose(file);
  return good;
}

}  // namespace source
