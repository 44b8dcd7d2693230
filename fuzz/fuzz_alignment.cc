// libFuzzer target: the alignment of two originals on arbitrary sequences
// of few texts. The pairs it aligns are equal texts in order on both
// sides, and, for sequences short enough to hold against the textbook
// table, as many as a longest common subsequence has.

#include <cstdint>
#include <cstdlib>

#include "po/alignment.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

std::int32_t lcs_length(const std::int32_t* a, std::int32_t n, const std::int32_t* b,
                        std::int32_t m) {
  static std::int32_t row[string_table::kMaxStringCount + 1];
  for (std::int32_t j = 0; j <= m; ++j) row[j] = 0;
  for (std::int32_t i = 1; i <= n; ++i) {
    std::int32_t diagonal = 0;
    for (std::int32_t j = 1; j <= m; ++j) {
      const std::int32_t up = row[j];
      row[j] = a[i - 1] == b[j - 1] ? diagonal + 1 : (row[j] > row[j - 1] ? row[j] : row[j - 1]);
      diagonal = up;
    }
  }
  return row[m];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static po::Alignment alignment;
  static std::int32_t a[string_table::kMaxStringCount];
  static std::int32_t b[string_table::kMaxStringCount];
  if (size < 2) return 0;
  // The first byte: how many texts there are; the second: where the old
  // original ends and the new one begins.
  const std::int32_t texts = 1 + data[0] % 12;
  std::size_t split = 2 + (size - 2) * data[1] / 255;
  std::int32_t n = 0;
  std::int32_t m = 0;
  for (std::size_t k = 2; k < size; ++k) {
    const std::int32_t id = data[k] % texts;
    if (k < split && n < string_table::kMaxStringCount) a[n++] = id;
    if (k >= split && m < string_table::kMaxStringCount) b[m++] = id;
  }
  po::align(a, n, b, m, &alignment);
  std::int32_t pairs = 0;
  std::int32_t last = -1;
  for (std::int32_t i = 0; i < n; ++i) {
    const std::int32_t j = alignment.new_of_old[i];
    if (j < 0) continue;
    require(j > last && j < m && a[i] == b[j] && alignment.old_of_new[j] == i);
    last = j;
    ++pairs;
  }
  for (std::int32_t j = 0; j < m; ++j) {
    const std::int32_t i = alignment.old_of_new[j];
    require(i < 0 || (i < n && alignment.new_of_old[i] == j));
  }
  // Within the bound, the alignment is a longest one.
  if (n <= 600 && m <= 600) require(pairs == lcs_length(a, n, b, m));
  return 0;
}
