// One string of a PO file: a double-quoted run in gettext's C escapes,
// as msgfmt reads it, appended to the string of its keyword; its bytes
// checked against the header's charset.

#ifndef TEXTBALE_PO_FILE_PO_STRING_H_
#define TEXTBALE_PO_FILE_PO_STRING_H_

#include "po_file/po_read.h"

namespace po {

// Where the reading of a string stands: before its opening quote, inside
// it, or behind its closing quote, where only blanks may follow.
enum class StringStage { kOpening, kInside, kClosed };

// One string in its reading, which may span the pieces of a long line.
struct StringReading {
  TextCheck check;    // what its bytes must be
  long line;          // the line it is on, for its faults
  PoString* string;   // what its bytes are appended to
  bool keep;          // its bytes held, or only their line ends noted
  StringStage stage;  // where its reading stands
};

// Starts reading a string at the stage before its opening quote.
StringReading start_po_string(TextCheck check, long line, PoString* string, bool keep = true);

// Reads the quoted string in p to end, appending its bytes to the reading's
// string. Where last is set the line ends at end and the string must end
// on it; else end is where a piece of a longer line ends, and the reading
// stops at *stop, short of end by a few bytes at most, where the rest of
// the line reads on alike: never inside an escape or a character. A line
// ending before the opening quote leaves the stage kOpening; behind the
// closing quote *stop is past the blanks, at what else the line holds.
// Returns kEntry, or kError with error filled.
EntryStatus read_po_string(StringReading* reading, const char* p, const char* end, bool last,
                           const char** stop, PoError* error);

// Fills error; returns kError for the caller to return.
EntryStatus po_fail(PoError* error, long line, const char* what);

// The first byte from p on that is no space or tab, or end.
const char* skip_po_blanks(const char* p, const char* end);

}  // namespace po

#endif  // TEXTBALE_PO_FILE_PO_STRING_H_
