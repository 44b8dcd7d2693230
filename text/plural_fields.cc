// Finding a Plural-Forms value's fields as gettext does, a search for each
// field's name and '=' anywhere in the text rather than a grammar, and
// the rule written again from them.

#include "text/plural_fields.h"

#include <cstdio>
#include <cstring>

namespace text {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// What glibc's isspace() takes in the C locale, which ngettext skips
// before nplurals' number.
bool is_space(char c) { return is_blank(c) || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The first place where word stands directly before an '=', or, where
// blanks may, before blanks and an '='. Sets *value to the byte behind
// the '=' and *at to the word's first byte.
bool find_field(const char* text, std::size_t length, const char* word, bool blanks_before_equals,
                std::size_t* at, std::size_t* value) {
  const std::size_t word_length = std::strlen(word);
  for (std::size_t start = 0; start + word_length <= length; ++start) {
    if (std::memcmp(text + start, word, word_length) != 0) continue;
    std::size_t equals = start + word_length;
    while (blanks_before_equals && equals < length && is_blank(text[equals])) ++equals;
    if (equals == length || text[equals] != '=') continue;
    *at = start;
    *value = equals + 1;
    return true;
  }
  return false;
}

// Finds one field as gettext does; where it is missing, says whether it
// stands with a blank before its '=', which gettext does not read.
bool take_field(const char* text, std::size_t length, const char* word, bool blanks_before_equals,
                std::size_t* value, PluralFieldsError* error, const char* missing,
                const char* blanked) {
  std::size_t at = 0;
  if (find_field(text, length, word, blanks_before_equals, &at, value)) return true;
  if (!blanks_before_equals && find_field(text, length, word, true, &at, value)) {
    *error = PluralFieldsError{at, blanked};
    return false;
  }
  *error = PluralFieldsError{0, missing};
  return false;
}

// Copies text into out as snprintf would copy it.
std::size_t copy_text(const char* text, std::size_t length, char* out, std::size_t size) {
  if (size == 0) return length;
  const std::size_t kept = length < size ? length : size - 1;
  std::memcpy(out, text, kept);
  out[kept] = 0;
  return length;
}

constexpr std::size_t kCountPrefix = sizeof "nplurals=" - 1;
constexpr std::size_t kExpressionPrefix = sizeof "; plural=" - 1;

}  // namespace

bool find_plural_fields(const char* text, std::size_t length, bool blanks_before_equals,
                        PluralFields* fields, PluralFieldsError* error) {
  // gettext reads the header as a C string: a NUL ends it.
  const void* nul = std::memchr(text, 0, length);
  if (nul != nullptr) length = static_cast<std::size_t>(static_cast<const char*>(nul) - text);
  std::size_t count = 0;
  if (!take_field(text, length, "nplurals", blanks_before_equals, &count, error,
                  "nplurals= expected",
                  "a blank before the = of nplurals, which msgfmt -c refuses and ngettext "
                  "ignores")) {
    return false;
  }
  while (count < length && is_space(text[count])) ++count;
  std::size_t digits = count;
  while (digits < length && is_digit(text[digits])) ++digits;
  if (digits == count) {
    *error = PluralFieldsError{count, "a number expected after nplurals="};
    return false;
  }
  std::size_t expression = 0;
  if (!take_field(text, length, "plural", blanks_before_equals, &expression, error,
                  "plural= expected",
                  "a blank before the = of plural, which msgfmt -c refuses and ngettext "
                  "ignores")) {
    return false;
  }
  while (expression < length && is_blank(text[expression])) ++expression;
  std::size_t end = expression;
  while (end < length && text[end] != ';' && text[end] != '\n') ++end;
  while (end > expression && is_blank(text[end - 1])) --end;
  *fields = PluralFields{count, digits - count, expression, end - expression};
  return true;
}

std::size_t write_plural_fields(const char* text, const PluralFields& fields, char* out,
                                std::size_t size) {
  const int written = std::snprintf(
      out, size, "nplurals=%.*s; plural=%.*s;", static_cast<int>(fields.count_length),
      text + fields.count, static_cast<int>(fields.expression_length), text + fields.expression);
  return written > 0 ? static_cast<std::size_t>(written) : 0;
}

std::size_t offset_in_text(const PluralFields& fields, std::size_t offset) {
  const std::size_t expression = kCountPrefix + fields.count_length + kExpressionPrefix;
  if (offset >= expression) return fields.expression + (offset - expression);
  if (offset >= kCountPrefix && offset <= kCountPrefix + fields.count_length) {
    return fields.count + (offset - kCountPrefix);
  }
  return offset < kCountPrefix ? fields.count : fields.expression;
}

std::size_t plural_header_value(const char* rule, std::size_t length, char* out, std::size_t size) {
  PluralFields fields;
  PluralFieldsError error;
  if (find_plural_fields(rule, length, false, &fields, &error) ||
      !find_plural_fields(rule, length, true, &fields, &error)) {
    return copy_text(rule, length, out, size);
  }
  return write_plural_fields(rule, fields, out, size);
}

}  // namespace text
