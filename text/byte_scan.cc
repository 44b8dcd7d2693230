#include "text/byte_scan.h"

#include <cstring>

namespace text {

bool all_ascii(const unsigned char* bytes, std::size_t length) {
  // Long stretches sixty-four bytes at a time.
  std::size_t i = 0;
  for (; length - i >= 4 * kScanWidth; i += 4 * kScanWidth) {
    const unsigned char* at = bytes + i;
    if ((high_mask(at) | high_mask(at + kScanWidth) | high_mask(at + 2 * kScanWidth) |
         high_mask(at + 3 * kScanWidth)) != 0) {
      return false;
    }
  }
  return ascii_prefix_length(bytes + i, length - i) == length - i;
}

std::size_t ascii_prefix_length(const unsigned char* bytes, std::size_t length) {
  std::size_t i = 0;
  for (; length - i >= kScanWidth; i += kScanWidth) {
    if (high_mask(bytes + i) != 0) break;
  }
  // Eight at a time in a word, then one by one.
  for (; length - i >= 8; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes + i, 8);
    if ((word & 0x8080808080808080ull) != 0) break;
  }
  while (i < length && bytes[i] < 0x80) ++i;
  return i;
}

}  // namespace text
