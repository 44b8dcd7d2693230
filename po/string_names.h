// The names of an original's strings as textbale-po's commands use them:
// the names file loaded for the original, and the context of a string's
// PO entry: its name, or, where the names file gives gettext's contexts,
// the string's own context, or none.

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

// The context of a PO entry's key.
struct Context {
  bool given;          // the key has a context
  const char* bytes;   // the context
  std::size_t length;  // its bytes
};

// Room for a context read again from a names file.
struct ContextBuffer {
  char bytes[source::kMaxStringBytes];
};

// The context of the key of string i: none without names (names
// nullptr), its name, or its gettext context, read again into buffer.
// Returns false, reported, where the names file cannot be read again.
bool key_context(const source::LoadedNames* names, std::int32_t i, ContextBuffer* buffer,
                 Context* context);

// The name of string i.
Context string_name(const source::LoadedNames& names, std::int32_t i);

// Whether string i, of length bytes, is a C format: as the flag before
// its name says, where names give one, else as xgettext would flag it.
bool is_c_format(const source::LoadedNames* names, std::int32_t i, const char* bytes,
                 std::size_t length);

}  // namespace po

#endif  // TEXTBALE_PO_STRING_NAMES_H_
