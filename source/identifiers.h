// The identifiers that a header of names can declare: C's and C++'s
// identifiers, less their keywords, the names reserved to the compiler,
// the macros that GCC and Clang predefine and the names that the C
// library's headers declare, and the prefixes and include guards that
// textbale-names puts around them.

#ifndef TEXTBALE_SOURCE_IDENTIFIERS_H_
#define TEXTBALE_SOURCE_IDENTIFIERS_H_

#include <cstddef>

namespace source {

// The most bytes of a name.
inline constexpr std::size_t kMaxNameLength = 255;

// Whether text is an identifier of C and C++: a letter or _, then letters,
// digits and _.
bool is_identifier(const char* text, std::size_t length);

// Whether text is a keyword of C23 or C++23.
bool is_keyword(const char* text, std::size_t length);

// Whether an identifier is reserved to the compiler and its library in C
// and C++: it begins with __, or with _ and a capital. GCC's and Clang's
// own keywords and macros (__attribute__, _Pragma, __LINE__, __cplusplus,
// _Float32, ...) are all of this form.
bool is_reserved_identifier(const char* text, std::size_t length);

// Whether an identifier that is not reserved is still a macro that GCC or
// Clang predefines in some C or C++ mode on some system (unix, linux,
// i386, WIN32, _stdcall, ...): a header that declares it does not compile
// there.
bool is_predefined_macro(const char* text, std::size_t length);

// The header of the usual C, C++ and POSIX ones ("<stdio.h>") that
// declares an identifier at file scope or as a macro, with glibc or with
// MinGW-w64, or nullptr for none: a constant of that name does not compile
// after it. Names reserved to the compiler, keywords and predefined macros
// are not among them.
const char* library_header(const char* text, std::size_t length);

// Why an identifier cannot be a constant of a header that C and C++
// compilers take in every mode, as the end of a sentence ("a keyword of C
// or C++"), or nullptr when it can. digit_reserved_allowed passes names that
// begin with __ and a digit, which no compiler gives a meaning, as the
// arrays of tables named by digits are.
const char* unusable_identifier(const char* text, std::size_t length, bool digit_reserved_allowed);

// The longest prefix of the names' constants.
inline constexpr std::size_t kMaxPrefixLength = kMaxNameLength;

// Whether prefix can stand before every name: empty, or an identifier of
// at most kMaxPrefixLength bytes that is not reserved.
bool is_prefix(const char* prefix);

// The include guard of the header of names with prefix,
// "TEXTBALE_NAMES_" prefix "H_", into guard, size bytes.
void include_guard(const char* prefix, char* guard, std::size_t size);

}  // namespace source

#endif  // TEXTBALE_SOURCE_IDENTIFIERS_H_
