// The forms in which the programs write a string's bytes: escaped for a
// listing that people read on a terminal, escaped inside a JSON string, as
// C escapes byte by byte, or as hexadecimal digits. Each works on a string
// handed out in pieces, in fixed memory.

#ifndef TEXTBALE_TEXT_TEXT_FORMS_H_
#define TEXTBALE_TEXT_TEXT_FORMS_H_

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "text/buffered_output.h"

namespace text {

// UTF-8 split across pieces: the start of a sequence that a piece cut off.
struct Utf8Carry {
  unsigned char bytes[4];  // the sequence so far
  std::size_t length;      // bytes in it
};

// Checks pieces of one string for valid UTF-8, in any split.
struct Utf8Check {
  Utf8Carry carry;  // a sequence cut off by the last piece
  bool valid;       // no byte so far is outside valid UTF-8
};
void start_utf8_check(Utf8Check* check);
void check_utf8(Utf8Check* check, const unsigned char* bytes, std::size_t length);
// Whether the whole string, all pieces given, is valid UTF-8.
bool finish_utf8_check(Utf8Check* check);

// Writes a string's pieces for a listing: valid UTF-8 as it is; C escapes
// (\" \\ \a \b \f \n \r \t \v, three-digit octal for the rest) for
// control characters (C0, DEL and C1), the characters that turn or mark
// the direction of text, the line and paragraph separators, the quote, the
// backslash, and every byte that is no part of valid UTF-8. No control
// byte reaches a terminal, and the line reads back as a C string of the
// exact bytes.
struct ListEscape {
  Utf8Carry carry;  // a sequence cut off by the last piece
};
void start_list_escape(ListEscape* escape);
void put_list_escaped(ListEscape* escape, Output* out, const unsigned char* bytes,
                      std::size_t length);
void finish_list_escape(ListEscape* escape, Output* out);

// Writes pieces of a string as the inside of a JSON string: \" \\ \b \f \n
// \r \t, \u00XX for the other C0 controls, DEL and the C1 controls, valid
// UTF-8 else as it is, and each byte that is no part of valid UTF-8 as
// \u00XX of its value, so that the document is valid UTF-8 whatever the
// string holds.
struct JsonEscape {
  Utf8Carry carry;  // a sequence cut off by the last piece
};
void start_json_escape(JsonEscape* escape);
void put_json_escaped(JsonEscape* escape, Output* out, const unsigned char* bytes,
                      std::size_t length);
// Writes what the string's end cut off, which is no valid UTF-8.
void finish_json_escape(JsonEscape* escape, Output* out);

// The C escape of one byte, in text; returns its length: \" \\ \a \b \f \n
// \r \t \v (2), three-digit octal for the other controls, DEL and every
// byte from 0x80 (4), or 0 for printable ASCII, which is written as it is.
// The listing and PO files write a string's bytes by it.
std::size_t c_escape(unsigned char c, char text[4]);

// Writes bytes as two lowercase hexadecimal digits each.
void put_hex(Output* out, const unsigned char* bytes, std::size_t length);

}  // namespace text

#endif  // TEXTBALE_TEXT_TEXT_FORMS_H_
