// Reading strings as glibc's printf reads them, to find a %n that a
// translation adds: every % but %% starts a directive, flags, positions,
// widths, precisions and lengths as printf takes them.

#include "text/printf_writes.h"

#include <cstring>

#include "text/printf_format.h"

namespace text {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

namespace {

// A directive as glibc's printf reads it, which is what a program's
// printf does with a translation whatever the lint's tolerant reading of
// text makes of it.
struct PrintfDirective {
  const char* end;       // past its conversion character
  bool writes;           // a %n
  char size;             // the size of the integer it stores, by its length letters
  std::size_t argument;  // the argument it writes through, counted from 1
};

// Decimal digits at *p, held below a bound past any argument compared.
std::size_t read_number(const char** p, const char* end) {
  std::size_t value = 0;
  for (; *p != end && is_digit(**p); ++*p) {
    if (value <= kMaxConversions) value = value * 10 + static_cast<std::size_t>(**p - '0');
  }
  return value;
}

// An argument's number "n$" at *p, taken where there is one: 0 where not,
// as printf takes "0$" for a flag and an unknown conversion.
std::size_t read_argument_number(const char** p, const char* end) {
  const char* q = *p;
  const std::size_t number = read_number(&q, end);
  if (number == 0 || q == end || *q != '$') return 0;
  *p = q + 1;
  return number;
}

// The length letters at *p as one letter per size, since a %n stores an
// integer of that size: 'i' for none. C23's wN and wfN are taken too, as
// newer glibc reads them.
char read_size(const char** p, const char* end) {
  const char* q = *p;
  if (q == end) return 'i';
  const char letter = *q++;
  char size = 'i';
  if (letter == 'h' || letter == 'l') {
    const bool doubled = q != end && *q == letter;
    if (doubled) ++q;
    size = letter == 'h' ? (doubled ? 'c' : 's') : (doubled ? 'L' : 'l');
  } else if (letter == 'L' || letter == 'q') {
    size = 'L';  // long long, for an integer
  } else if (letter == 'z' || letter == 'Z') {
    size = 'z';
  } else if (letter == 't' || letter == 'j') {
    size = letter;
  } else if (letter == 'w') {
    if (q != end && *q == 'f') ++q;
    if (q == end || !is_digit(*q)) return 'i';
    while (q != end && is_digit(*q)) ++q;
    size = 'w';
  } else {
    return 'i';
  }
  *p = q;
  return size;
}

// Reads the directive whose % is at start, taking the arguments that
// printf takes for it from *next where it numbers none.
PrintfDirective read_printf_directive(const char* start, const char* end, std::size_t* next) {
  PrintfDirective directive{end, false, 'i', 0};
  const char* p = start + 1;
  const std::size_t position = read_argument_number(&p, end);
  while (p != end && std::strchr(" +-#0'I", *p) != nullptr) ++p;
  for (int part = 0; part < 2; ++part) {
    if (part == 1) {
      if (p == end || *p != '.') break;
      ++p;
    }
    if (p != end && *p == '*') {
      ++p;
      if (read_argument_number(&p, end) == 0) ++*next;
    } else {
      read_number(&p, end);
    }
  }
  directive.size = read_size(&p, end);
  if (p == end) return directive;
  const char conversion = *p;
  directive.end = p + 1;
  // An unknown conversion, %m and %% take no argument; printf writes an
  // unknown one out as it stands and reads on behind it.
  if (conversion == 0 || std::strchr("diouxXbBeEfFgGaAcCsSpn", conversion) == nullptr) {
    return directive;
  }
  directive.argument = position != 0 ? position : (*next)++;
  directive.writes = conversion == 'n';
  return directive;
}

}  // namespace

bool find_added_write(const char* original, std::size_t original_length, const char* translation,
                      std::size_t translation_length, PrintfWrite* added) {
  // The size each argument of the original is written as, 0 for one that
  // no %n writes through; arguments past known are none.
  char written[kMaxConversions];
  std::size_t known = 0;
  std::size_t next = 1;
  const char* end = original + original_length;
  for (const char* p = original; p != end;) {
    const void* percent = std::memchr(p, '%', static_cast<std::size_t>(end - p));
    if (percent == nullptr) break;
    const PrintfDirective directive =
        read_printf_directive(static_cast<const char*>(percent), end, &next);
    p = directive.end;
    if (!directive.writes || directive.argument > kMaxConversions) continue;
    for (; known < directive.argument; ++known) written[known] = 0;
    written[directive.argument - 1] = directive.size;
  }
  next = 1;
  end = translation + translation_length;
  for (const char* p = translation; p != end;) {
    const void* percent = std::memchr(p, '%', static_cast<std::size_t>(end - p));
    if (percent == nullptr) break;
    const char* start = static_cast<const char*>(percent);
    const PrintfDirective directive = read_printf_directive(start, end, &next);
    p = directive.end;
    if (!directive.writes ||
        (directive.argument <= known && written[directive.argument - 1] == directive.size)) {
      continue;
    }
    *added = PrintfWrite{static_cast<std::size_t>(start - translation),
                         static_cast<std::size_t>(directive.end - start), directive.argument};
    return true;
  }
  return false;
}

bool adds_printf_write(const char* original, std::size_t original_length, const char* translation,
                       std::size_t translation_length, PrintfWrite* added) {
  if (!find_added_write(original, original_length, translation, translation_length, added)) {
    return false;
  }
  // Only the original tells a time format: a translation that adds a %Y
  // does not make its %n a line break.
  Directives directives;
  find_directives(original, original_length, &directives, Reading::kOriginal);
  return !looks_like_time_format(directives);
}

}  // namespace text
