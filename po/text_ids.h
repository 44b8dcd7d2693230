// Ids for the texts of two sources, one for each distinct text: texts whose
// hashes agree are read back from their files and compared, so that two
// strings have one id exactly when their bytes are the same.

#ifndef TEXTBALE_PO_TEXT_IDS_H_
#define TEXTBALE_PO_TEXT_IDS_H_

#include <cstddef>
#include <cstdint>

#include "format/text_index.h"
#include "platform/file.h"
#include "source/source_reader.h"

namespace po {

// The most ids: every string of two sources.
inline constexpr std::int32_t kMaxTextIds = 2 * string_table::kMaxStringCount;
static_assert(kMaxTextIds <= static_cast<std::int32_t>(format::kMaxIndexedTexts));

struct TextIds {
  format::TextIndex index;
  platform::File files[2];                         // the sources, read again
  std::uint8_t file_of[format::kTextIndexSlots];   // which source a slot's text was met in
  std::uint64_t offsets[format::kTextIndexSlots];  // where it lies there
  std::uint16_t lengths[format::kTextIndexSlots];  // its bytes
  std::int32_t ids[format::kTextIndexSlots];       // its id
  std::int32_t count;                              // ids given
  const unsigned char* text;                       // the text looked for
  std::size_t length;                              // its bytes
  bool failed;                                     // a text could not be read back
  unsigned char read_back[source::kMaxLineBytes];  // a text met before, read again
};

void start_text_ids(TextIds* ids, platform::File first, platform::File second,
                    const format::HashKey& key);

// The id of the text of length bytes, which lies at offset in source
// which (0 or 1). Returns -1 when a text cannot be read back, which sets
// failed.
std::int32_t text_id(TextIds* ids, int which, const unsigned char* text, std::size_t length,
                     std::uint64_t offset);

}  // namespace po

#endif  // TEXTBALE_PO_TEXT_IDS_H_
