// Reading strings as printf reads them, and judging them as xgettext and
// msgfmt -c judge c-format strings.

#include "text/printf_format.h"

#include "text/printf_kinds.h"

#include <cstdio>
#include <cstring>
#include <string_view>

namespace text {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The classes of bytes a directive is read by, looked up rather than
// searched for, as every % of a long text goes through them.
struct ByteClasses {
  bool flag[256];        // - + space # 0 '
  bool length[256];      // h l L q j z Z t
  bool conversion[256];  // the conversions printf has
  ByteClasses() : flag(), length(), conversion() {
    for (const char* c = "-+ #0'"; *c != 0; ++c) flag[static_cast<unsigned char>(*c)] = true;
    for (const char* c = "hlLqjzZt"; *c != 0; ++c) length[static_cast<unsigned char>(*c)] = true;
    for (const char* c = "diouxXeEfFgGaAcCsSpnm"; *c != 0; ++c) {
      conversion[static_cast<unsigned char>(*c)] = true;
    }
  }
};
const ByteClasses kClasses;

bool in(const bool (&table)[256], char c) { return table[static_cast<unsigned char>(c)]; }

// The conversions printf has, as gettext reads them; m takes no argument
// (glibc's strerror), C and S are the old wide forms of lc and ls.
bool is_conversion(char c) { return in(kClasses.conversion, c); }

// What one directive is being read as, from its % on.
struct Reader {
  const char* text;   // the string's start, where offsets count from
  const char* start;  // the directive's %
  const char* end;    // the string's end
  std::size_t* next;  // the argument a conversion without a position takes
  Directives* directives;
};

// Keeps the first fault found, at the directive from start to through.
void fault(const Reader& reader, FormatFault what, const char* through, std::size_t argument) {
  Directives* directives = reader.directives;
  if (directives->fault != FormatFault::kNone) return;
  // The whole of a character that UTF-8 writes in several bytes, so that a
  // message shows it whole.
  while (through != reader.end && (static_cast<unsigned char>(*through) & 0xc0) == 0x80) ++through;
  directives->fault = what;
  directives->fault_offset = static_cast<std::size_t>(reader.start - reader.text);
  directives->fault_length = static_cast<std::size_t>(through - reader.start);
  directives->fault_argument = argument;
}

// Whether the string takes arguments by number (%2$s) or in turn (%s):
// msgfmt refuses both in one string.
struct Numbering {
  bool numbered;
  bool unnumbered;
};

// Notes the argument at position (counted from 1) as of kind, for the
// directive that ends before through.
void take(const Reader& reader, std::size_t position, const char* kind, const char* through) {
  Directives* directives = reader.directives;
  if (position == 0 || position > kMaxConversions) {
    directives->too_many = true;
    return;
  }
  // Arguments no conversion has taken yet, when a position skips them,
  // read as none; the kinds are cleared as they come into use, not all at
  // the start of every string.
  for (std::size_t i = directives->count; i < position; ++i) directives->kinds[i][0] = 0;
  char* slot = directives->kinds[position - 1];
  if (position <= directives->count && slot[0] != 0 && std::strcmp(slot, kind) != 0) {
    fault(reader, FormatFault::kTwoKinds, through, position);
  }
  if (position > directives->count) directives->count = position;
  std::snprintf(slot, sizeof directives->kinds[0], "%s", kind);
}

void note_written(Directives* directives, const char* from, std::size_t length) {
  const std::size_t used = std::strlen(directives->written);
  const std::size_t room = sizeof directives->written - 1 - used;
  if (room < length + 1) return;
  if (used > 0) directives->written[used] = ' ';
  std::memcpy(directives->written + used + (used > 0 ? 1 : 0), from, length);
  directives->written[used + (used > 0 ? 1 : 0) + length] = 0;
}

void note_foreign(Directives* directives, const char* letters, std::size_t length) {
  char name[4] = {0, 0, 0, 0};
  std::memcpy(name, letters, length < 3 ? length : 3);
  for (std::size_t i = 0; i < directives->foreign_count; ++i) {
    if (std::strcmp(directives->foreign[i], name) == 0) return;
  }
  if (directives->foreign_count == kMaxForeign) {
    directives->foreign_too_many = true;
    return;
  }
  std::memcpy(directives->foreign[directives->foreign_count++], name, sizeof name);
}

// An explicit argument position, "n$", at *p: 0 where there is none, and
// where it is "0$", a fault of its own, *zero is set.
std::size_t take_position(const char** p, const char* end, bool* zero) {
  const char* q = *p;
  std::size_t position = 0;
  while (q != end && is_digit(*q)) {
    if (position <= kMaxConversions) position = position * 10 + static_cast<std::size_t>(*q - '0');
    ++q;
  }
  if (q != *p && q != end && *q == '$') {
    *p = q + 1;
    if (position == 0) *zero = true;
    return position;
  }
  return 0;
}

// The size that length letters give an integer, as msgfmt reads them: one
// letter per size, the last letter deciding but for hh and ll; 0 for none.
char read_size(const char** p, const char* end) {
  char size = 0;
  for (; *p != end && in(kClasses.length, **p); ++*p) {
    switch (**p) {
      case 'h':
        size = size == 'h' || size == 'H' ? 'H' : 'h';  // H: char
        break;
      case 'l':
        size = size == 'l' || size == 'L' ? 'L' : 'l';  // L: long long
        break;
      case 'L':
      case 'q':
        size = 'L';
        break;
      case 'Z':
        size = 'z';
        break;
      default:
        size = **p;  // j, z, t
        break;
    }
  }
  return size;
}

// Notes an argument taken by number or in turn, and a fault where the
// string has taken others the other way.
void take_argument(const Reader& reader, Numbering* numbering, std::size_t position,
                   const char* kind, const char* through) {
  if (position != 0 ? numbering->unnumbered : numbering->numbered) {
    fault(reader, FormatFault::kMixedNumbering, through, 0);
  }
  (position != 0 ? numbering->numbered : numbering->unnumbered) = true;
  take(reader, position != 0 ? position : (*reader.next)++, kind, through);
}

// A width or precision: a number, or * with its own argument, an int,
// taken in turn or by number.
struct Star {
  bool given;
  std::size_t position;  // 0: taken in turn
};

// Reads the directive whose % is at reader.start; returns where reading
// goes on.
const char* read_directive(const Reader& reader, Reading reading, Numbering* numbering) {
  Directives* directives = reader.directives;
  const char* const start = reader.start;
  const char* const end = reader.end;
  ++directives->directive_count;
  const char* p = start + 1;
  bool zero = false;
  const std::size_t position = take_position(&p, end, &zero);
  const char* const flags_start = p;
  for (; p != end; ++p) {
    if (!in(kClasses.flag, *p) && !(reading == Reading::kTranslation && *p == 'I')) break;
  }
  const bool flag_i_alone = p == flags_start + 1 && *flags_start == 'I';
  Star stars[2] = {{false, 0}, {false, 0}};
  bool sized = false;
  for (int part = 0; part < 2; ++part) {
    if (part == 1) {
      if (p == end || *p != '.') break;
      ++p;
      sized = true;
    }
    if (p != end && *p == '*') {
      ++p;
      stars[part].given = true;
      stars[part].position = take_position(&p, end, &zero);
      sized = true;
    } else {
      while (p != end && is_digit(*p)) {
        ++p;
        sized = true;
      }
    }
  }
  if (zero) fault(reader, FormatFault::kArgumentZero, p, 0);
  // The arguments of a width or precision, taken only once the directive
  // is found to be a conversion: a * takes an int, as %d does.
  const auto take_stars = [&](const char* through) {
    for (const Star& star : stars) {
      if (star.given) take_argument(reader, numbering, star.position, "d", through);
    }
  };
  char kind[4] = {0, 0, 0, 0};
  // An <inttypes.h> macro in place of the length and the conversion.
  if (p != end && *p == '<') {
    const void* close = std::memchr(p, '>', static_cast<std::size_t>(end - p));
    if (close == nullptr) {
      directives->unfinished = true;
      fault(reader, FormatFault::kUnknownMacro, end, 0);
      return end;
    }
    const char* name_end = static_cast<const char*>(close);
    if (!inttypes_kind(p + 1, static_cast<std::size_t>(name_end - p - 1), kind)) {
      fault(reader, FormatFault::kUnknownMacro, name_end + 1, 0);
      return p + 1;
    }
    directives->printf_any = true;
    take_stars(name_end + 1);
    take_argument(reader, numbering, position, kind, name_end + 1);
    note_written(directives, start, static_cast<std::size_t>(name_end + 1 - start));
    return name_end + 1;
  }
  const char* const length_start = p;
  const char size = read_size(&p, end);
  const char conversion = p != end ? *p : 0;
  // A length letter with no conversion behind it: a time format's %h, %l,
  // %j or %z, which the reading of time formats keeps apart from a string
  // that ends inside a conversion.
  if (size != 0 && !is_conversion(conversion) && !is_ascii_letter(conversion) &&
      conversion != '%' && position == 0 && !sized && length_start == start + 1) {
    note_foreign(directives, length_start, 1);
    fault(reader, p == end ? FormatFault::kUnfinished : FormatFault::kUnknownConversion,
          p == end ? p : p + 1, 0);
    return length_start + 1;
  }
  if (p == end) {
    directives->unfinished = true;
    fault(reader, FormatFault::kUnfinished, p, 0);
    return p;
  }
  if (conversion == '%') {
    // "%2%" is seldom meant as a format, so xgettext flags no string that
    // holds one; in a translation it is a percent sign like %%.
    if (p != start + 1) directives->unlikely_intentional = true;
    take_stars(p + 1);
    return p + 1;
  }
  if (is_conversion(conversion)) {
    directives->printf_any = true;
    take_stars(p + 1);
    if (kind_of(conversion, size, kind)) take_argument(reader, numbering, position, kind, p + 1);
    note_written(directives, start, static_cast<std::size_t>(p + 1 - start));
    return p + 1;
  }
  fault(reader, FormatFault::kUnknownConversion, p + 1, 0);
  if (flag_i_alone && length_start == flags_start + 1 && !is_ascii_letter(conversion)) {
    // A translation's %I of a time format, read as its original reads it.
    note_foreign(directives, flags_start, 1);
    return p;
  }
  if (is_ascii_letter(conversion)) {
    // A directive printf lacks, with strftime's E and O modifiers.
    if ((conversion == 'E' || conversion == 'O') && p + 1 != end && is_ascii_letter(p[1])) {
      note_foreign(directives, p, 2);
      return p + 2;
    }
    note_foreign(directives, p, 1);
    return p + 1;
  }
  return p;
}

}  // namespace

