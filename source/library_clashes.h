// The constants of a header of names that the usual C, C++ and POSIX
// headers declare already: a program includes those first, and then the
// header of names does not compile.

#ifndef TEXTBALE_SOURCE_LIBRARY_CLASHES_H_
#define TEXTBALE_SOURCE_LIBRARY_CLASHES_H_

#include "source/names_file.h"

namespace source {

// Tells a fault of each constant of names, prefix followed by the name,
// that a header of the C library declares (library_header), at the name's
// line, saying to give a prefix. Constants that check_prefix refuses for
// another reason are left to it, as are names refused as they were read.
// prefix is one that is_prefix takes.
void check_library_clashes(const Names& names, const char* prefix, NameFaults* faults);

}  // namespace source

#endif  // TEXTBALE_SOURCE_LIBRARY_CLASHES_H_
