// Writing the string source format that source_reader.h reads: line 1 the
// table's name, line 2 the count of strings, then each string on a line of
// its own, ended by CR LF, or by the LF the string itself ends in. Whether
// a string can stand on such a line is decided here too, for every
// program that writes a source: the decompiler, import and sync. A string
// that cannot stands on one in PO's escapes (escaped_strings.h).

#ifndef TEXTBALE_SOURCE_SOURCE_WRITER_H_
#define TEXTBALE_SOURCE_SOURCE_WRITER_H_

#include <cstddef>
#include <cstdint>

#include "text/buffered_output.h"

namespace source {

// Why a string cannot stand on a source line.
enum class LineFault {
  kNone,
  kCarriageReturn,  // a CR ends a line's string
  kNul,             // so does a NUL
  kEarlyLineFeed,   // an LF before its last byte ends the line
  kTooLong,         // the string and its line end pass kMaxLineBytes
};

// What a source line needs to know of a string seen in pieces.
struct StringLineCheck {
  std::uint64_t length;  // bytes so far
  bool has_cr;           // a CR anywhere
  bool has_nul;          // a NUL anywhere
  bool early_lf;         // an LF before the last byte
  bool ends_in_lf;       // the last byte so far is an LF
};

void add_to_string_line_check(StringLineCheck* check, const unsigned char* bytes,
                              std::size_t length);
LineFault string_line_fault(const StringLineCheck& check);

// The same for a string seen whole.
LineFault string_line_fault(const unsigned char* bytes, std::size_t length);

// Lines 1 and 2: the first line (the table's name), with CR LF behind it
// unless it holds its own line end, and the count of strings.
void put_source_head(text::Output* out, const char* first_line, std::size_t first_length,
                     bool has_line_end, long string_count);

// A string's line: its bytes and its line end.
void put_string_line(text::Output* out, const unsigned char* bytes, std::size_t length);

// The line end behind a string written in pieces: none where it ends in
// the LF that ends the line.
inline void put_string_line_end(text::Output* out, bool ends_in_lf) {
  if (!ends_in_lf) text::put(out, "\r\n", 2);
}

// The bytes of a string, or a piece of one, in the escapes of a source
// that declares them: those a PO string escapes, as it escapes them.
void put_escaped(text::Output* out, const unsigned char* bytes, std::size_t length);

// Lines 1 and 2 of a source in escapes: the table's name and the word
// that declares them, and the count of strings.
void put_escaped_source_head(text::Output* out, const char* target_name, std::size_t length,
                             long string_count);

// The form of a source that a program writes: plain, or in escapes, as a
// translation takes its original's.
struct SourceForm {
  bool escaped;  // the strings are written in PO's escapes
};

// Why a string cannot stand on a line of a source of that form: in
// escapes, only a NUL or more bytes than a string holds.
LineFault string_line_fault(SourceForm form, const unsigned char* bytes, std::size_t length);

// Lines 1 and 2 of a translation of that form: first_line, which holds its
// own line end, is written as it is, unless the form differs from what it
// declares, when its table's name stands alone or with the word that
// declares escapes.
void put_translation_head(text::Output* out, SourceForm form, const char* first_line,
                          std::size_t first_length, long string_count);

// A string's line in that form.
void put_string_line(text::Output* out, SourceForm form, const unsigned char* bytes,
                     std::size_t length);

}  // namespace source

#endif  // TEXTBALE_SOURCE_SOURCE_WRITER_H_
