// Building the index of an original's strings by text: the keys laid in
// their slots in the original's order, and their contexts stored once for
// each run of strings that share one.

#include "source/text_index_writer.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "string_table/layout_record.h"

namespace source {

namespace {

using string_table::store_u32;

// How many of the contexts last stored a new one is compared with: those
// of a group of strings that alternate between a few contexts.
constexpr int kRecentContexts = 16;

struct Plan {
  std::uint32_t key_count;      // strings that are keys
  std::uint32_t slot_count;     // slots they take
  std::uint32_t context_count;  // keys with a context
  std::size_t contexts_at;      // offset of the context entries
  std::size_t bytes_at;         // offset of the contexts' bytes
};

// Where the contexts stored so far lie, the last few of them to be shared.
struct StoredContexts {
  std::uint32_t size;                      // bytes stored
  std::uint32_t offsets[kRecentContexts];  // the recent ones, as a ring
  std::uint32_t lengths[kRecentContexts];
  int recent;  // how many the ring holds
  int next;    // where the next goes
};

bool fail(TextIndexFault* fault, std::int32_t string, const char* what) {
  std::snprintf(fault->what, sizeof fault->what, "%s", what);
  fault->string = string;
  return false;
}

bool is_key(const Names& names, std::int32_t i) {
  return names.kinds[i] == NameKind::kString || names.kinds[i] == NameKind::kPlural;
}

bool has_context(const Names& names, std::int32_t i) {
  return names.contexts && names.has_context[i];
}

// Whether original's strings are the ones the names give, behind which
// it may end in the record of their layout.
bool strings_are_named(const string_table::Table& original, const Names& names) {
  if (names.too_many) return false;
  if (original.string_count == names.count) return true;
  string_table::TableLayout layout{};
  return original.string_count == names.count + 1 &&
         string_table::find_layout_record(original, &layout) && layout.count == names.count;
}

Plan plan_of(const Names& names) {
  Plan plan{0, 0, 0, 0, 0};
  for (std::int32_t i = 0; i < names.count; ++i) {
    if (!is_key(names, i)) continue;
    ++plan.key_count;
    if (has_context(names, i)) ++plan.context_count;
  }
  plan.slot_count = string_table::text_index_slots(plan.key_count);
  plan.contexts_at =
      string_table::kTextIndexHeaderSize + string_table::kTextSlotSize * plan.slot_count;
  plan.bytes_at = plan.contexts_at + string_table::kContextEntrySize * plan.context_count;
  return plan;
}

// Reads the context of string i to the end of the contexts' bytes, or
// finds it among the recent ones, and gives where it lies.
bool store_context(const LoadedNames& loaded, std::int32_t i, unsigned char* bytes,
                   std::size_t room, StoredContexts* stored, std::uint32_t* offset,
                   std::uint32_t* length, TextIndexFault* fault) {
  const std::size_t escaped = loaded.names.context_lengths[i];
  if (room - stored->size < escaped) {
    return fail(fault, i, "the gettext contexts take more bytes than a text index holds");
  }
  char* at = reinterpret_cast<char*>(bytes + stored->size);
  std::size_t read = 0;
  if (!read_loaded_context(loaded, i, at, escaped, &read)) {
    return fail(fault, i, "the names file cannot be read again for a gettext context");
  }
  for (int k = 0; k < stored->recent; ++k) {
    if (stored->lengths[k] == read &&
        (read == 0 || std::memcmp(bytes + stored->offsets[k], at, read) == 0)) {
      *offset = stored->offsets[k];
      *length = stored->lengths[k];
      return true;
    }
  }
  *offset = stored->size;
  *length = static_cast<std::uint32_t>(read);
  stored->offsets[stored->next] = *offset;
  stored->lengths[stored->next] = *length;
  stored->next = (stored->next + 1) % kRecentContexts;
  if (stored->recent < kRecentContexts) ++stored->recent;
  stored->size += *length;
  return true;
}

void place_key(unsigned char* slots, std::uint32_t slot_count, std::uint32_t hash,
               std::uint32_t value) {
  std::uint32_t at = hash & (slot_count - 1);
  while (string_table::load_u32(slots + string_table::kTextSlotSize * at +
                                string_table::kTextSlotValueOffset) !=
         string_table::kEmptyTextSlot) {
    at = (at + 1) & (slot_count - 1);
  }
  unsigned char* slot = slots + string_table::kTextSlotSize * at;
  store_u32(slot, hash);
  store_u32(slot + string_table::kTextSlotValueOffset, value);
}

}  // namespace

bool write_text_index(const string_table::Table& original, const LoadedNames& loaded,
                      unsigned char* buffer, std::size_t size, std::size_t* written,
                      TextIndexFault* fault) {
  const Names& names = loaded.names;
  if (!strings_are_named(original, names)) {
    return fail(fault, -1, "the original does not hold the strings that its names give");
  }
  const Plan plan = plan_of(names);
  if (size < plan.bytes_at) {
    return fail(fault, -1, "the text index does not fit in the room given");
  }
  unsigned char* slots = buffer + string_table::kTextIndexHeaderSize;
  for (std::uint32_t s = 0; s < plan.slot_count; ++s) {
    unsigned char* slot = slots + string_table::kTextSlotSize * s;
    store_u32(slot, 0);
    store_u32(slot + string_table::kTextSlotValueOffset, string_table::kEmptyTextSlot);
  }
  unsigned char* entries = buffer + plan.contexts_at;
  unsigned char* bytes = buffer + plan.bytes_at;
  const std::size_t left = size - plan.bytes_at;
  const std::size_t room =
      left < string_table::kMaxTextIndexContextSize ? left : string_table::kMaxTextIndexContextSize;
  StoredContexts stored{};
  std::uint32_t context_number = 0;
  for (std::int32_t i = 0; i < names.count; ++i) {
    if (!is_key(names, i)) continue;
    std::string_view text;
    if (!string_table::find_checked_string(original, i, &text)) {
      return fail(fault, i, "the original's string cannot be read");
    }
    std::uint32_t value = static_cast<std::uint32_t>(i);
    if (names.kinds[i] == NameKind::kPlural) value |= string_table::kTextSlotPlural;
    std::uint32_t hash = 0;
    if (has_context(names, i)) {
      std::uint32_t offset = 0;
      std::uint32_t length = 0;
      if (!store_context(loaded, i, bytes, room, &stored, &offset, &length, fault)) return false;
      unsigned char* entry = entries + string_table::kContextEntrySize * context_number;
      store_u32(entry, offset);
      store_u32(entry + 4, length);
      ++context_number;
      value |= context_number << string_table::kTextSlotContextShift;
      hash = string_table::text_key_hash(reinterpret_cast<const char*>(bytes + offset), length,
                                         text.data(), text.size());
    } else {
      hash = string_table::text_key_hash(nullptr, 0, text.data(), text.size());
    }
    place_key(slots, plan.slot_count, hash, value);
  }
  std::memcpy(buffer + string_table::kTextIndexMagicOffset, string_table::kTextIndexMagic,
              sizeof string_table::kTextIndexMagic);
  store_u32(buffer + string_table::kTextIndexFormOffset, string_table::kTextIndexForm);
  store_u32(buffer + string_table::kTextIndexStringCountOffset,
            static_cast<std::uint32_t>(original.string_count));
  store_u32(buffer + string_table::kTextIndexKeyCountOffset, plan.key_count);
  store_u32(buffer + string_table::kTextIndexSlotCountOffset, plan.slot_count);
  store_u32(buffer + string_table::kTextIndexContextCountOffset, plan.context_count);
  store_u32(buffer + string_table::kTextIndexContextSizeOffset, stored.size);
  *written = plan.bytes_at + stored.size;
  return true;
}

}  // namespace source
