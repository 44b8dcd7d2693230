// The %n conversions of strings as glibc's printf reads them, and the one
// judgement of a translation that adds one, which would make printf write
// to memory through an argument the program never passed.

#ifndef TEXTBALE_TEXT_PRINTF_WRITES_H_
#define TEXTBALE_TEXT_PRINTF_WRITES_H_

#include <cstddef>

namespace text {

// A %n conversion, which makes printf store the count of bytes written so
// far through a pointer argument: a %n that a translation brings in writes
// to memory through whatever the program passes in that place.
struct PrintfWrite {
  std::size_t offset;    // where its % lies
  std::size_t length;    // its bytes, from the % to the n
  std::size_t argument;  // the argument it writes through, counted from 1
};

// Whether translation holds a %n that original lacks: one whose argument
// the original writes through with no %n of the same size (%hhn, %hn, %n,
// %ln, ...). Both are read as glibc's printf reads them, not as the lint's
// other checks do: every % but %% starts a directive, so "% n" and "%-n"
// are %n with a flag, whatever word follows, and flags, a position, a
// width, a precision and a length may stand between the % and the n.
// *added is the first such %n. Whether the strings are time formats,
// where strftime's %n is a line break, is the caller's to decide.
bool find_added_write(const char* original, std::size_t original_length, const char* translation,
                      std::size_t translation_length, PrintfWrite* added);

// Whether translation adds a %n that printf would write through, as
// find_added_write finds one, unless original is a time format, where
// strftime's %n is a line break: the one judgement of a translation's %n
// that every check of translations makes.
bool adds_printf_write(const char* original, std::size_t original_length, const char* translation,
                       std::size_t translation_length, PrintfWrite* added);

}  // namespace text

#endif  // TEXTBALE_TEXT_PRINTF_WRITES_H_
