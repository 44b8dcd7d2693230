// Looking at bytes sixteen at a time, where the processor compares so many
// at once (SSE2), else one at a time: each scan gives a mask whose bit i
// says whether byte i of the sixteen is one it looks for. Every fast loop
// over text in the programs is built of these, so that the two paths live
// in one place; a build with TEXTBALE_SCALAR_SCANS defined takes the
// scalar path alone, which the tests then check.

#ifndef TEXTBALE_TEXT_BYTE_SCAN_H_
#define TEXTBALE_TEXT_BYTE_SCAN_H_

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__) && !defined(TEXTBALE_SCALAR_SCANS)
#define TEXTBALE_SSE2_SCANS 1
#include <emmintrin.h>
#endif

namespace text {

// The bytes each scan looks at.
inline constexpr std::size_t kScanWidth = 16;

#if defined(TEXTBALE_SSE2_SCANS)

inline __m128i scan_load(const unsigned char* bytes) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
}
inline std::uint32_t scan_mask(__m128i marked) {
  return static_cast<std::uint32_t>(_mm_movemask_epi8(marked));
}

// Bytes equal to c.
inline std::uint32_t equal_mask(const unsigned char* bytes, unsigned char c) {
  return scan_mask(_mm_cmpeq_epi8(scan_load(bytes), _mm_set1_epi8(static_cast<char>(c))));
}

// Bytes of 0x80 and above.
inline std::uint32_t high_mask(const unsigned char* bytes) { return scan_mask(scan_load(bytes)); }

// Bytes that are no printable ASCII: below the space, DEL, 0x80 and above.
inline std::uint32_t unprintable_mask(const unsigned char* bytes) {
  // One more than a printable ASCII byte is, taken as signed, above 0x20;
  // every other byte is not.
  const __m128i v = scan_load(bytes);
  const __m128i printable = _mm_cmpgt_epi8(_mm_add_epi8(v, _mm_set1_epi8(1)), _mm_set1_epi8(0x20));
  return scan_mask(printable) ^ 0xFFFFu;
}

// The bytes that the C, JSON and PO forms of a string cannot copy as they
// are: all but printable ASCII, and the quote and the backslash; in one
// pass, as the listing of a large table takes it for every byte.
inline std::uint32_t escaped_mask(const unsigned char* bytes) {
  const __m128i v = scan_load(bytes);
  const __m128i printable = _mm_cmpgt_epi8(_mm_add_epi8(v, _mm_set1_epi8(1)), _mm_set1_epi8(0x20));
  const __m128i quoting =
      _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('"')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\\')));
  return scan_mask(_mm_or_si128(_mm_andnot_si128(printable, _mm_set1_epi8(-1)), quoting));
}

#else

inline std::uint32_t equal_mask(const unsigned char* bytes, unsigned char c) {
  std::uint32_t mask = 0;
  for (unsigned i = 0; i < kScanWidth; ++i) mask |= bytes[i] == c ? 1u << i : 0u;
  return mask;
}

inline std::uint32_t high_mask(const unsigned char* bytes) {
  std::uint32_t mask = 0;
  for (unsigned i = 0; i < kScanWidth; ++i) mask |= bytes[i] >= 0x80 ? 1u << i : 0u;
  return mask;
}

inline std::uint32_t unprintable_mask(const unsigned char* bytes) {
  std::uint32_t mask = 0;
  for (unsigned i = 0; i < kScanWidth; ++i) {
    mask |= bytes[i] < 0x20 || bytes[i] >= 0x7F ? 1u << i : 0u;
  }
  return mask;
}

inline std::uint32_t escaped_mask(const unsigned char* bytes) {
  std::uint32_t mask = 0;
  for (unsigned i = 0; i < kScanWidth; ++i) {
    const unsigned char c = bytes[i];
    mask |= c < 0x20 || c >= 0x7F || c == '"' || c == '\\' ? 1u << i : 0u;
  }
  return mask;
}

#endif

// Whether the length bytes at bytes are ASCII alone.
bool all_ascii(const unsigned char* bytes, std::size_t length);

// How many of the length bytes at bytes are ASCII before the first that is
// not.
std::size_t ascii_prefix_length(const unsigned char* bytes, std::size_t length);

}  // namespace text

#endif  // TEXTBALE_TEXT_BYTE_SCAN_H_
