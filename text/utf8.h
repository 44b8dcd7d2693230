// Whether bytes are valid UTF-8, as the programs that hand text to other
// tools (JSON, PO files) must know.

#ifndef TEXTBALE_TEXT_UTF8_H_
#define TEXTBALE_TEXT_UTF8_H_

#include <cstddef>
#include <cstdint>

namespace text {

// What a stretch of bytes starts with.
struct Utf8Sequence {
  std::size_t length;       // bytes it takes; 0 when the stretch ends inside it
  std::int32_t code_point;  // -1 for a byte (length 1) that is no part of valid UTF-8
};

// Decodes the UTF-8 sequence that starts the length bytes at bytes (length
// at least 1): no overlong form, no surrogate, nothing past U+10FFFF. A
// stretch that ends inside a sequence that may yet be valid gives length 0,
// so that a caller reading pieces can wait for the next one.
Utf8Sequence decode_utf8(const unsigned char* bytes, std::size_t length);

// The length of the valid UTF-8 sequence that starts the length bytes at
// bytes (1 for ASCII), or 0 when they start none: no overlong form, no
// surrogate, nothing past U+10FFFF, nothing cut short.
std::size_t utf8_sequence_length(const unsigned char* bytes, std::size_t length);

// The position of the first byte of bytes that is no part of valid UTF-8,
// or length when there is none.
std::size_t first_invalid_utf8(const unsigned char* bytes, std::size_t length);

}  // namespace text

#endif  // TEXTBALE_TEXT_UTF8_H_
