// Sources whose strings are written in PO's escapes: line 1 declares it
// with one word behind the table's name ("de.tbl po-escapes"), which the
// plain reading of line 1 ignores, and each string line then holds its
// string escaped as in a PO entry, so that a string with a line break, a
// CR or any other byte but NUL still stands on one line. In such a source
// an LF and a CR LF end a line alike. A string's limit is the plain one,
// counted in the bytes its escapes stand for; its line may be as long as
// four bytes an escape make it.

#ifndef TEXTBALE_SOURCE_ESCAPED_STRINGS_H_
#define TEXTBALE_SOURCE_ESCAPED_STRINGS_H_

#include <cstddef>

#include "source/source_reader.h"
#include "text/po_escapes.h"

namespace source {

// The word on line 1 that declares the escapes.
inline constexpr char kEscapesWord[] = "po-escapes";

// Whether line 1 declares the escapes: the text behind the table's name,
// blanks and the line end aside, is exactly the word.
bool declares_escapes(Line target_line);

// Where the declaration's word starts on line 1, or 0 where it holds none:
// for the lint, which tells the declaration from other text there.
std::size_t escapes_word_offset(Line target_line);

// An escaped string line without its line end: LF, or CR LF.
Line escaped_text(Line line);

// Reads the string of an escaped line: in place where rewrite is set, else
// only measured and checked; string is the bytes it stands for. Returns
// false with error filled (its offset within the line) for an escape
// gettext does not know, a NUL, or a CR or LF anywhere but the line end.
bool take_escaped_string(Line line, bool rewrite, Line* string, text::EscapeError* error);

}  // namespace source

#endif  // TEXTBALE_SOURCE_ESCAPED_STRINGS_H_
