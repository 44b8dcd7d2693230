#include "po/matching.h"

#include <cstdio>
#include <cstring>

namespace po {

namespace {

constexpr std::size_t kSlotMask = 2 * kMaxKeys - 1;

// Mixes bytes into hash eight at a time, the same whatever their address.
std::uint64_t mix(std::uint64_t hash, const unsigned char* bytes, std::size_t length) {
  constexpr std::uint64_t kPrime = 0x9E3779B97F4A7C15ull;
  std::size_t i = 0;
  // Long strings in four lanes, which the processor mixes side by side.
  if (length >= 64) {
    std::uint64_t lanes[4] = {hash, hash ^ 1, hash ^ 2, hash ^ 3};
    for (; i + 32 <= length; i += 32) {
      for (int k = 0; k < 4; ++k) {
        std::uint64_t word;
        std::memcpy(&word, bytes + i + 8 * k, 8);
        lanes[k] = (lanes[k] ^ word) * kPrime;
        lanes[k] ^= lanes[k] >> 29;
      }
    }
    hash = lanes[0];
    for (int k = 1; k < 4; ++k) hash = ((hash ^ lanes[k]) * kPrime) ^ (hash >> 31);
  }
  for (; i + 8 <= length; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes + i, 8);
    hash = (hash ^ word) * kPrime;
    hash ^= hash >> 29;
  }
  std::uint64_t tail = 0;
  for (std::size_t k = 0; i + k < length; ++k)
    tail |= static_cast<std::uint64_t>(bytes[i + k]) << (8 * k);
  hash = (hash ^ tail ^ (static_cast<std::uint64_t>(length) << 56)) * kPrime;
  return hash ^ (hash >> 31);
}

std::uint64_t nonzero(std::uint64_t hash) { return hash != 0 ? hash : 1; }

}  // namespace

void start_occurrences(Occurrences* occurrences) {
  occurrences->used = 0;
  std::memset(occurrences->slots, 0, sizeof occurrences->slots);
}

std::uint32_t count_occurrence(Occurrences* occurrences, const unsigned char* bytes,
                               std::size_t length) {
  const std::uint64_t hash = nonzero(mix(14695981039346656037ull, bytes, length));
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
  const unsigned char separator = 0x04;
  std::uint64_t hash = 14695981039346656037ull;
  if (has_context) {
    hash = mix(hash, context, context_length);
    hash = mix(hash, &separator, 1);
  }
  return nonzero(mix(hash, id, id_length));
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
