// A fixed-size index of texts by their hash: for the programs that find a
// text again among many in fixed memory (repeated strings, the keys of PO
// entries). The index keeps hashes and slots, never the texts: where two
// texts hash alike, the caller reads the slot's text back and compares the
// bytes, so a hash alone never makes two texts one. The caller keeps what
// it knows of each text in arrays of its own, indexed by slot.

#ifndef TEXTBALE_FORMAT_TEXT_INDEX_H_
#define TEXTBALE_FORMAT_TEXT_INDEX_H_

#include <cstddef>
#include <cstdint>

#include "format/string_hash.h"

namespace format {

// Slots, a power of two; at most half of them are ever in use, so that a
// search ends soon at a free one.
inline constexpr std::size_t kTextIndexSlots = 65536;
inline constexpr std::size_t kMaxIndexedTexts = kTextIndexSlots / 2;

struct TextIndex {
  HashKey key;                            // the run's key its hashes are taken under
  std::size_t used;                       // slots in use
  std::uint64_t hashes[kTextIndexSlots];  // each slot's text's hash, 0 for a free slot
};

// Starts an index whose hashes are taken under key, the run's own.
void start_text_index(TextIndex* index, const HashKey& key);

// The hash of a text in index: the shared string hash under its key, never 0.
std::uint64_t text_hash(const TextIndex& index, const unsigned char* bytes, std::size_t length);

// The same for a hash the caller took under the index's key, in pieces.
std::uint64_t index_hash(std::uint64_t hash);

// Whether the text of slot is the text looked for, which the caller knows:
// it reads the slot's text back and compares the bytes.
using SameText = bool (*)(void* caller, std::size_t slot);

// The result of a search.
struct Found {
  std::size_t slot;  // the text's slot, or the free slot where it would go
  bool found;        // whether slot holds the text
  bool full;         // the text is not there, and there is no room for it
};

// Searches for a text whose hash is hash, asking same at each slot of that
// hash.
Found find_text(const TextIndex& index, std::uint64_t hash, SameText same, void* caller);

// Puts a text of hash in the free slot that find_text gave.
void take_slot(TextIndex* index, std::size_t slot, std::uint64_t hash);

}  // namespace format

#endif  // TEXTBALE_FORMAT_TEXT_INDEX_H_
