// The index of an original's strings by their text and gettext context,
// written beside the original's table for a catalog that serves
// gettext()'s calls (string_table/text_lookup.h), from that table as it
// was built and the names file that names its strings.

#ifndef TEXTBALE_NAMES_TEXT_INDEX_H_
#define TEXTBALE_NAMES_TEXT_INDEX_H_

#include "platform/file_replacement.h"
#include "source/names_loading.h"
#include "string_table/text_lookup.h"

namespace names {

// Fixed memory for write_text_index_file: the most an index takes.
struct TextIndexWork {
  unsigned char bytes[string_table::kMaxTextIndexSize];
};

// Writes the index of the original's table at table_path, which the
// loaded names name, to index_path at its found place, whole or not at
// all and only when its bytes change, and reports as program what it
// could not do. Returns the exit status: 0 written (or left as it is), 1
// otherwise.
int write_text_index_file(const char* program, const char* table_path, const char* index_path,
                          const platform::OutputPlace& place, const source::LoadedNames& loaded,
                          TextIndexWork* work);

}  // namespace names

#endif  // TEXTBALE_NAMES_TEXT_INDEX_H_
