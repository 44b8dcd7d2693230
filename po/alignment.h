// The alignment of two originals' strings: a longest common subsequence of
// their texts, found by Myers' difference in linear space, so that a copy
// of a text inserted or deleted never moves another copy's translation.
// The texts are compared as ids, one for each distinct text, which the
// caller gives after comparing bytes. Past a bound on the differences a
// part of the two is left unaligned, to be matched by text alone.

#ifndef TEXTBALE_PO_ALIGNMENT_H_
#define TEXTBALE_PO_ALIGNMENT_H_

#include <cstdint>

#include "textbale/string_table.h"

namespace po {

// The most differences (strings inserted or deleted) that one part of the
// alignment looks through before it leaves that part unaligned.
inline constexpr std::int32_t kMaxAlignedDifferences = 2048;

struct Alignment {
  std::int32_t new_of_old[string_table::kMaxStringCount];  // the new string aligned, or -1
  std::int32_t old_of_new[string_table::kMaxStringCount];  // the old string aligned, or -1
  std::int32_t forward[2 * kMaxAlignedDifferences + 2];    // the furthest paths from the start
  std::int32_t backward[2 * kMaxAlignedDifferences + 2];   // the furthest paths from the end
};

// Aligns old_ids[0..old_count) with new_ids[0..new_count).
void align(const std::int32_t* old_ids, std::int32_t old_count, const std::int32_t* new_ids,
           std::int32_t new_count, Alignment* alignment);

}  // namespace po

#endif  // TEXTBALE_PO_ALIGNMENT_H_
