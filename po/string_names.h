// The names of an original's strings as textbale-po's commands use them:
// the names file loaded for the original, and a string's name as the
// context of its PO entry's key.

#ifndef TEXTBALE_PO_STRING_NAMES_H_
#define TEXTBALE_PO_STRING_NAMES_H_

#include <cstddef>
#include <cstdint>

#include "source/names_loading.h"
#include "text/string_hash.h"

namespace po {

// Loads the names file at path for the string_count strings of original
// into names, when path is given; reports and returns false on a fault.
bool load_names_of(const char* path, const char* original, std::int32_t string_count,
                   const text::HashKey& key, source::LoadedNames* names);

// The name of string i, when names are given (names not nullptr): the
// context of its key.
struct Context {
  bool given;          // the key has a context
  const char* bytes;   // the context
  std::size_t length;  // its bytes
};
Context name_context(const source::LoadedNames* names, std::int32_t i);

}  // namespace po

#endif  // TEXTBALE_PO_STRING_NAMES_H_
