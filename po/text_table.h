// Texts of up to two source files by their hash, kept as where they lie,
// never as their bytes: a text looked for is compared with each text that
// hashes alike, read back from its file (and converted to UTF-8 where the
// sources' code page asks), so that no two texts are ever taken for one.
// Counting a text's occurrences and giving each text an id both stand on
// it.

#ifndef TEXTBALE_PO_TEXT_TABLE_H_
#define TEXTBALE_PO_TEXT_TABLE_H_

#include <cstddef>
#include <cstdint>

#include "platform/code_page.h"
#include "platform/file.h"
#include "source/source_reader.h"
#include "text/text_index.h"

namespace po {

struct TextTable {
  text::TextIndex index;
  platform::File files[2];                      // the sources, read again where texts hash alike
  platform::CodePage* code_page;                // their code page, when texts are compared in UTF-8
  bool failed;                                  // a text could not be read back
  std::uint8_t file_of[text::kTextIndexSlots];  // which source a slot's text lies in
  std::uint64_t offsets[text::kTextIndexSlots];  // where it lies there
  std::uint16_t lengths[text::kTextIndexSlots];  // its bytes there
  // The text looked for, while it is compared.
  const unsigned char* text;
  std::size_t text_length;
  // a text met before, read again: a string, or a string's key of its
  // context and text
  unsigned char read_back[2 * source::kMaxLineBytes];
  unsigned char converted[4 * source::kMaxLineBytes];
};

// Starts a table of the texts of first and second (kNoFile for none). With
// code_page, texts are compared as they read in UTF-8.
void start_text_table(TextTable* table, platform::File first, platform::File second,
                      platform::CodePage* code_page, const text::HashKey& key);

// What looking a text up found: its slot, and its hash for add_text.
struct TextLookup {
  text::Found found;  // found, or the free slot it takes; full when none is left
  std::uint64_t hash;
};

// Looks up the text of length bytes (in UTF-8 with a code page). Sets
// failed when a text that hashes alike cannot be read back.
TextLookup look_up_text(TextTable* table, const unsigned char* text, std::size_t length);

// look_up_text for a text whose hash under the table's key (text::text_hash
// of its index) the caller has taken already, for another index of the
// same key.
TextLookup look_up_hashed_text(TextTable* table, const unsigned char* text, std::size_t length,
                               std::uint64_t hash);

// Takes the free slot that lookup found for a new text, which lies at
// offset in source which (0 or 1), file_length bytes there.
void add_text(TextTable* table, const TextLookup& lookup, int which, std::uint64_t offset,
              std::size_t file_length);

}  // namespace po

#endif  // TEXTBALE_PO_TEXT_TABLE_H_