void find_directives(const char* text, std::size_t length, Directives* directives,
                     Reading reading) {
  directives->any_percent = false;
  directives->unfinished = false;
  directives->printf_any = false;
  directives->directive_count = 0;
  directives->unlikely_intentional = false;
  directives->fault = FormatFault::kNone;
  directives->fault_offset = 0;
  directives->fault_length = 0;
  directives->fault_argument = 0;
  directives->count = 0;
  directives->too_many = false;
  directives->written[0] = 0;
  directives->foreign_count = 0;
  directives->foreign_too_many = false;
  const char* end = text + length;
  std::size_t next = 1;
  Numbering numbering{false, false};
  for (const char* p = text; p != end;) {
    const void* percent = std::memchr(p, '%', static_cast<std::size_t>(end - p));
    if (percent == nullptr) break;
    directives->any_percent = true;
    const Reader reader{text, static_cast<const char*>(percent), end, &next, directives};
    p = read_directive(reader, reading, &numbering);
  }
  // Numbered arguments must leave none out before the last, or printf
  // cannot tell where the later ones lie.
  if (numbering.numbered && directives->fault == FormatFault::kNone && !directives->too_many) {
    for (std::size_t i = 0; i < directives->count; ++i) {
      if (directives->kinds[i][0] != 0) continue;
      directives->fault = FormatFault::kSkippedArgument;
      directives->fault_argument = i + 1;
      break;
    }
  }
}

