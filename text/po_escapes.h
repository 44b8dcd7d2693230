// The escapes of a PO file's strings, which gettext's tools read and
// write, and which a source written in escapes uses alike: \n \t \r \\ \"
// \a \b \f \v, up to three octal digits (\033) and \x with up to two hex
// digits. Reading follows msgfmt; writing escapes what msgcat escapes,
// the quote, the backslash and the controls C names, and leaves every
// other byte as it is.

#ifndef TEXTBALE_TEXT_PO_ESCAPES_H_
#define TEXTBALE_TEXT_PO_ESCAPES_H_

#include <cstddef>

namespace text {

// The byte of the escape whose letter (or first digit) is letter, behind
// a backslash, its further digits taken from *p on, short of end; *p moves
// past them. False where gettext knows no such escape.
bool read_po_escape(char letter, const char** p, const char* end, unsigned char* byte);

// Whether a PO string writes byte c as an escape.
inline bool po_escapes_byte(unsigned char c) {
  return c == '"' || c == '\\' || (c >= 0x07 && c <= 0x0D);
}

// Why a text in escapes cannot be read.
enum class EscapeFault {
  kNone,
  kUnknownEscape,   // a backslash before a letter gettext knows no escape by
  kBackslashAtEnd,  // a backslash ends the text
  kNul,             // an escape makes a NUL (\0, \x00), or the text holds one
  kCarriageReturn,  // the text holds a CR, which only \r may write
  kLineFeed,        // the text holds an LF, which only \n may write
};

// Where reading stopped, and why.
struct EscapeError {
  EscapeFault fault;   // what is wrong
  std::size_t offset;  // the byte of the text it is at: the backslash, or the byte
};

// Undoes the escapes of the length bytes at text into out, which may be
// text itself, never ahead of it: *decoded is the length of the bytes they
// stand for, never more than length. Returns false, with error filled and
// out written as far as it read, where the text holds a fault. Where out
// is nullptr it only measures and checks.
bool undo_po_escapes(const char* text, std::size_t length, char* out, std::size_t* decoded,
                     EscapeError* error);

}  // namespace text

#endif  // TEXTBALE_TEXT_PO_ESCAPES_H_
