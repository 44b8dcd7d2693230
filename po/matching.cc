/*
 * Counts how often each text of a source occurs, links the strings that share a text, and hashes
 * and samples the keys of a PO file's entries. Counting gives a text's slot and its occurrence
 * number, and add_to_group takes both. A text's first string must be added to its group before its
 * later ones, since they find the chain through the slot.
 */
#include "po/matching.h"

#include <cstdio>
#include <cstring>

#include "text/string_hash.h"

namespace po {

void start_occurrences(Occurrences* occurrences, platform::File file, platform::CodePage* code_page,
                       const text::HashKey& key) {
  start_text_table(&occurrences->texts, file, platform::kNoFile, code_page, key);
}

std::uint32_t count_occurrence(Occurrences* occurrences, const unsigned char* text,
                               std::size_t length, std::uint64_t offset, std::size_t file_length,
                               std::size_t* slot) {
  return count_hashed_occurrence(occurrences, text, length,
                                 text::text_hash(occurrences->texts.index, text, length), offset,
                                 file_length, slot);
}

std::uint32_t count_hashed_occurrence(Occurrences* occurrences, const unsigned char* text,
                                      std::size_t length, std::uint64_t hash, std::uint64_t offset,
                                      std::size_t file_length, std::size_t* slot) {
  const TextLookup lookup = look_up_hashed_text(&occurrences->texts, text, length, hash);
  // A return of 0 leaves *slot as the caller had it.
  if (occurrences->texts.failed || lookup.found.full) return 0;
  if (slot != nullptr) *slot = lookup.found.slot;
  if (lookup.found.found) return ++occurrences->counts[lookup.found.slot];
  add_text(&occurrences->texts, lookup, 0, offset, file_length);
  // Set rather than incremented: start_occurrences does not clear counts, so a slot's old number
  // means nothing until its text is added.
  occurrences->counts[lookup.found.slot] = 1;
  return 1;
}

void add_to_group(TextGroups* groups, std::int32_t i, std::size_t slot, std::uint32_t occurrence) {
  groups->next[i] = -1;
  // Strings 0, 2 and 5 of one text all get first 0, next runs 0 to 2 to 5 to -1, and last ends as
  // 5. Since last is read only from the second occurrence on, it needs no clearing; an occurrence
  // of 0 must not come here.
  if (occurrence == 1) {
    groups->first[i] = i;
  } else {
    const std::int32_t last = groups->last[slot];
    groups->first[i] = groups->first[last];
    groups->next[last] = i;
  }
  groups->last[slot] = i;
}

void occurrence_context(std::uint32_t n, char* context, std::size_t size) {
  std::snprintf(context, size, "occurrence %lu", static_cast<unsigned long>(n));
}

std::uint64_t key_hash(const EntryIndex& index, bool has_context, const unsigned char* context,
                       std::size_t context_length, const unsigned char* id, std::size_t id_length) {
  // 0x04 separates a context from its msgid in gettext's catalogs. A key
  // with no context may hash as one with a context does; the keys are
  // compared whole wherever their hashes agree.
  if (!has_context) return text::text_hash(index.index, id, id_length);
  text::StringHash hash;
  text::start_hash(&hash, index.index.key);
  const unsigned char separator = 0x04;
  text::add_to_hash(&hash, context, context_length);
  text::add_to_hash(&hash, &separator, 1);
  text::add_to_hash(&hash, id, id_length);
  return text::index_hash(text::finish_hash(&hash));
}

std::uint64_t key_sample(const unsigned char* id, std::size_t length) {
  std::uint64_t sample = 0;
  // First and last bytes are taken in turn, at most eight, which just fill the 64 bits. For
  // "abcdef" the order is a c b d c e d f; a shorter id such as "abc" gives each byte twice, and
  // an empty one gives 0. Equal samples do not prove equal ids, as middle bytes are left out.
  const std::size_t ends = length < 4 ? length : 4;
  for (std::size_t i = 0; i < ends; ++i) {
    sample = sample << 8 | id[i];
    sample = sample << 8 | id[length - ends + i];
  }
  return sample;
}

void start_index(EntryIndex* index, const text::HashKey& key) {
  text::start_text_index(&index->index, key);
  // The arrays kept per entry are not cleared here; what lies at or past count is not to be read.
  index->count = 0;
}

}  // namespace po
