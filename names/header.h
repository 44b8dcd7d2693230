// The header that textbale-names writes for code: a constant for each name
// of a names file, equal to the index of the string it names, and one for
// the count of strings, in C99 and C++17 alike.

#ifndef TEXTBALE_NAMES_HEADER_H_
#define TEXTBALE_NAMES_HEADER_H_

#include <cstddef>
#include <cstdio>

#include "source/names_file.h"

namespace names {

// Writes the header of names, each constant prefix followed by its name;
// names_file and original are shown in its opening comment. Returns false
// when writing failed.
bool write_header(std::FILE* out, const source::Names& names, const char* prefix,
                  const char* names_file, const char* original);

}  // namespace names

#endif  // TEXTBALE_NAMES_HEADER_H_
