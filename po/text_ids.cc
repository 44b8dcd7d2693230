#include "po/text_ids.h"

#include <cstring>

namespace po {

namespace {

bool same_text(void* caller, std::size_t slot) {
  TextIds* ids = static_cast<TextIds*>(caller);
  const std::size_t length = ids->lengths[slot];
  if (length != ids->length) return false;
  if (platform::read_at(ids->files[ids->file_of[slot]], ids->offsets[slot], ids->read_back,
                        length) != static_cast<std::int64_t>(length)) {
    ids->failed = true;
    return false;
  }
  return std::memcmp(ids->read_back, ids->text, length) == 0;
}

}  // namespace

void start_text_ids(TextIds* ids, platform::File first, platform::File second,
                    const format::HashKey& key) {
  format::start_text_index(&ids->index, key);
  ids->files[0] = first;
  ids->files[1] = second;
  ids->count = 0;
  ids->failed = false;
}

std::int32_t text_id(TextIds* ids, int which, const unsigned char* text, std::size_t length,
                     std::uint64_t offset) {
  ids->text = text;
  ids->length = length;
  const std::uint64_t hash = format::text_hash(ids->index, text, length);
  const format::Found found = format::find_text(ids->index, hash, same_text, ids);
  if (ids->failed) return -1;
  if (found.found) return ids->ids[found.slot];
  // Two sources hold at most kMaxTextIds texts, which the index holds.
  format::take_slot(&ids->index, found.slot, hash);
  ids->file_of[found.slot] = static_cast<std::uint8_t>(which);
  ids->offsets[found.slot] = offset;
  ids->lengths[found.slot] = static_cast<std::uint16_t>(length);
  ids->ids[found.slot] = ids->count;
  return ids->count++;
}

}  // namespace po
