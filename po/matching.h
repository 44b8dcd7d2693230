// Matching strings of a source with entries of a PO file by their text:
// a string's key is its text and, for the second and later occurrences of
// one text, a context that tells them apart ("occurrence 2"). The tables
// hold hashes and places, never the texts, in fixed memory; where two keys
// hash alike, their texts are read back from their files and compared, so
// that no two texts are ever taken for one.

#ifndef TEXTBALE_PO_MATCHING_H_
#define TEXTBALE_PO_MATCHING_H_

#include <cstddef>
#include <cstdint>

#include "platform/code_page.h"
#include "platform/file.h"
#include "po/text_table.h"
#include "source/source_reader.h"
#include "text/text_index.h"
#include "textbale/string_table.h"

namespace po {

// The slots of the index of a PO file's entries, live and obsolete: twice
// the 131,072 entries it takes.
inline constexpr std::size_t kEntryIndexSlots = 262144;
inline constexpr std::size_t kMaxEntries = kEntryIndexSlots / 2;

// How often each text of a source has occurred so far; its first
// occurrence is where the text table reads it back.
struct Occurrences {
  TextTable texts;
  std::uint32_t counts[text::kTextIndexSlots];  // occurrences so far
};

// Starts counting the texts of the source open in file. With code_page,
// texts are counted as they read in UTF-8, converted from the file's.
void start_occurrences(Occurrences* occurrences, platform::File file, platform::CodePage* code_page,
                       const text::HashKey& key);

// Counts one more occurrence of the text, length bytes (in UTF-8 with a
// code page), whose bytes in the file are file_length bytes at offset.
// Returns which occurrence it is, from 1; 0 when the table is full or a
// text cannot be read back, which sets failed. *slot, when given, receives
// the text's slot.
std::uint32_t count_occurrence(Occurrences* occurrences, const unsigned char* text,
                               std::size_t length, std::uint64_t offset, std::size_t file_length,
                               std::size_t* slot = nullptr);

// count_occurrence for a text whose hash under the table's key the caller
// has taken already (text::text_hash of occurrences->texts.index).
std::uint32_t count_hashed_occurrence(Occurrences* occurrences, const unsigned char* text,
                                      std::size_t length, std::uint64_t hash, std::uint64_t offset,
                                      std::size_t file_length, std::size_t* slot = nullptr);

// The strings of a source grouped by their text, as gettext gives a text
// one entry whatever lines hold it.
struct TextGroups {
  std::int32_t first[string_table::kMaxStringCount];  // the first string of its text
  std::int32_t next[string_table::kMaxStringCount];   // the next string of its text, or -1
  std::int32_t last[text::kTextIndexSlots];           // the last string of each slot's text
};

// Adds string i, the occurrence of the text of slot that count_occurrence
// counted.
void add_to_group(TextGroups* groups, std::int32_t i, std::size_t slot, std::uint32_t occurrence);

// The context of occurrence n, n at least 2: "occurrence n".
void occurrence_context(std::uint32_t n, char* context, std::size_t size);

// Where each entry of a PO file is, by the hash of its key. The caller
// tells keys that hash alike apart, by reading the entries again.
// What the index knows of each entry is kept in the order of the file, so
// that a small file touches little of it; each slot gives its entry.
struct EntryIndex {
  text::TextIndexOf<kEntryIndexSlots> index;
  std::uint32_t entry_of[kEntryIndexSlots];  // each used slot's entry, in file order
  std::uint32_t count;                       // entries indexed
  std::uint64_t offsets[kMaxEntries];        // file offset where the entry starts
  long lines[kMaxEntries];                   // the line before it, to read it again
  long keyword_lines[kMaxEntries];           // the line of its first keyword
  bool matched[kMaxEntries];                 // a string of the original took it
  bool obsolete[kMaxEntries];                // a #~ entry, kept for its key alone
  // What tells most keys from an entry's without reading it again: whether
  // it has a context, its msgid's length and key_sample of its msgid.
  bool with_context[kMaxEntries];
  std::uint16_t id_lengths[kMaxEntries];
  std::uint64_t id_samples[kMaxEntries];
  // Of an entry of no context, the strings of its text met so far.
  std::uint32_t occurrences[kMaxEntries];
};

// A msgid's first four bytes and last four, as many as it has: keys that
// differ there are told apart without reading an entry again.
std::uint64_t key_sample(const unsigned char* id, std::size_t length);

// Starts an index whose hashes are taken under key, the run's own.
void start_index(EntryIndex* index, const text::HashKey& key);

// The hash of an entry's key in index: its context, or none, and its msgid.
std::uint64_t key_hash(const EntryIndex& index, bool has_context, const unsigned char* context,
                       std::size_t context_length, const unsigned char* id, std::size_t id_length);

}  // namespace po

#endif  // TEXTBALE_PO_MATCHING_H_