bool same_arguments(const Directives& a, const Directives& b) {
  if (a.too_many || b.too_many || a.count != b.count) return false;
  for (std::size_t i = 0; i < a.count; ++i) {
    if (std::strcmp(a.kinds[i], b.kinds[i]) != 0) return false;
  }
  return true;
}

bool arguments_within(const Directives& form, const Directives& original) {
  if (form.too_many || original.too_many || form.count > original.count) return false;
  for (std::size_t i = 0; i < form.count; ++i) {
    if (form.kinds[i][0] != 0 && std::strcmp(form.kinds[i], original.kinds[i]) != 0) return false;
  }
  return true;
}

bool same_foreign_directives(const Directives& a, const Directives& b) {
  if (a.foreign_too_many || b.foreign_too_many || a.foreign_count != b.foreign_count) return false;
  for (std::size_t i = 0; i < a.foreign_count; ++i) {
    bool found = false;
    for (std::size_t k = 0; k < b.foreign_count && !found; ++k) {
      found = std::strcmp(a.foreign[i], b.foreign[k]) == 0;
    }
    if (!found) return false;
  }
  return true;
}

bool looks_like_time_format(const Directives& directives) {
  for (std::size_t i = 0; i < directives.foreign_count; ++i) {
    const char* name = directives.foreign[i];
    const char letter = name[1] != 0 ? name[1] : name[0];
    if (std::strchr("bhjklrwyzMYZ", letter) != nullptr) return true;
  }
  return false;
}

