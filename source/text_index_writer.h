// The build of the index that finds an original's strings by their text
// and gettext context (string_table/text_lookup.h), from the original's
// table as it was compiled and the names file that names its strings.

#ifndef TEXTBALE_SOURCE_TEXT_INDEX_WRITER_H_
#define TEXTBALE_SOURCE_TEXT_INDEX_WRITER_H_

#include <cstddef>
#include <cstdint>

#include "source/names_loading.h"
#include "string_table/text_lookup.h"
#include "textbale/table_reader.h"

namespace source {

// Why no index was written.
struct TextIndexFault {
  char what[200];       // what is wrong, as a sentence without a full stop
  std::int32_t string;  // the string it concerns, or -1
};

// Writes the index of original's strings into the size bytes of buffer,
// which kMaxTextIndexSize bytes always suffice for, and sets *written to
// its size. Each string that a name names alone and each plural's first
// string is a key, with the context the names give it; a plural's later
// forms and the plural rule's string are none, nor is the layout record
// that original may end in behind the named strings. Fails, filling
// fault, when original's strings are not those names (or those and a
// record of their count), when the names file cannot be read again for a
// context, or when the index does not fit in buffer.
bool write_text_index(const string_table::Table& original, const LoadedNames& names,
                      unsigned char* buffer, std::size_t size, std::size_t* written,
                      TextIndexFault* fault);

}  // namespace source

#endif  // TEXTBALE_SOURCE_TEXT_INDEX_WRITER_H_
