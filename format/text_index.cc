/*
 * Finds hashes by linear probing from the slot their low bits name. A zero marks a free slot and
 * ends a search, so start_text_index must clear the array first, and index_hash turns a hash of 0
 * into 1.
 */
#include "format/text_index.h"

#include <cstring>

#include "format/string_hash.h"

namespace format {

namespace {

constexpr std::size_t kSlotMask = kTextIndexSlots - 1;
static_assert((kTextIndexSlots & kSlotMask) == 0);

}  // namespace

void start_text_index(TextIndex* index, const HashKey& key) {
  index->key = key;
  index->used = 0;
  std::memset(index->hashes, 0, sizeof index->hashes);
}

std::uint64_t text_hash(const TextIndex& index, const unsigned char* bytes, std::size_t length) {
  StringHash hash;
  start_hash(&hash, index.key);
  add_to_hash(&hash, bytes, length);
  return index_hash(finish_hash(&hash));
}

std::uint64_t index_hash(std::uint64_t hash) { return hash != 0 ? hash : 1; }

Found find_text(const TextIndex& index, std::uint64_t hash, SameText same, void* caller) {
  std::size_t slot = static_cast<std::size_t>(hash) & kSlotMask;
  while (index.hashes[slot] != 0) {
    if (index.hashes[slot] == hash && same(caller, slot)) return Found{slot, true, false};
    slot = (slot + 1) & kSlotMask;
  }
  return Found{slot, false, index.used == kMaxIndexedTexts};
}

// The slot must come from find_text for this same hash, with no other taken since; full is not
// checked here, so the caller has to.
void take_slot(TextIndex* index, std::size_t slot, std::uint64_t hash) {
  index->hashes[slot] = hash;
  ++index->used;
}

}  // namespace format
