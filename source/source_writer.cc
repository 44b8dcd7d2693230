/*
 * Decides whether a string can stand on one source line, and writes such lines and the two-line
 * head, plain or in escapes. The plain check folds a string's pieces into a StringLineCheck and
 * judges the totals at the end, and the check of a whole string is the same fold with one piece.
 * The overloads that take a SourceForm choose between the plain and the escaped way. The writers
 * do no checking themselves: a caller asks string_line_fault before it writes a string.
 */
#include "source/source_writer.h"

#include <cstring>

#include "source/escaped_strings.h"
#include "source/source_reader.h"
#include "text/po_escapes.h"
#include "text/text_forms.h"

namespace source {

// The check starts zeroed and takes the pieces in order. An LF that ends one piece is early only
// once a later piece brings a byte: "a\n" alone passes, and "b" after it sets early_lf. Empty
// pieces change nothing.
void add_to_string_line_check(StringLineCheck* check, const unsigned char* bytes,
                              std::size_t length) {
  if (length == 0) return;
  if (check->ends_in_lf) check->early_lf = true;
  if (std::memchr(bytes, '\r', length) != nullptr) check->has_cr = true;
  if (std::memchr(bytes, 0, length) != nullptr) check->has_nul = true;
  // The last byte is left out because it may yet be the string's end. A piece of one byte searches
  // nothing here.
  if (std::memchr(bytes, '\n', length - 1) != nullptr) check->early_lf = true;
  check->ends_in_lf = bytes[length - 1] == '\n';
  check->length += length;
}

LineFault string_line_fault(const StringLineCheck& check) {
  // A string with several faults gets the first of this order, so "\r\n" is a carriage return
  // fault.
  if (check.has_cr) return LineFault::kCarriageReturn;
  if (check.has_nul) return LineFault::kNul;
  if (check.early_lf) return LineFault::kEarlyLineFeed;
  // A source line holds the string and its line end: CR LF, or the LF the
  // string ends in.
  const std::uint64_t line_length = check.ends_in_lf ? check.length : check.length + 2;
  return line_length > kMaxLineBytes ? LineFault::kTooLong : LineFault::kNone;
}

LineFault string_line_fault(const unsigned char* bytes, std::size_t length) {
  StringLineCheck check{};
  add_to_string_line_check(&check, bytes, length);
  return string_line_fault(check);
}

void put_source_head(text::Output* out, const char* first_line, std::size_t first_length,
                     bool has_line_end, long string_count) {
  text::put(out, first_line, first_length);
  if (!has_line_end) text::put(out, "\r\n", 2);
  text::put_number(out, static_cast<unsigned long long>(string_count));
  text::put(out, "\r\n", 2);
}

void put_string_line(text::Output* out, const unsigned char* bytes, std::size_t length) {
  text::put(out, bytes, length);
  put_string_line_end(out, length > 0 && bytes[length - 1] == '\n');
}

// Runs of plain bytes go out whole, with plain marking where the unwritten run starts. With one
// escaped byte at 2 of 5, bytes 0 to 1, the escape and bytes 3 to 4 are written.
void put_escaped(text::Output* out, const unsigned char* bytes, std::size_t length) {
  std::size_t plain = 0;
  for (std::size_t i = 0; i < length; ++i) {
    if (!text::po_escapes_byte(bytes[i])) continue;
    text::put(out, bytes + plain, i - plain);
    char escape[4];
    text::put(out, escape, text::c_escape(bytes[i], escape));
    plain = i + 1;
  }
  text::put(out, bytes + plain, length - plain);
}

void put_escaped_source_head(text::Output* out, const char* target_name, std::size_t length,
                             long string_count) {
  text::put(out, target_name, length);
  text::put(out, " ", 1);
  text::put(out, kEscapesWord, sizeof kEscapesWord - 1);
  text::put(out, "\r\n", 2);
  text::put_number(out, static_cast<unsigned long long>(string_count));
  text::put(out, "\r\n", 2);
}

LineFault string_line_fault(SourceForm form, const unsigned char* bytes, std::size_t length) {
  if (!form.escaped) return string_line_fault(bytes, length);
  if (std::memchr(bytes, 0, length) != nullptr) return LineFault::kNul;
  return length > kMaxStringBytes ? LineFault::kTooLong : LineFault::kNone;
}

void put_translation_head(text::Output* out, SourceForm form, const char* first_line,
                          std::size_t first_length, long string_count) {
  // The reader's lines are writable; this one is only looked at.
  const Line line{const_cast<char*>(first_line), first_length};
  char name[kTargetNameSize];
  // The line is also kept as it is when no table name can be taken from it, since neither other
  // head can be written without one.
  if (form.escaped == declares_escapes(line) || take_target_name(line, name) != NameStatus::kOk) {
    put_source_head(out, first_line, first_length, true, string_count);
  } else if (form.escaped) {
    put_escaped_source_head(out, name, std::strlen(name), string_count);
  } else {
    put_source_head(out, name, std::strlen(name), false, string_count);
  }
}

void put_string_line(text::Output* out, SourceForm form, const unsigned char* bytes,
                     std::size_t length) {
  if (!form.escaped) return put_string_line(out, bytes, length);
  put_escaped(out, bytes, length);
  text::put(out, "\r\n", 2);
}

}  // namespace source
