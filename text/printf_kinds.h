// The kinds of the arguments that printf's conversions take, as msgfmt
// tells them apart: what the reading of directives compares translations
// by. Internal to text/.

#ifndef TEXTBALE_TEXT_PRINTF_KINDS_H_
#define TEXTBALE_TEXT_PRINTF_KINDS_H_

#include <cstddef>

namespace text {

// The kind of an argument that conversion takes with size (as the length
// letters give it: h, H for hh, l, L for ll, L, q, j, z, t), such as "ld";
// false for m and %%, which take none.
bool kind_of(char conversion, char size, char kind[4]);

// The kind of an <inttypes.h> macro's conversion, "PRId64" as "<dd";
// false for no such macro.
bool inttypes_kind(const char* name, std::size_t length, char kind[4]);

}  // namespace text

#endif  // TEXTBALE_TEXT_PRINTF_KINDS_H_
