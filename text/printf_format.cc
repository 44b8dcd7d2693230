#include "text/printf_format.h"

#include <cstdio>
#include <cstring>
#include <string_view>

namespace text {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A letter of a word, in any script that UTF-8 or an 8-bit code page
// writes: what follows a % that is text.
bool is_word_letter(char c) { return is_ascii_letter(c) || static_cast<unsigned char>(c) >= 0x80; }

// The classes of bytes a directive is read by, looked up rather than
// searched for, as every % of a long text goes through them.
struct ByteClasses {
  bool flag[256];        // - + space # 0 '
  bool length[256];      // h l L q j z t
  bool conversion[256];  // the conversions printf has
  ByteClasses() : flag(), length(), conversion() {
    for (const char* c = "-+ #0'"; *c != 0; ++c) flag[static_cast<unsigned char>(*c)] = true;
    for (const char* c = "hlLqjzt"; *c != 0; ++c) length[static_cast<unsigned char>(*c)] = true;
    for (const char* c = "diouxXeEfFgGaAcspnm"; *c != 0; ++c) {
      conversion[static_cast<unsigned char>(*c)] = true;
    }
  }
};
const ByteClasses kClasses;

bool in(const bool (&table)[256], char c) { return table[static_cast<unsigned char>(c)]; }

// The conversions printf has; m takes no argument (glibc's strerror). The
// old wide forms %C and %S are left out: in translated strings they are
// nearly always a time format's hour and seconds.
bool is_conversion(char c) { return in(kClasses.conversion, c); }

// Notes the argument at position (counted from 1) as of kind.
void take(Directives* directives, std::size_t position, const char* kind) {
  if (position == 0 || position > kMaxConversions) {
    directives->too_many = true;
    return;
  }
  // Arguments no conversion has taken yet, when a position skips them,
  // read as none; the kinds are cleared as they come into use, not all at
  // the start of every string.
  for (std::size_t i = directives->count; i < position; ++i) directives->kinds[i][0] = 0;
  if (position > directives->count) directives->count = position;
  std::snprintf(directives->kinds[position - 1], sizeof directives->kinds[0], "%s", kind);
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

// An explicit argument position, "n$", at *p; 0 when there is none.
std::size_t take_position(const char** p, const char* end) {
  const char* q = *p;
  std::size_t position = 0;
  while (q != end && is_digit(*q) && position < 1000) {
    position = position * 10 + static_cast<std::size_t>(*q++ - '0');
  }
  if (q != *p && q != end && *q == '$') {
    *p = q + 1;
    return position;
  }
  return 0;
}

// The kind of an <inttypes.h> macro's conversion, "PRId64" as "<dd": its
// size (8, 16, 32, 64, their LEAST and FAST forms, MAX, PTR) as one letter
// and its conversion as printf's own kinds read it; false for no such
// macro.
bool inttypes_kind(const char* name, std::size_t length, char kind[4]) {
  if (length < 4 || std::memcmp(name, "PRI", 3) != 0) return false;
  const char conversion = name[3];
  if (std::strchr("diouxX", conversion) == nullptr) return false;
  const std::string_view size(name + 4, length - 4);
  static const struct {
    const char* size;
    char letter;
  } kSizes[] = {
      {"8", 'a'},       {"16", 'b'},      {"32", 'c'},      {"64", 'd'},    {"LEAST8", 'e'},
      {"LEAST16", 'f'}, {"LEAST32", 'g'}, {"LEAST64", 'h'}, {"FAST8", 'i'}, {"FAST16", 'j'},
      {"FAST32", 'k'},  {"FAST64", 'l'},  {"MAX", 'm'},     {"PTR", 'p'},
  };
  for (const auto& known : kSizes) {
    if (size == known.size) {
      kind[0] = '<';
      kind[1] = known.letter;
      kind[2] = conversion == 'i' ? 'd' : std::strchr("ouxX", conversion) != nullptr ? 'u' : 'd';
      kind[3] = 0;
      return true;
    }
  }
  return false;
}

// Reads the directive whose % is at start; returns where reading goes on.
const char* read_directive(const char* start, const char* end, std::size_t* next,
                           Directives* directives) {
  const char* p = start + 1;
  if (p == end) {
    directives->unfinished = true;
    return p;
  }
  if (*p == '%') return p + 1;
  const std::size_t position = take_position(&p, end);
  bool space_or_minus = false;
  for (; p != end && in(kClasses.flag, *p); ++p) {
    space_or_minus = space_or_minus || *p == ' ' || *p == '-';
  }
  // A width or precision of * takes an int argument of its own; it is
  // taken only once the directive is found to be a conversion.
  std::size_t stars[2] = {0, 0};
  std::size_t star_count = 0;
  bool sized = false;
  for (int part = 0; part < 2; ++part) {
    if (part == 1) {
      if (p == end || *p != '.') break;
      ++p;
      sized = true;
    }
    if (p != end && *p == '*') {
      ++p;
      stars[star_count++] = take_position(&p, end) + 1;
      sized = true;
    } else {
      while (p != end && is_digit(*p)) {
        ++p;
        sized = true;
      }
    }
  }
  char kind[4] = {0, 0, 0, 0};
  // An <inttypes.h> macro in place of the length and the conversion.
  if (p != end && *p == '<') {
    const void* close = std::memchr(p, '>', static_cast<std::size_t>(end - p));
    if (close == nullptr) {
      directives->unfinished = true;
      return end;
    }
    const char* name_end = static_cast<const char*>(close);
    if (inttypes_kind(p + 1, static_cast<std::size_t>(name_end - p - 1), kind)) {
      directives->printf_any = true;
      for (std::size_t i = 0; i < star_count; ++i) {
        take(directives, stars[i] > 1 ? stars[i] - 1 : (*next)++, "*");
      }
      take(directives, position != 0 ? position : (*next)++, kind);
      note_written(directives, start, static_cast<std::size_t>(name_end + 1 - start));
      return name_end + 1;
    }
    return p;
  }
  std::size_t used = 0;
  const char* length_start = p;
  while (p != end && used < 2 && in(kClasses.length, *p)) kind[used++] = *p++;
  const char conversion = p != end ? *p : 0;
  // A length letter with no conversion behind it: a time format's %h, %l,
  // %j or %z.
  if (used > 0 && !is_conversion(conversion) && !is_ascii_letter(conversion) && position == 0 &&
      !sized && length_start == start + 1) {
    note_foreign(directives, length_start, 1);
    return length_start + 1;
  }
  if (p == end) {
    directives->unfinished = true;
    return p;
  }
  if (is_conversion(conversion)) {
    // "50% off", "%-encoding": a flag, a conversion and a word behind it.
    if (space_or_minus && position == 0 && !sized && used == 0 && p + 1 != end &&
        is_word_letter(p[1])) {
      return p + 1;
    }
    directives->printf_any = true;
    for (std::size_t i = 0; i < star_count; ++i) {
      take(directives, stars[i] > 1 ? stars[i] - 1 : (*next)++, "*");
    }
    char type = conversion;
    if (type == 'i') type = 'd';
    if (std::strchr("ouxX", type) != nullptr) type = 'u';
    if (std::strchr("eEfFgGaA", type) != nullptr) {
      type = 'f';
      // l does nothing to a double: %lf is %f.
      if (used == 1 && kind[0] == 'l') used = 0;
    }
    if (type != 'm') {
      kind[used] = type;
      take(directives, position != 0 ? position : (*next)++, kind);
    }
    note_written(directives, start, static_cast<std::size_t>(p + 1 - start));
    return p + 1;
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

void find_directives(const char* text, std::size_t length, Directives* directives) {
  directives->any_percent = false;
  directives->unfinished = false;
  directives->printf_any = false;
  directives->count = 0;
  directives->too_many = false;
  directives->written[0] = 0;
  directives->foreign_count = 0;
  directives->foreign_too_many = false;
  const char* end = text + length;
  std::size_t next = 1;  // the argument a conversion without a position takes
  for (const char* p = text; p != end;) {
    const void* percent = std::memchr(p, '%', static_cast<std::size_t>(end - p));
    if (percent == nullptr) break;
    directives->any_percent = true;
    p = read_directive(static_cast<const char*>(percent), end, &next, directives);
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
  find_directives(text, length, &directives);
  return directives.printf_any && directives.foreign_count == 0;
}

}  // namespace text
