// The PO lines of a translation: which line of its PO file each string of
// a string source file that textbale-po import wrote comes from, so that a
// build shows what it finds in the generated source at the PO file's line,
// where a translator can mend it, and knows which strings took the
// fallback. The file is text: line 1 the PO file's path, then one line for
// each string, the line of its entry's first keyword (of a plural's form,
// the line of its msgstr[N]), or 0 for a string that took the fallback.

#ifndef TEXTBALE_SOURCE_PO_LINES_H_
#define TEXTBALE_SOURCE_PO_LINES_H_

#include <cstdint>
#include <cstdio>

#include "textbale/string_table.h"

namespace source {

struct PoLines {
  char po_file[4096];                         // the PO file's path
  std::int32_t count;                         // strings
  long lines[string_table::kMaxStringCount];  // each string's line, 0 for a fallback
};

// Writes the head of a PO lines file: the PO file's path.
void write_po_lines_head(std::FILE* out, const char* po_file);

// Writes the line of the next string, 0 for a fallback.
void write_po_line(std::FILE* out, long line);

// Reads the PO lines file at path. Returns false when it cannot be read or
// is no such file.
bool read_po_lines(const char* path, PoLines* lines);

}  // namespace source

#endif  // TEXTBALE_SOURCE_PO_LINES_H_
