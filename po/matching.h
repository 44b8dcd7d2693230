// Matching strings of a source with entries of a PO file by their text:
// a string's key is its text and, for the second and later occurrences of
// one text, a context that tells them apart ("occurrence 2"). Each table
// holds hashes and places, never the strings, in fixed memory.

#ifndef TEXTBALE_PO_MATCHING_H_
#define TEXTBALE_PO_MATCHING_H_

#include <cstddef>
#include <cstdint>

namespace po {

// The most strings or entries a table keeps: twice the most strings a
// source holds, so that PO files with old entries fit too.
inline constexpr std::size_t kMaxKeys = 32768;

// How often each text has occurred so far.
struct Occurrences {
  struct Slot {
    std::uint64_t hash;   // the text's hash, never 0 in a slot in use
    std::uint32_t count;  // occurrences so far
  };
  std::size_t used;  // slots in use
  Slot slots[2 * kMaxKeys];
};

void start_occurrences(Occurrences* occurrences);

// Counts one more occurrence of the text; returns which it is, from 1, or
// 0 when the table is full.
std::uint32_t count_occurrence(Occurrences* occurrences, const unsigned char* bytes,
                               std::size_t length);

// The context of occurrence n, n at least 2: "occurrence n".
void occurrence_context(std::uint32_t n, char* context, std::size_t size);

// The hash of an entry's key: its context, or none, and its msgid.
std::uint64_t key_hash(bool has_context, const unsigned char* context, std::size_t context_length,
                       const unsigned char* id, std::size_t id_length);

// Where each entry of a PO file is, by the hash of its key.
struct EntryIndex {
  struct Slot {
    std::uint64_t hash;    // the key's hash, never 0 in a slot in use
    std::uint64_t offset;  // file offset where the entry starts
    long line;             // the line before the entry starts, for reading it again
    long keyword_line;     // the line of its first keyword
    bool matched;          // a string of the original took it
  };
  std::size_t used;  // slots in use
  Slot slots[2 * kMaxKeys];
};

void start_index(EntryIndex* index);

// Adds an entry. Returns the slot, which holds another entry already when
// its offset differs (a duplicate key, or a hash that two keys share), or
// nullptr when the index is full.
EntryIndex::Slot* add_entry(EntryIndex* index, std::uint64_t hash, std::uint64_t offset, long line,
                            long keyword_line);

// The slot of the entry with hash, or nullptr.
EntryIndex::Slot* find_entry(EntryIndex* index, std::uint64_t hash);

}  // namespace po

#endif  // TEXTBALE_PO_MATCHING_H_
