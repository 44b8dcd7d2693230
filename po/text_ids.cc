/*
 * Numbers distinct texts from 0 in the order they are first met, keeping each id under the slot
 * its text has in the table.
 */
#include "po/text_ids.h"

namespace po {

void start_text_ids(TextIds* ids, platform::File first, platform::File second,
                    const text::HashKey& key) {
  start_text_table(&ids->texts, first, second, nullptr, key);
  ids->count = 0;
}

std::int32_t text_id(TextIds* ids, int which, const unsigned char* text, std::size_t length,
                     std::uint64_t offset) {
  const TextLookup lookup = look_up_text(&ids->texts, text, length);
  // A failed read-back can look like a new text, so this test comes before any id is given.
  if (ids->texts.failed) return -1;
  if (lookup.found.found) return ids->ids[lookup.found.slot];
  // Two sources hold at most kMaxTextIds texts, which the index holds.
  add_text(&ids->texts, lookup, which, offset, length);
  ids->ids[lookup.found.slot] = ids->count;
  return ids->count++;
}

}  // namespace po
