// One string of a PO file: a double-quoted run in gettext's C escapes,
// as msgfmt reads it, appended to the string of its keyword; its bytes
// checked against the header's charset.

#ifndef TEXTBALE_PO_FILE_PO_STRING_H_
#define TEXTBALE_PO_FILE_PO_STRING_H_

#include "po_file/po_read.h"

namespace po {

// Reads the quoted string at p, up to end, on line line, appending its
// bytes to string (held when keep is set, its line ends noted when not).
// Returns kEntry, or kError with error filled.
EntryStatus read_po_string(TextCheck check, const char* p, const char* end, long line,
                           PoString* string, PoError* error, bool keep = true);

// Fills error; returns kError for the caller to return.
EntryStatus po_fail(PoError* error, long line, const char* what);

// The first byte from p on that is no space or tab, or end.
const char* skip_po_blanks(const char* p, const char* end);

}  // namespace po

#endif  // TEXTBALE_PO_FILE_PO_STRING_H_
