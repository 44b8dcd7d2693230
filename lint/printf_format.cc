/*
 * Reduces a string's printf conversions to a table of argument kinds by position, so that two
 * strings can be compared by the arguments they read. find_conversions scans the text, resolves
 * each position and fills the table through take; note_written keeps the wording apart.
 * same_conversions then needs two tables filled this way.
 */
#include "lint/printf_format.h"

#include <cstdio>
#include <cstring>

namespace lint {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Notes the argument at position (counted from 1) as of kind.
void take(Conversions* conversions, std::size_t position, const char* kind) {
  if (position == 0 || position > kMaxConversions) {
    conversions->too_many = true;
    return;
  }
  std::snprintf(conversions->kinds[position - 1], sizeof conversions->kinds[0], "%s", kind);
  // The count is the highest position seen: "%2$s" alone gives 2, with an empty kind for argument
  // 1.
  if (position > conversions->count) conversions->count = position;
}

void note_written(Conversions* conversions, const char* from, std::size_t length) {
  const std::size_t used = std::strlen(conversions->written);
  const std::size_t room = sizeof conversions->written - 1 - used;
  // A conversion that does not fit with its separator is left out whole; same_conversions reads
  // the kinds, not this text.
  if (room < length + 1) return;
  if (used > 0) conversions->written[used] = ' ';
  std::memcpy(conversions->written + used + (used > 0 ? 1 : 0), from, length);
  conversions->written[used + (used > 0 ? 1 : 0) + length] = 0;
}

// An explicit argument position, "n$", at *p; 0 when there is none.
std::size_t take_position(const char** p, const char* end) {
  const char* q = *p;
  std::size_t position = 0;
  // The limit stops at four digits, so the number cannot overflow.
  while (q != end && is_digit(*q) && position < 1000) {
    position = position * 10 + static_cast<std::size_t>(*q++ - '0');
  }
  // Moves *p only when a $ follows: the 5 of "%5d" stays to be read as a width.
  if (q != *p && q != end && *q == '$') {
    *p = q + 1;
    return position;
  }
  return 0;
}

}  // namespace

void find_conversions(const char* text, std::size_t length, Conversions* conversions) {
  conversions->count = 0;
  conversions->too_many = false;
  conversions->written[0] = 0;
  std::memset(conversions->kinds, 0, sizeof conversions->kinds);
  const char* end = text + length;
  std::size_t next = 1;  // the argument a conversion without a position takes
  for (const char* p = text; p != end; ++p) {
    if (*p != '%') continue;
    const char* start = p++;
    if (p == end) break;
    if (*p == '%') continue;
    const std::size_t position = take_position(&p, end);
    while (p != end && std::strchr("-+ #0'", *p) != nullptr) ++p;
    // A width or precision of * takes an int argument of its own.
    for (int part = 0; part < 2; ++part) {
      // Part 0 is the width, part 1 the precision, which needs its dot.
      if (part == 1) {
        if (p == end || *p != '.') break;
        ++p;
      }
      if (p != end && *p == '*') {
        ++p;
        const std::size_t star = take_position(&p, end);
        // Taken before the value itself, as printf reads it: "%*d" gives "*", then "d".
        take(conversions, star != 0 ? star : next++, "*");
      } else {
        while (p != end && is_digit(*p)) ++p;
      }
    }
    // Two length letters, the type and a NUL, as in "lld".
    char kind[4] = {0, 0, 0, 0};
    std::size_t used = 0;
    while (p != end && used < 2 && std::strchr("hlLqjzt", *p) != nullptr) kind[used++] = *p++;
    if (p == end) break;
    // Conversions that take the same argument compare alike.
    char type = *p;
    if (type == 'i') type = 'd';
    if (std::strchr("ouxX", type) != nullptr) type = 'u';
    if (std::strchr("eEfFgGaA", type) != nullptr) type = 'f';
    if (std::strchr("dufcspnCS", type) == nullptr) type = '?';
    kind[used] = type;
    take(conversions, position != 0 ? position : next++, kind);
    note_written(conversions, start, static_cast<std::size_t>(p + 1 - start));
  }
}

bool same_conversions(const Conversions& a, const Conversions& b) {
  // Too many conversions count as a difference, even between equal strings. Otherwise "%2$s %1$d"
  // matches "%d %s": both give "d", "s".
  if (a.too_many || b.too_many || a.count != b.count) return false;
  for (std::size_t i = 0; i < a.count; ++i) {
    if (std::strcmp(a.kinds[i], b.kinds[i]) != 0) return false;
  }
  return true;
}

}  // namespace lint
