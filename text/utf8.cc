/*
 * Decodes UTF-8 one sequence at a time; the length and validity checks build on that decoder. It
 * needs at least one byte, and tells a sequence cut off by the end (length 0) from a wrong byte
 * (code point -1). The other two functions treat both as invalid.
 */
#include "text/utf8.h"

#include "text/byte_scan.h"

#include <cstdint>
#include <cstring>

namespace text {

Utf8Sequence decode_utf8(const unsigned char* bytes, std::size_t length) {
  const unsigned char lead = bytes[0];
  if (lead < 0x80) return Utf8Sequence{1, lead};
  std::size_t need = 0;
  std::uint32_t code_point = 0;
  // The range of the second byte, which some leads narrow; later bytes have the full range again.
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    need = 2;
    code_point = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    need = 3;
    code_point = lead & 0x0Fu;
    if (lead == 0xE0) low = 0xA0;   // no overlong form
    if (lead == 0xED) high = 0x9F;  // no surrogate
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    need = 4;
    code_point = lead & 0x07u;
    if (lead == 0xF0) low = 0x90;   // no overlong form
    if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
  } else {
    return Utf8Sequence{1, -1};
  }
  for (std::size_t i = 1; i < need; ++i) {
    if (i == length) return Utf8Sequence{0, 0};
    const unsigned char next = bytes[i];
    // Only the lead is given up, as the byte after it may start a sequence of its own.
    if (next < low || next > high) return Utf8Sequence{1, -1};
    low = 0x80;
    high = 0xBF;
    // Six bits from each byte: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    code_point = code_point << 6 | (next & 0x3Fu);
  }
  return Utf8Sequence{need, static_cast<std::int32_t>(code_point)};
}

std::size_t utf8_sequence_length(const unsigned char* bytes, std::size_t length) {
  if (length == 0) return 0;
  const Utf8Sequence sequence = decode_utf8(bytes, length);
  return sequence.code_point < 0 ? 0 : sequence.length;
}

std::size_t first_invalid_utf8(const unsigned char* bytes, std::size_t length) {
  std::size_t i = 0;
  while (i < length) {
    i += ascii_prefix_length(bytes + i, length - i);
    if (i == length) break;
    const std::size_t sequence = utf8_sequence_length(bytes + i, length - i);
    if (sequence == 0) return i;
    i += sequence;
  }
  return length;
}

}  // namespace text
