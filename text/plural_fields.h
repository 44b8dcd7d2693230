// The two fields of a Plural-Forms value, nplurals=N and plural=EXPR,
// found where glibc's ngettext and gettext's msgfmt find them, and the
// rule written again as "nplurals=N; plural=EXPR;", the one form that
// they, a table's rule reader and every other tool read alike.
//
// gettext looks for the first "nplurals=" and the first "plural=" of the
// text, in either order and inside longer words too, with no blank before
// the '='; the number may have blanks before it and anything behind it,
// and the expression ends at its ';' or the line's end, whatever follows
// it ignored. A field written "plural = ..." is no field to it: msgfmt -c
// refuses the header and ngettext takes its own rule instead.

#ifndef TEXTBALE_TEXT_PLURAL_FIELDS_H_
#define TEXTBALE_TEXT_PLURAL_FIELDS_H_

#include <cstddef>

namespace text {

// Where the fields' values lie in the text read, as offsets into it.
struct PluralFields {
  std::size_t count;              // nplurals' digits
  std::size_t count_length;       // how many
  std::size_t expression;         // the expression, from its first byte not a blank
  std::size_t expression_length;  // to its ';' or the end, blanks behind it left out
};

// Why a text gives no fields.
struct PluralFieldsError {
  std::size_t offset;  // where in the text
  const char* what;    // what was wrong, such as "nplurals= expected"
};

// Finds the fields of text as gettext does. With blanks_before_equals
// "nplurals = 2" and "plural = ..." are taken too, as a table's rule
// reader takes them. Returns false, with error set, where a field is
// missing or nplurals has no number.
bool find_plural_fields(const char* text, std::size_t length, bool blanks_before_equals,
                        PluralFields* fields, PluralFieldsError* error);

// Writes "nplurals=N; plural=EXPR;" of fields found in text into out,
// size bytes with its terminating NUL, cut where longer. Returns its whole
// length, as snprintf does.
std::size_t write_plural_fields(const char* text, const PluralFields& fields, char* out,
                                std::size_t size);

// The offset in text of the byte at offset of what write_plural_fields
// wrote of it, so that a fault found in the rule written is told where
// the text has it.
std::size_t offset_in_text(const PluralFields& fields, std::size_t offset);

// The rule as a Plural-Forms header may hold it: rule itself where gettext
// finds its fields there, else written again from the fields a table's
// rule reader takes, into out (size bytes, cut where longer). Returns the
// length written, as write_plural_fields does; rule itself where it gives
// no fields either way.
std::size_t plural_header_value(const char* rule, std::size_t length, char* out, std::size_t size);

}  // namespace text

#endif  // TEXTBALE_TEXT_PLURAL_FIELDS_H_
