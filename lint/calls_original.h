// The strings of an original as a program's gettext calls find them: each
// string by its context and text, and each plural of the names file by its
// context, singular and plural, as a catalog keyed like a gettext catalog
// finds them. Only the strings' hashes and places are kept; a text whose
// hash is found is read back from the original, so a hash alone never
// makes two texts one.

#ifndef TEXTBALE_LINT_CALLS_ORIGINAL_H_
#define TEXTBALE_LINT_CALLS_ORIGINAL_H_

#include <cstddef>
#include <cstdint>

#include "platform/input.h"
#include "source/names_loading.h"
#include "source/source_faults.h"
#include "source/source_reader.h"
#include "text/text_index.h"
#include "textbale/string_table.h"

namespace lint {

// A text looked for: its bytes, and whether it is given at all.
struct Wanted {
  bool given;
  const char* bytes;
  std::size_t length;
};

struct OriginalIndex {
  platform::File file;               // the original, or its copy, read again at offsets
  std::uint64_t base;                // where its first reading began in file
  bool escaped;                      // its strings are in PO's escapes
  std::int32_t count;                // strings indexed
  const source::LoadedNames* names;  // its names file, or nullptr
  std::uint64_t offsets[string_table::kMaxStringCount];  // each string's line, behind base
  text::TextIndex index;                                 // the entries, by hash
  std::int32_t strings[text::kTextIndexSlots];           // each slot's string
  bool plurals[text::kTextIndexSlots];                   // each slot keys a plural
  source::Reader reader;                                 // the reading that indexes it
  // A string read back, the next for a plural's, and a context.
  char line[source::kMaxEscapedLineBytes + 1];
  char next_line[source::kMaxEscapedLineBytes + 1];
  char context[source::kMaxEscapedLineBytes + 1];
  bool failed;  // a string or context could not be read back
};

// Indexes the strings of the original that input reads, opened and read
// once (check_original), with names its names file or nullptr. Returns
// false, with *why the system's reason, when it cannot be read again.
bool index_original(const platform::Input* input, const source::LoadedNames* names,
                    const text::HashKey& key, OriginalIndex* original, int* why);

// Whether the original has a string of context and msgid, or with plural
// given, a plural of context, msgid and plural. A context not given is
// none, which differs from an empty one.
bool has_entry(OriginalIndex* original, const Wanted& context, const Wanted& msgid,
               const Wanted& plural);

}  // namespace lint

#endif  // TEXTBALE_LINT_CALLS_ORIGINAL_H_
