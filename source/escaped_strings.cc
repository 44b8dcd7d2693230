// Reading the declaration and the string lines of a source written in
// PO's escapes.

#include "source/escaped_strings.h"

#include <cstring>

namespace source {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::size_t escapes_word_offset(Line target_line) {
  const Line text = escaped_text(target_line);
  const char* p = text.bytes + target_name_end(target_line);
  const char* end = text.bytes + text.length;
  // A name that runs into the line end, or a line of white space alone.
  if (p >= end) return 0;
  while (p != end && is_blank(*p)) ++p;
  const char* word = p;
  while (p != end && !is_blank(*p)) ++p;
  const std::size_t length = static_cast<std::size_t>(p - word);
  while (p != end && is_blank(*p)) ++p;
  if (p != end || length != sizeof kEscapesWord - 1 ||
      std::memcmp(word, kEscapesWord, length) != 0) {
    return 0;
  }
  return static_cast<std::size_t>(word - text.bytes);
}

bool declares_escapes(Line target_line) { return escapes_word_offset(target_line) != 0; }

Line escaped_text(Line line) {
  std::size_t length = line.length;
  if (length > 0 && line.bytes[length - 1] == '\n') {
    --length;
    if (length > 0 && line.bytes[length - 1] == '\r') --length;
  }
  return Line{line.bytes, length};
}

bool take_escaped_string(Line line, bool rewrite, Line* string, text::EscapeError* error) {
  const Line text = escaped_text(line);
  std::size_t decoded = 0;
  const bool read = text::undo_po_escapes(text.bytes, text.length, rewrite ? text.bytes : nullptr,
                                          &decoded, error);
  *string = Line{text.bytes, decoded};
  return read;
}

}  // namespace source
