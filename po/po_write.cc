#include "po/po_write.h"
#include "format/text_forms.h"
#include "format/utf8.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cstdint>
#include <cstring>

namespace po {

namespace {

// The longest string written: a source line's string, every byte of it
// escaped in four, with the quotes and line ends of its lines.
constexpr std::size_t kMaxWritten = 16384 * 4 * 2 + 4096;

// The columns of a character: 2 for the wide East Asian ranges, else 1.
std::size_t columns_of(std::uint32_t code) {
  const bool wide = (code >= 0x1100 && code <= 0x115F) || (code >= 0x2E80 && code <= 0xA4CF) ||
                    (code >= 0xAC00 && code <= 0xD7A3) || (code >= 0xF900 && code <= 0xFAFF) ||
                    (code >= 0xFE30 && code <= 0xFE4F) || (code >= 0xFF00 && code <= 0xFF60) ||
                    (code >= 0xFFE0 && code <= 0xFFE6) || (code >= 0x20000 && code <= 0x3FFFD);
  return wide ? 2 : 1;
}

// Bytes written as they are, one column each, with no break behind them.
struct PlainBytes {
  bool plain[256];
  PlainBytes() : plain() {
    for (int c = 0x21; c < 0x7F; ++c) plain[c] = c != '"' && c != '\\';
  }
};
const PlainBytes kPlainBytes;

// The end of the run of plain bytes from at: sixteen at a time where the
// processor compares so many at once.
std::size_t plain_run_end(const unsigned char* bytes, std::size_t length, std::size_t at) {
#if defined(__SSE2__)
  while (length - at >= 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
    // Above the space and below DEL, taken as signed: one more than the byte
    // is above 0x21.
    const __m128i printable =
        _mm_cmpgt_epi8(_mm_add_epi8(v, _mm_set1_epi8(1)), _mm_set1_epi8(0x21));
    const __m128i quoting =
        _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('"')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\\')));
    const unsigned plain =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_andnot_si128(quoting, printable)));
    if (plain != 0xFFFF) return at + static_cast<std::size_t>(__builtin_ctz(~plain));
    at += 16;
  }
#endif
  while (at < length && kPlainBytes.plain[bytes[at]]) ++at;
  return at;
}

// One character of the string as written.
struct Character {
  const char* text;    // its bytes as written: in the string, or escape
  std::size_t length;  // how many
  std::size_t width;   // columns
  char escape[4];      // the escape it is written as, where it has one
};

void character_at(const unsigned char* bytes, std::size_t length, std::size_t at,
                  Character* character) {
  const unsigned char c = bytes[at];
  if (c < 0x80) {
    const std::size_t n = format::c_escape(c, character->escape);
    character->text = n == 0 ? reinterpret_cast<const char*>(bytes + at) : character->escape;
    character->length = n == 0 ? 1 : n;
    character->width = character->length;
    return;
  }
  // A byte that starts no sequence (the strings written are checked, so
  // none should) takes a column of its own.
  const format::Utf8Sequence sequence = format::decode_utf8(bytes + at, length - at);
  const bool valid = sequence.length > 0 && sequence.code_point >= 0;
  character->text = reinterpret_cast<const char*>(bytes + at);
  character->length = valid ? sequence.length : 1;
  character->width = valid ? columns_of(static_cast<std::uint32_t>(sequence.code_point)) : 1;
}

// The text of a string and its lines, put together before one write.
struct Written {
  std::size_t used;
  char bytes[kMaxWritten];
};

void add(Written* written, const char* bytes, std::size_t length) {
  if (length > sizeof written->bytes - written->used) return;
  std::memcpy(written->bytes + written->used, bytes, length);
  written->used += length;
}

}  // namespace

void write_po_comment(std::FILE* out, const char* marker, const char* text, std::size_t length) {
  std::fputs(marker, out);
  std::fputc(' ', out);
  for (std::size_t i = 0; i < length; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    std::fputc(c < 0x20 || c == 0x7F ? ' ' : c, out);
  }
  std::fputc('\n', out);
}

bool po_can_carry(const unsigned char* bytes, std::size_t length) {
  return std::memchr(bytes, 0, length) == nullptr && std::memchr(bytes, 0x04, length) == nullptr;
}

