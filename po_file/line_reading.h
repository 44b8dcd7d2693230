// The lines of a PO file as its reader takes them: each whole where it
// fits the buffer, else in pieces of the buffer, passed as they are read,
// so that a line of any length is read in fixed memory; and where the
// reading starts and goes on.

#ifndef TEXTBALE_PO_FILE_LINE_READING_H_
#define TEXTBALE_PO_FILE_LINE_READING_H_

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "po_file/po_read.h"

namespace po {

// One line of the file, without its line end, or a piece of one longer
// than the buffer.
struct Line {
  const char* begin;     // first byte of the piece
  const char* end;       // one past its last
  std::uint64_t offset;  // file offset of the line's first byte
  bool whole;            // the line ends at end; else more of it follows
  bool obsolete_mark;    // the line's #~ lies before begin, passed
};

// The bytes a piece holds from where a line's text, or a keyword behind a
// string on it, begins: as many as its kind asks to be told (msgid_plural,
// msgstr[ and its index).
inline constexpr std::ptrdiff_t kLookahead = 64;

enum class LineStatus { kLine, kEnd, kReadFailed, kInputTooLong };

// Whether the bytes from begin to end start with word; inline, as every
// line of every entry read, and read again, asks it several times.
inline bool starts_with(const char* begin, const char* end, const char* word) {
  const std::size_t length = std::strlen(word);
  return static_cast<std::size_t>(end - begin) >= length && std::memcmp(begin, word, length) == 0;
}

// The next line, whole, or its first piece where it is longer than the
// buffer. Blanks before that piece's text, and of an obsolete line its #~
// and the blanks behind it, are passed and noted, as its reading would
// pass them, so that its text begins inside the piece, in bytes enough to
// tell its kind; it is the same piece peeked again.
LineStatus peek_line(PoReader* reader, Line* line);

// The piece of a long line that follows, the bytes before from passed.
LineStatus next_piece(PoReader* reader, const char* from, Line* line);

// Passes the line peeked last, its last piece read.
void consume_line(PoReader* reader);

// Passes the line peeked last, as consume_line does, where the line behind
// it lies whole in the buffer and begins with a double quote, and takes that
// line as peek_line would: a string's line that goes on with the one
// before. Returns false, with nothing passed, where the next line is other.
bool next_string_line(PoReader* reader, Line* line);

}  // namespace po

#endif  // TEXTBALE_PO_FILE_LINE_READING_H_
