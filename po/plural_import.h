// The plurals of import: a plural's six strings from the forms of its
// entry, each in its slot, or every one empty; and the form of a plural
// entry that a plain string takes, the form of n = 1.

#ifndef TEXTBALE_PO_PLURAL_IMPORT_H_
#define TEXTBALE_PO_PLURAL_IMPORT_H_

#include <cstdint>
#include <cstdio>

#include "po/entry_import.h"
#include "text/buffered_output.h"

namespace po {

// Which form of the entry found a plain string takes: its msgstr, or of a
// plural entry the form that the file's rule gives n = 1, as a program
// that asks for one item shows; -1, with a warning, where the entry does
// not give it.
int plain_form(const Request& request, ImportWork* work, const Entry& entry);

// Writes the six strings of the plural whose first string, original, is
// string i, and their PO lines where lines is not nullptr; the original's
// later forms are read past.
int import_plural(const Request& request, ImportWork* work, source::Line original,
                  std::uint64_t offset, std::int32_t i, Counts* counts, text::Output* out,
                  std::FILE* lines);

}  // namespace po

#endif  // TEXTBALE_PO_PLURAL_IMPORT_H_
