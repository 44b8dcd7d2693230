// Writing PO files as gettext's own tools write them: a string in double
// quotes behind its keyword, with the quote, the backslash and the controls
// that C names escaped and other controls as they are; on one line when it
// fits and holds no LF but at its end, else as "" and lines of at most 79
// columns, broken after each \n and where Unicode's line breaking rules
// allow (after spaces, '/' and '-', between ideographs), never inside an
// escape or a c-format string's directive. A file that msgcat or msgmerge
// has rewritten then differs from ours only where something changed.

#ifndef TEXTBALE_PO_FILE_PO_WRITE_H_
#define TEXTBALE_PO_FILE_PO_WRITE_H_

#include <cstddef>
#include <cstdio>

namespace po {

// The widest line gettext's tools write.
inline constexpr std::size_t kPageWidth = 79;

// The longest string written: a source line's.
inline constexpr std::size_t kMaxPoString = 16384;

// A string put together before its one write: escaped, at most two bytes
// a byte, and wrapped, at most three more for each line, of which a \n
// may end one a byte; with the keyword and quotes.
struct PoStringBuffer {
  std::size_t used;                     // bytes so far
  char bytes[5 * kMaxPoString + 4096];  // the keyword and the string's lines
};

// Whether bytes can be carried by a PO string: no NUL, and no 0x04, which
// gettext takes for the separator of a context.
bool po_can_carry(const unsigned char* bytes, std::size_t length);

// Writes keyword and the string, wrapped, each line ended by LF, put
// together in buffer; the directives of a c_format string are kept whole.
// The bytes, at most kMaxPoString, must be UTF-8 for the widths to be
// right; po_can_carry must hold.
void write_po_string(std::FILE* out, PoStringBuffer* buffer, const char* keyword,
                     const unsigned char* bytes, std::size_t length, bool c_format);

// Writes a comment: marker ("#.") and the text, a line of its own behind
// each LF, with each other control byte, which no comment line can hold,
// written as a space.
void write_po_comment(std::FILE* out, const char* marker, const char* text, std::size_t length);

}  // namespace po

#endif  // TEXTBALE_PO_FILE_PO_WRITE_H_