std::size_t printf_directive_length(const char* text, std::size_t length) {
  std::size_t at = 1;
  const auto digits = [&]() {
    while (at < length && is_digit(text[at])) ++at;
  };
  // An argument's position n$; digits with no $ behind them are a width.
  const auto position = [&]() {
    const std::size_t start = at;
    digits();
    if (at < length && text[at] == '$' && at > start) {
      ++at;
    } else {
      at = start;
    }
  };
  if (at < length && text[at] == '%') return 2;
  position();
  while (at < length && in(kClasses.flag, text[at])) ++at;
  for (int part = 0; part < 2; ++part) {
    if (part == 1) {
      if (at == length || text[at] != '.') break;
      ++at;
    }
    if (at < length && text[at] == '*') {
      ++at;
      position();
    } else {
      digits();
    }
  }
  if (at < length && text[at] == '<') {
    const void* close = std::memchr(text + at, '>', length - at);
    return close == nullptr ? length
                            : static_cast<std::size_t>(static_cast<const char*>(close) - text) + 1;
  }
  for (std::size_t used = 0; at < length && used < 2 && in(kClasses.length, text[at]); ++used) ++at;
  return at < length ? at + 1 : length;
}

bool is_printf_format(const char* text, std::size_t length) {
  Directives directives;
  find_directives(text, length, &directives, Reading::kOriginal);
  return is_printf_format(directives);
}

bool is_printf_format(const Directives& original) {
  return original.fault == FormatFault::kNone && original.directive_count > 0 &&
         !original.unlikely_intentional;
}

void describe_fault(const Directives& directives, const char* text, char* out, std::size_t size) {
  const int length = static_cast<int>(directives.fault_length < 64 ? directives.fault_length : 64);
  const char* directive = text + directives.fault_offset;
  switch (directives.fault) {
    case FormatFault::kNone:
      std::snprintf(out, size, "%s", "");
      break;
    case FormatFault::kUnfinished:
      std::snprintf(out, size, "the string ends inside a printf conversion");
      break;
    case FormatFault::kUnknownConversion:
      std::snprintf(out, size, "\"%.*s\" is no printf conversion", length, directive);
      break;
    case FormatFault::kUnknownMacro:
      std::snprintf(out, size, "\"%.*s\" names no <inttypes.h> macro", length, directive);
      break;
    case FormatFault::kArgumentZero:
      std::snprintf(out, size, "\"%.*s\" takes argument 0, where printf counts from 1", length,
                    directive);
      break;
    case FormatFault::kMixedNumbering:
      std::snprintf(out, size,
                    "\"%.*s\" takes its argument by number or in turn, where others do not", length,
                    directive);
      break;
    case FormatFault::kSkippedArgument:
      std::snprintf(out, size, "no conversion takes argument %zu, where later ones do by number",
                    directives.fault_argument);
      break;
    case FormatFault::kTwoKinds:
      std::snprintf(out, size, "\"%.*s\" takes argument %zu as another kind than before", length,
                    directive, directives.fault_argument);
      break;
  }
}

}  // namespace text
