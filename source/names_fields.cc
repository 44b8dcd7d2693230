// Reading a context and a note of a names file that gives gettext
// contexts.

#include "source/names_fields.h"

#include <cstdio>

#include "source/source_reader.h"
#include "text/po_escapes.h"

namespace source {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

// Undoes the escapes without an output buffer, which yields just the decoded length or the first
// error and its offset from p.
bool check_escaped_field(const char* field, const char* p, const char* end, char* what,
                         std::size_t size) {
  const std::size_t length = static_cast<std::size_t>(end - p);
  std::size_t decoded = 0;
  text::EscapeError error;
  // Measured only: the line stays as read.
  if (!text::undo_po_escapes(p, length, nullptr, &decoded, &error)) {
    const char* at = p + error.offset;
    if (error.fault == text::EscapeFault::kUnknownEscape) {
      std::snprintf(what, size, "the %s holds the escape \\%c, which gettext does not know", field,
                    at[1]);
    } else if (error.fault == text::EscapeFault::kBackslashAtEnd) {
      // Only a note gets here: take_context_field steps over a backslash together with the byte
      // behind it, so a context never ends in a lone one.
      std::snprintf(what, size, "the %s ends in a backslash: write \\\\ for one", field);
    } else if (error.fault == text::EscapeFault::kNul) {
      std::snprintf(what, size, "the %s holds a NUL, which no string can", field);
    } else {
      std::snprintf(what, size, "the %s holds a CR: write it as \\r", field);
    }
    return false;
  }
  // The limit is on decoded bytes: \n takes two bytes on the line but counts as one.
  if (decoded > kMaxStringBytes) {
    std::snprintf(what, size, "the %s stands for %zu bytes, more than the %zu a string holds",
                  field, decoded, kMaxStringBytes);
    return false;
  }
  return true;
}

// The context starts out as not given and empty, and is set to the string only after the last
// check, so it stays that way when false is returned.
bool take_context_field(const char* p, const char* end, ContextField* context, char* what,
                        std::size_t size) {
  *context = ContextField{false, p, 0, p};
  // The - must stand alone: -x falls through to the quote test and is refused.
  if (p != end && *p == '-' && (p + 1 == end || is_blank(p[1]))) {
    context->after = p + 1;
    return true;
  }
  if (p == end || *p != '"') {
    std::snprintf(what, size,
                  "the name has no context: a file of gettext contexts gives \"CONTEXT\" or - "
                  "for none behind each name");
    return false;
  }
  const char* text = p + 1;
  // Stepping over an escape as a pair keeps \" from closing the string: in "a\"b" the scan passes
  // a, the pair and b, then stops at the last quote. A backslash at the line's end moves q by one,
  // so q never passes end.
  const char* q = text;
  while (q != end && *q != '"') q += *q == '\\' && q + 1 != end ? 2 : 1;
  if (q == end) {
    std::snprintf(what, size, "the context has no closing quote");
    return false;
  }
  // A blank or the line's end must follow the closing quote, so "menu"note is refused.
  if (q + 1 != end && !is_blank(q[1])) {
    std::snprintf(what, size, "the context's closing quote runs into the text behind it");
    return false;
  }
  if (!check_escaped_field("context", text, q, what, size)) return false;
  *context = ContextField{true, text, static_cast<std::size_t>(q - text), q + 1};
  return true;
}

}  // namespace source
