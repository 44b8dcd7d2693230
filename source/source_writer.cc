/*
 * Judges whether strings fit on source lines, and writes the lines. Pieces of a string go in order
 * into one zeroed StringLineCheck, which string_line_fault then judges; a whole string takes the
 * same path as a single piece. The put functions check nothing themselves, so faults must be ruled
 * out before them.
 */
#include "source/source_writer.h"

#include <cstring>

#include "source/source_reader.h"

namespace source {

void add_to_string_line_check(StringLineCheck* check, const unsigned char* bytes,
                              std::size_t length) {
  // An empty piece must leave ends_in_lf as it was, and length - 1 below would wrap.
  if (length == 0) return;
  // More bytes follow the LF that ended the last piece: "a\n" then "b" is an early LF.
  if (check->ends_in_lf) check->early_lf = true;
  if (std::memchr(bytes, '\r', length) != nullptr) check->has_cr = true;
  if (std::memchr(bytes, 0, length) != nullptr) check->has_nul = true;
  if (std::memchr(bytes, '\n', length - 1) != nullptr) check->early_lf = true;
  check->ends_in_lf = bytes[length - 1] == '\n';
  check->length += length;
}

LineFault string_line_fault(const StringLineCheck& check) {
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

}  // namespace source
