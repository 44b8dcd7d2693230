// Ids for the texts of two sources, one for each distinct text: texts whose
// hashes agree are read back from their files and compared, so that two
// strings have one id exactly when their bytes are the same.

#ifndef TEXTBALE_PO_TEXT_IDS_H_
#define TEXTBALE_PO_TEXT_IDS_H_

#include <cstddef>
#include <cstdint>

#include "platform/file.h"
#include "po/text_table.h"
#include "text/text_index.h"

namespace po {

// The most ids: every string of two sources.
inline constexpr std::int32_t kMaxTextIds = 2 * string_table::kMaxStringCount;
static_assert(kMaxTextIds <= static_cast<std::int32_t>(text::kMaxIndexedTexts));

struct TextIds {
  TextTable texts;
  std::int32_t ids[text::kTextIndexSlots];  // each slot's text's id
  std::int32_t count;                       // ids given
};

void start_text_ids(TextIds* ids, platform::File first, platform::File second,
                    const text::HashKey& key);

// The id of the text of length bytes, which lies at offset in source
// which (0 or 1). Returns -1 when a text cannot be read back, which sets
// failed.
std::int32_t text_id(TextIds* ids, int which, const unsigned char* text, std::size_t length,
                     std::uint64_t offset);

}  // namespace po

#endif  // TEXTBALE_PO_TEXT_IDS_H_