void write_po_string(std::FILE* out, const char* keyword, const unsigned char* bytes,
                     std::size_t length) {
  static Written written;
  written.used = 0;
  // One line when it fits and no LF but the last ends a line inside it.
  std::size_t width = 0;
  bool inner_newline = false;
  // A string of more bytes than four times the page cannot fit one line,
  // whatever its characters; only a shorter one is measured.
  if (length > 4 * kPageWidth) width = length;
  for (std::size_t at = 0; width < length && at < length;) {
    const std::size_t run_end = plain_run_end(bytes, length, at);
    width += run_end - at;
    at = run_end;
    if (at == length) break;
    Character c;
    character_at(bytes, length, at, &c);
    width += c.width;
    if (bytes[at] == '\n' && at + 1 < length) inner_newline = true;
    at += bytes[at] < 0x80 ? 1 : c.length;
  }
  const std::size_t keyword_width = std::strlen(keyword);
  add(&written, keyword, keyword_width);
  if (!inner_newline && keyword_width + 1 + width + 2 <= kPageWidth) {
    add(&written, " \"", 2);
    for (std::size_t at = 0; at < length;) {
      const std::size_t run_end = plain_run_end(bytes, length, at);
      add(&written, reinterpret_cast<const char*>(bytes + at), run_end - at);
      at = run_end;
      if (at == length) break;
      Character c;
      character_at(bytes, length, at, &c);
      add(&written, c.text, c.length);
      at += bytes[at] < 0x80 ? 1 : c.length;
    }
    add(&written, "\"\n", 2);
    std::fwrite(written.bytes, 1, written.used, out);
    return;
  }
  add(&written, " \"\"\n\"", 5);
  // Lines filled greedily: a line ends after a \n, or after the last space
  // that keeps it within the page; a word wider than the page stands alone.
  // Written straight into the buffer, which holds the longest string a
  // source line carries with every byte escaped.
  const std::size_t room = kPageWidth - 2;
  char* w = written.bytes + written.used;
  char* const limit = written.bytes + sizeof written.bytes - 16;
  char* line_start = w;      // behind the line's opening quote
  char* break_at = nullptr;  // where the line may end, nullptr for nowhere yet
  std::size_t line_width = 0;
  std::size_t width_at_break = 0;
  // Ends the line at the break; its rest moves behind a new quote.
  const auto break_line = [&]() {
    std::memmove(break_at + 3, break_at, static_cast<std::size_t>(w - break_at));
    std::memcpy(break_at, "\"\n\"", 3);
    w += 3;
    line_start = break_at + 3;
    line_width -= width_at_break;
    break_at = nullptr;
  };
  for (std::size_t at = 0; at < length;) {
    // A run of plain bytes holds no break; the line may end before it.
    const std::size_t run_end = plain_run_end(bytes, length, at);
    if (run_end > at) {
      const std::size_t run = run_end - at;
      if (line_width + run > room && break_at != nullptr && break_at > line_start) break_line();
      if (static_cast<std::size_t>(limit - w) < run) break;
      std::memcpy(w, bytes + at, run);
      w += run;
      line_width += run;
      at = run_end;
      continue;
    }
    if (limit - w < 8) break;
    const unsigned char byte = bytes[at];
    if (byte == ' ' || byte == '"' || byte == '\\') {
      const std::size_t columns = byte == ' ' ? 1 : 2;
      if (line_width + columns > room && break_at != nullptr && break_at > line_start) break_line();
      if (byte != ' ') *w++ = '\\';
      *w++ = static_cast<char>(byte);
      line_width += columns;
      if (byte == ' ') {
        break_at = w;
        width_at_break = line_width;
      }
      ++at;
      continue;
    }
    Character c;
    character_at(bytes, length, at, &c);
    const bool newline = byte == '\n';
    at += byte < 0x80 ? 1 : c.length;
    if (line_width + c.width > room && break_at != nullptr && break_at > line_start) break_line();
    std::memcpy(w, c.text, c.length);
    w += c.length;
    line_width += c.width;
    if (newline && at < length) {
      std::memcpy(w, "\"\n\"", 3);
      w += 3;
      line_start = w;
      line_width = 0;
      break_at = nullptr;
    }
  }
  written.used = static_cast<std::size_t>(w - written.bytes);
  add(&written, "\"\n", 2);
  std::fwrite(written.bytes, 1, written.used, out);
}

}  // namespace po
