// The fields behind a name in a names file that gives gettext contexts:
// the context, a PO string or - for none, and the note, both in PO's
// escapes.

#ifndef TEXTBALE_SOURCE_NAMES_FIELDS_H_
#define TEXTBALE_SOURCE_NAMES_FIELDS_H_

#include <cstddef>

namespace source {

// A context as a line gives it.
struct ContextField {
  bool given;          // a PO string, not -
  const char* text;    // its bytes inside the quotes, in escapes
  std::size_t length;  // how many
  const char* after;   // the first byte behind the field
};

// Takes the context that starts at p, on a line that ends at end. Returns
// false with what filled for a line with none, a string without its
// closing quote, an escape gettext does not know, a NUL, text run into the
// field's end, or a context longer than a string may be.
bool take_context_field(const char* p, const char* end, ContextField* context, char* what,
                        std::size_t size);

// Whether the bytes from p to end read as PO's escapes and stand for no
// more than a string holds; what is filled where not, naming the field.
bool check_escaped_field(const char* field, const char* p, const char* end, char* what,
                         std::size_t size);

}  // namespace source

#endif  // TEXTBALE_SOURCE_NAMES_FIELDS_H_
