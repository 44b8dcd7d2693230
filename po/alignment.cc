#include "po/alignment.h"

namespace po {

namespace {

// A part of the two sequences: old [a0, a1) and new [b0, b1).
struct Part {
  std::int32_t a0;
  std::int32_t a1;
  std::int32_t b0;
  std::int32_t b1;
};

struct Sequences {
  const std::int32_t* a;  // the old original's ids
  const std::int32_t* b;  // the new original's
  Alignment* alignment;
};

void match(const Sequences& s, std::int32_t i, std::int32_t j) {
  s.alignment->new_of_old[i] = j;
  s.alignment->old_of_new[j] = i;
}

// Where the middle snake of a part crosses: the point (x, y) from its
// start through which a shortest edit path runs. False when none is found
// within the bound.
bool middle_point(const Sequences& s, const Part& part, std::int32_t* split_x,
                  std::int32_t* split_y) {
  const std::int32_t* a = s.a + part.a0;
  const std::int32_t* b = s.b + part.b0;
  const std::int32_t n = part.a1 - part.a0;
  const std::int32_t m = part.b1 - part.b0;
  std::int32_t max_d = (n + m + 1) / 2;
  if (max_d > kMaxAlignedDifferences) max_d = kMaxAlignedDifferences;
  const std::int32_t offset = max_d;
  std::int32_t* v1 = s.alignment->forward;
  std::int32_t* v2 = s.alignment->backward;
  for (std::int32_t i = 0; i <= 2 * max_d + 1; ++i) v1[i] = v2[i] = -1;
  v1[offset + 1] = 0;
  v2[offset + 1] = 0;
  const std::int32_t delta = n - m;
  // With an odd delta the forward paths meet the backward ones.
  const bool front = (delta % 2) != 0;
  std::int32_t k1_start = 0, k1_end = 0, k2_start = 0, k2_end = 0;
  for (std::int32_t d = 0; d < max_d; ++d) {
    for (std::int32_t k1 = -d + k1_start; k1 <= d - k1_end; k1 += 2) {
      const std::int32_t k1_offset = offset + k1;
      std::int32_t x1 = k1 == -d || (k1 != d && v1[k1_offset - 1] < v1[k1_offset + 1])
                            ? v1[k1_offset + 1]
                            : v1[k1_offset - 1] + 1;
      std::int32_t y1 = x1 - k1;
      while (x1 < n && y1 < m && a[x1] == b[y1]) ++x1, ++y1;
      v1[k1_offset] = x1;
      if (x1 > n) {
        k1_end += 2;
      } else if (y1 > m) {
        k1_start += 2;
      } else if (front) {
        const std::int32_t k2_offset = offset + delta - k1;
        if (k2_offset >= 0 && k2_offset < 2 * max_d && v2[k2_offset] != -1 &&
            x1 >= n - v2[k2_offset]) {
          *split_x = x1;
          *split_y = y1;
          return true;
        }
      }
    }
    for (std::int32_t k2 = -d + k2_start; k2 <= d - k2_end; k2 += 2) {
      const std::int32_t k2_offset = offset + k2;
      std::int32_t x2 = k2 == -d || (k2 != d && v2[k2_offset - 1] < v2[k2_offset + 1])
                            ? v2[k2_offset + 1]
                            : v2[k2_offset - 1] + 1;
      std::int32_t y2 = x2 - k2;
      while (x2 < n && y2 < m && a[n - x2 - 1] == b[m - y2 - 1]) ++x2, ++y2;
      v2[k2_offset] = x2;
      if (x2 > n) {
        k2_end += 2;
      } else if (y2 > m) {
        k2_start += 2;
      } else if (!front) {
        const std::int32_t k1_offset = offset + delta - k2;
        if (k1_offset >= 0 && k1_offset < 2 * max_d && v1[k1_offset] != -1) {
          const std::int32_t x1 = v1[k1_offset];
          const std::int32_t y1 = offset + x1 - k1_offset;
          if (x1 >= n - x2) {
            *split_x = x1;
            *split_y = y1;
            return true;
          }
        }
      }
    }
  }
  return false;
}

// Aligns a part: its common start and end, then the halves on either side
// of its middle point. The depth grows with the logarithm of the
// differences, which the bound keeps small.
void align_part(const Sequences& s, Part part) {
  while (part.a0 < part.a1 && part.b0 < part.b1 && s.a[part.a0] == s.b[part.b0]) {
    match(s, part.a0++, part.b0++);
  }
  while (part.a0 < part.a1 && part.b0 < part.b1 && s.a[part.a1 - 1] == s.b[part.b1 - 1]) {
    match(s, --part.a1, --part.b1);
  }
  if (part.a0 == part.a1 || part.b0 == part.b1) return;
  std::int32_t x = 0;
  std::int32_t y = 0;
  if (!middle_point(s, part, &x, &y)) return;
  // A point at either end would split off nothing.
  if ((x == 0 && y == 0) || (x == part.a1 - part.a0 && y == part.b1 - part.b0)) return;
  align_part(s, Part{part.a0, part.a0 + x, part.b0, part.b0 + y});
  align_part(s, Part{part.a0 + x, part.a1, part.b0 + y, part.b1});
}

}  // namespace

void align(const std::int32_t* old_ids, std::int32_t old_count, const std::int32_t* new_ids,
           std::int32_t new_count, Alignment* alignment) {
  for (std::int32_t i = 0; i < old_count; ++i) alignment->new_of_old[i] = -1;
  for (std::int32_t j = 0; j < new_count; ++j) alignment->old_of_new[j] = -1;
  align_part(Sequences{old_ids, new_ids, alignment}, Part{0, old_count, 0, new_count});
}

}  // namespace po
