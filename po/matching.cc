#include "po/matching.h"

#include <cstdio>
#include <cstring>

#include "format/string_hash.h"

namespace po {

namespace {

constexpr std::size_t kSlotMask = 2 * kMaxKeys - 1;

// The hash of what hash has taken, never 0, which marks a free slot.
std::uint64_t finished(format::StringHash* hash) {
  const std::uint64_t value = format::finish_hash(hash);
  return value != 0 ? value : 1;
}

// The hash of a text, never 0.
std::uint64_t hash_of(const unsigned char* bytes, std::size_t length) {
  format::StringHash hash;
  format::start_hash(&hash);
  format::add_to_hash(&hash, bytes, length);
  return finished(&hash);
}

}  // namespace

void start_occurrences(Occurrences* occurrences) {
  occurrences->used = 0;
  std::memset(occurrences->slots, 0, sizeof occurrences->slots);
}

std::uint32_t count_occurrence(Occurrences* occurrences, const unsigned char* bytes,
                               std::size_t length) {
  const std::uint64_t hash = hash_of(bytes, length);
  std::size_t slot = static_cast<std::size_t>(hash) & kSlotMask;
  while (occurrences->slots[slot].hash != 0 && occurrences->slots[slot].hash != hash) {
    slot = (slot + 1) & kSlotMask;
  }
  Occurrences::Slot& found = occurrences->slots[slot];
  if (found.hash == 0) {
    if (occurrences->used == kMaxKeys) return 0;
    ++occurrences->used;
    found.hash = hash;
  }
  return ++found.count;
}

void occurrence_context(std::uint32_t n, char* context, std::size_t size) {
  std::snprintf(context, size, "occurrence %lu", static_cast<unsigned long>(n));
}

std::uint64_t key_hash(bool has_context, const unsigned char* context, std::size_t context_length,
                       const unsigned char* id, std::size_t id_length) {
  // 0x04 separates a context from its msgid in gettext's catalogs, and is
  // in neither.
  if (!has_context) return hash_of(id, id_length);
  format::StringHash hash;
  format::start_hash(&hash);
  const unsigned char separator = 0x04;
  format::add_to_hash(&hash, context, context_length);
  format::add_to_hash(&hash, &separator, 1);
  format::add_to_hash(&hash, id, id_length);
  return finished(&hash);
}

void start_index(EntryIndex* index) {
  index->used = 0;
  std::memset(index->slots, 0, sizeof index->slots);
}

EntryIndex::Slot* add_entry(EntryIndex* index, std::uint64_t hash, std::uint64_t offset, long line,
                            long keyword_line) {
  std::size_t slot = static_cast<std::size_t>(hash) & kSlotMask;
  while (index->slots[slot].hash != 0 && index->slots[slot].hash != hash) {
    slot = (slot + 1) & kSlotMask;
  }
  EntryIndex::Slot& found = index->slots[slot];
  if (found.hash == 0) {
    if (index->used == kMaxKeys) return nullptr;
    ++index->used;
    found = EntryIndex::Slot{hash, offset, line, keyword_line, false};
  }
  return &found;
}

EntryIndex::Slot* find_entry(EntryIndex* index, std::uint64_t hash) {
  std::size_t slot = static_cast<std::size_t>(hash) & kSlotMask;
  while (index->slots[slot].hash != 0) {
    if (index->slots[slot].hash == hash) return &index->slots[slot];
    slot = (slot + 1) & kSlotMask;
  }
  return nullptr;
}

}  // namespace po
