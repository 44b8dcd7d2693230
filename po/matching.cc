#include "po/matching.h"

#include <cstdio>
#include <cstring>

#include "format/string_hash.h"

namespace po {

namespace {

// Whether the first occurrence in slot is the text being counted: its
// bytes read back from the file, converted as the text was.
bool same_occurrence(void* caller, std::size_t slot) {
  Occurrences* occurrences = static_cast<Occurrences*>(caller);
  const std::size_t file_length = occurrences->lengths[slot];
  if (occurrences->code_page == nullptr && file_length != occurrences->text_length) return false;
  if (platform::read_at(occurrences->file, occurrences->offsets[slot], occurrences->read_back,
                        file_length) != static_cast<std::int64_t>(file_length)) {
    occurrences->failed = true;
    return false;
  }
  const unsigned char* back = occurrences->read_back;
  std::size_t back_length = file_length;
  if (occurrences->code_page != nullptr && file_length > 0) {
    if (!platform::code_page_to_utf8(occurrences->code_page, back, file_length,
                                     occurrences->converted, sizeof occurrences->converted,
                                     &back_length)) {
      occurrences->failed = true;
      return false;
    }
    back = occurrences->converted;
  }
  return back_length == occurrences->text_length &&
         std::memcmp(back, occurrences->text, back_length) == 0;
}

}  // namespace

void start_occurrences(Occurrences* occurrences, platform::File file, platform::CodePage* code_page,
                       const format::HashKey& key) {
  occurrences->file = file;
  occurrences->code_page = code_page;
  occurrences->failed = false;
  format::start_text_index(&occurrences->index, key);
}

std::uint32_t count_occurrence(Occurrences* occurrences, const unsigned char* text,
                               std::size_t length, std::uint64_t offset, std::size_t file_length,
                               std::size_t* slot) {
  occurrences->text = text;
  occurrences->text_length = length;
  const std::uint64_t hash = format::text_hash(occurrences->index, text, length);
  const format::Found found =
      format::find_text(occurrences->index, hash, same_occurrence, occurrences);
  if (occurrences->failed || found.full) return 0;
  if (slot != nullptr) *slot = found.slot;
  if (found.found) return ++occurrences->counts[found.slot];
  format::take_slot(&occurrences->index, found.slot, hash);
  occurrences->counts[found.slot] = 1;
  occurrences->offsets[found.slot] = offset;
  occurrences->lengths[found.slot] = static_cast<std::uint16_t>(file_length);
  return 1;
}

void add_to_group(TextGroups* groups, std::int32_t i, std::size_t slot, std::uint32_t occurrence) {
  groups->next[i] = -1;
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
  if (!has_context) return format::text_hash(index.index, id, id_length);
  format::StringHash hash;
  format::start_hash(&hash, index.index.key);
  const unsigned char separator = 0x04;
  format::add_to_hash(&hash, context, context_length);
  format::add_to_hash(&hash, &separator, 1);
  format::add_to_hash(&hash, id, id_length);
  return format::index_hash(format::finish_hash(&hash));
}

void start_index(EntryIndex* index, const format::HashKey& key) {
  format::start_text_index(&index->index, key);
  index->count = 0;
}

}  // namespace po
