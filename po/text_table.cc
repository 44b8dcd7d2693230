/*
 * Remembers texts by file, offset and length, and matches them by hash, then by bytes. A lookup
 * puts the wanted text in the table and hands the table to the index, which calls same_text to
 * compare a slot. When nothing matches, add_text fills the free slot that lookup returned. Lookups
 * share the table's buffers, so they must not overlap.
 */
#include "po/text_table.h"

#include <cstring>

namespace po {

namespace {

// Whether the text in slot is the one looked for: its bytes read back from
// its file, converted as the text was.
bool same_text(void* caller, std::size_t slot) {
  TextTable* table = static_cast<TextTable*>(caller);
  const std::size_t file_length = table->lengths[slot];
  // With a code page lengths may differ for equal texts: a one-byte é in Windows-1252 takes two
  // bytes in UTF-8.
  if (table->code_page == nullptr && file_length != table->text_length) return false;
  if (file_length > sizeof table->read_back) {
    table->failed = true;
    return false;
  }
  if (platform::read_at(table->files[table->file_of[slot]], table->offsets[slot], table->read_back,
                        file_length) != static_cast<std::int64_t>(file_length)) {
    // Failure also answers false, like a different text, so callers must check failed, which stays
    // set until start_text_table.
    table->failed = true;
    return false;
  }
  const unsigned char* back = table->read_back;
  std::size_t back_length = file_length;
  if (table->code_page != nullptr && file_length > 0) {
    if (!platform::code_page_to_utf8(table->code_page, back, file_length, table->converted,
                                     sizeof table->converted, &back_length)) {
      table->failed = true;
      return false;
    }
    back = table->converted;
  }
  return back_length == table->text_length && std::memcmp(back, table->text, back_length) == 0;
}

}  // namespace

void start_text_table(TextTable* table, platform::File first, platform::File second,
                      platform::CodePage* code_page, const text::HashKey& key) {
  text::start_text_index(&table->index, key);
  table->files[0] = first;
  table->files[1] = second;
  table->code_page = code_page;
  table->failed = false;
}

TextLookup look_up_text(TextTable* table, const unsigned char* text, std::size_t length) {
  return look_up_hashed_text(table, text, length, text::text_hash(table->index, text, length));
}

TextLookup look_up_hashed_text(TextTable* table, const unsigned char* text, std::size_t length,
                               std::uint64_t hash) {
  table->text = text;
  table->text_length = length;
  return TextLookup{text::find_text(table->index, hash, same_text, table), hash};
}

void add_text(TextTable* table, const TextLookup& lookup, int which, std::uint64_t offset,
              std::size_t file_length) {
  const std::size_t slot = lookup.found.slot;
  text::take_slot(&table->index, slot, lookup.hash);
  table->file_of[slot] = static_cast<std::uint8_t>(which);
  table->offsets[slot] = offset;
  // This is the length in the file, before conversion, and must fit 16 bits: 65536 would be stored
  // as 0.
  table->lengths[slot] = static_cast<std::uint16_t>(file_length);
}

}  // namespace po
