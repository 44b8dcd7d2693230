// Reading PO escapes, for PO strings and sources written in them alike.

#include "text/po_escapes.h"

#include <cstring>

namespace text {

namespace {

// -1 marks a byte that is no digit, so callers test for >= 0; '8' and '9' end an octal escape.
int octal_digit(char c) { return c >= '0' && c <= '7' ? c - '0' : -1; }

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The byte a one-letter escape stands for, or -1.
int simple_escape(char letter) {
  switch (letter) {
    case 'n':
      return '\n';
    case 't':
      return '\t';
    case 'r':
      return '\r';
    case '"':
      return '"';
    case '\\':
      return '\\';
    case 'a':
      return '\a';
    case 'b':
      return '\b';
    case 'f':
      return '\f';
    case 'v':
      return '\v';
    default:
      return -1;
  }
}

}  // namespace

// letter is the byte behind the backslash and *p stands just past it. Digits are read through the
// copy q, so on failure neither *p nor *byte has changed.
bool read_po_escape(char letter, const char** p, const char* end, unsigned char* byte) {
  const char* q = *p;
  const int simple = simple_escape(letter);
  if (simple >= 0) {
    *byte = static_cast<unsigned char>(simple);
  } else if (octal_digit(letter) >= 0) {
    // Three digits may pass 255; gettext keeps the low eight bits.
    int value = octal_digit(letter);
    // At most two digits more: of 1011 the first three give 1*64 + 0*8 + 1 = 65, and the last 1
    // stays as text.
    for (int i = 0; i < 2 && q != end && octal_digit(*q) >= 0; ++i)
      value = value * 8 + octal_digit(*q++);
    *byte = static_cast<unsigned char>(value & 0xFF);
  } else if (letter == 'x' && q != end && hex_digit(*q) >= 0) {
    int value = 0;
    // Two digits at most keep value within 255, so no mask is needed here.
    for (int i = 0; i < 2 && q != end && hex_digit(*q) >= 0; ++i)
      value = value * 16 + hex_digit(*q++);
    *byte = static_cast<unsigned char>(value);
  } else {
    // An x with no hex digit behind it ends here too.
    return false;
  }
  *p = q;
  return true;
}

// out may be null, to count only, or text itself: an escape takes at least two bytes and gives
// one, so writing never overtakes reading. On failure *decoded still tells how many bytes came
// before the fault.
bool undo_po_escapes(const char* text, std::size_t length, char* out, std::size_t* decoded,
                     EscapeError* error) {
  const char* p = text;
  const char* const end = text + length;
  std::size_t written = 0;
  const auto fail = [&](EscapeFault fault, const char* at) {
    error->fault = fault;
    error->offset = static_cast<std::size_t>(at - text);
    *decoded = written;
    return false;
  };
  while (p != end) {
    // The bytes up to the next backslash are taken as they are, checked
    // for the three that an escaped text may not hold.
    const void* found = std::memchr(p, '\\', static_cast<std::size_t>(end - p));
    const char* run_end = found != nullptr ? static_cast<const char*>(found) : end;
    for (const char* q = p; q != run_end; ++q) {
      if (*q == 0) return fail(EscapeFault::kNul, q);
      if (*q == '\r') return fail(EscapeFault::kCarriageReturn, q);
      if (*q == '\n') return fail(EscapeFault::kLineFeed, q);
    }
    const std::size_t run = static_cast<std::size_t>(run_end - p);
    // When decoding in place, the bytes before the first escape already lie where they belong;
    // later runs move down and may overlap themselves, hence memmove.
    if (out != nullptr && out + written != p) std::memmove(out + written, p, run);
    written += run;
    p = run_end;
    if (p == end) break;
    const char* backslash = p++;
    if (p == end) return fail(EscapeFault::kBackslashAtEnd, backslash);
    const char letter = *p++;
    unsigned char byte = 0;
    if (!read_po_escape(letter, &p, end, &byte)) {
      return fail(EscapeFault::kUnknownEscape, backslash);
    }
    // Checked on the decoded byte, so \0, \x00 and \400 (256, cut to 0) are all caught.
    if (byte == 0) return fail(EscapeFault::kNul, backslash);
    if (out != nullptr) out[written] = static_cast<char>(byte);
    ++written;
  }
  *decoded = written;
  return true;
}

}  // namespace text
