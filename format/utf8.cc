/*
 * Gives the offset of the first malformed UTF-8 sequence, or length when there is none, by letting
 * each lead byte set how many bytes must follow and the range of the first of them.
 */
#include "format/utf8.h"

#include <cstdint>
#include <cstring>

namespace format {

std::size_t first_invalid_utf8(const unsigned char* bytes, std::size_t length) {
  std::size_t i = 0;
  while (i < length) {
    // ASCII, eight bytes at a time.
    while (i + 8 <= length) {
      std::uint64_t word;
      std::memcpy(&word, bytes + i, 8);
      if ((word & 0x8080808080808080ull) != 0) break;
      i += 8;
    }
    if (i == length) break;
    const unsigned char lead = bytes[i];
    std::size_t need = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      need = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      need = 2;
      // E0 80 80 would be an overlong form, and ED A0 80 a surrogate.
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      need = 3;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      return i;
    }
    for (std::size_t k = 1; k <= need; ++k) {
      // A sequence cut short or broken is reported at its lead byte: 61 E2 82 gives 1.
      if (i + k >= length || bytes[i + k] < low || bytes[i + k] > high) return i;
      low = 0x80;
      high = 0xBF;
    }
    i += need + 1;
  }
  return length;
}

}  // namespace format
