// A fixed-size index of texts by their hash: for the programs that find a
// text again among many in fixed memory (repeated strings, the keys of PO
// entries). The index keeps hashes and slots, never the texts: where two
// texts hash alike, the caller reads the slot's text back and compares the
// bytes, so a hash alone never makes two texts one. The caller keeps what
// it knows of each text in arrays of its own, indexed by slot. The hashes
// are keyed by the run, so their order is no one's to aim at.

#ifndef TEXTBALE_TEXT_TEXT_INDEX_H_
#define TEXTBALE_TEXT_TEXT_INDEX_H_

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "text/string_hash.h"

namespace text {

// Slots of the usual index, for the texts of tables: a power of two; at
// most half of them are ever in use, so that a search ends soon at a free
// one.
inline constexpr std::size_t kTextIndexSlots = 65536;
inline constexpr std::size_t kMaxIndexedTexts = kTextIndexSlots / 2;

// An index of Slots slots, a power of two, of which half may be used.
template <std::size_t Slots>
struct TextIndexOf {
  static_assert(Slots >= 2 && (Slots & (Slots - 1)) == 0, "slots are a power of two");
  static constexpr std::size_t kSlots = Slots;         // slots
  static constexpr std::size_t kMaxTexts = Slots / 2;  // texts it takes at most
  HashKey key;                                         // the run's key its hashes are taken under
  std::size_t used;                                    // slots in use
  std::uint64_t hashes[Slots];                         // each slot's text's hash, 0 for a free slot
};

using TextIndex = TextIndexOf<kTextIndexSlots>;

// Starts an index whose hashes are taken under key, the run's own.
template <std::size_t Slots>
void start_text_index(TextIndexOf<Slots>* index, const HashKey& key) {
  index->key = key;
  index->used = 0;
  std::memset(index->hashes, 0, sizeof index->hashes);
}

// A hash as an index keeps it: never 0, which marks a free slot.
inline std::uint64_t index_hash(std::uint64_t hash) { return hash != 0 ? hash : 1; }

// The hash of length bytes under key, as an index keeps it.
std::uint64_t keyed_text_hash(const HashKey& key, const unsigned char* bytes, std::size_t length);

// The hash of a text in index: the shared string hash under its key.
template <std::size_t Slots>
std::uint64_t text_hash(const TextIndexOf<Slots>& index, const unsigned char* bytes,
                        std::size_t length) {
  return keyed_text_hash(index.key, bytes, length);
}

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
template <std::size_t Slots>
Found find_text(const TextIndexOf<Slots>& index, std::uint64_t hash, SameText same, void* caller) {
  constexpr std::size_t kMask = Slots - 1;
  std::size_t slot = static_cast<std::size_t>(hash) & kMask;
  while (index.hashes[slot] != 0) {
    if (index.hashes[slot] == hash && same(caller, slot)) return Found{slot, true, false};
    slot = (slot + 1) & kMask;
  }
  return Found{slot, false, index.used == index.kMaxTexts};
}

// Puts a text of hash in the free slot that find_text gave.
template <std::size_t Slots>
void take_slot(TextIndexOf<Slots>* index, std::size_t slot, std::uint64_t hash) {
  index->hashes[slot] = hash;
  ++index->used;
}

}  // namespace text

#endif  // TEXTBALE_TEXT_TEXT_INDEX_H_
