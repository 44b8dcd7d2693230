#include "po/po_write.h"
#include "format/line_break.h"
#include "format/printf_format.h"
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

// Printable ASCII bytes but the quote and the backslash, written as they are,
// one column each.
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
  const char* text;                 // its bytes as written: in the string, or escape
  std::size_t length;               // how many
  std::size_t width;                // columns
  format::LineBreakClass breaking;  // the line breaking class of its first written character
  char escape[4];                   // the escape it is written as, where it has one
};

void character_at(const unsigned char* bytes, std::size_t length, std::size_t at,
                  Character* character) {
  const unsigned char c = bytes[at];
  if (c < 0x80) {
    // The controls that C names are escaped, the others written as they
    // are, taking no column, as gettext's tools write them.
    const bool named = c == '"' || c == '\\' || (c >= 0x07 && c <= 0x0D);
    const bool control = c < 0x20 || c == 0x7F;
    const std::size_t n = named ? format::c_escape(c, character->escape) : 0;
    character->text = n == 0 ? reinterpret_cast<const char*>(bytes + at) : character->escape;
    character->length = n == 0 ? 1 : n;
    character->width = control && n == 0 ? 0 : character->length;
    // An escape breaks as the characters it is written with, but \n,
    // which ends the line it stands on, as a line end.
    const unsigned char first = c == '\n' || n == 0 ? c : '\\';
    character->breaking = format::character_breaking(first).line_break;
    return;
  }
  // A byte that starts no sequence (the strings written are checked, so
  // none should) takes a column of its own.
  const format::Utf8Sequence sequence = format::decode_utf8(bytes + at, length - at);
  const bool valid = sequence.length > 0 && sequence.code_point >= 0;
  const format::CharacterBreaking breaking =
      valid ? format::character_breaking(static_cast<std::uint32_t>(sequence.code_point))
            : format::CharacterBreaking{format::LineBreakClass::AL, 1};
  character->text = reinterpret_cast<const char*>(bytes + at);
  character->length = valid ? sequence.length : 1;
  character->width = breaking.columns;
  character->breaking = breaking.line_break;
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
                     std::size_t length, bool c_format) {
  static Written written;
  written.used = 0;
  // One line when it fits and no LF but the last ends a line inside it.
  std::size_t width = 0;
  bool inner_newline = false;
  // A string of more bytes than four times the page cannot fit one line,
  // whatever its characters; only a shorter one is measured.
  if (length > 4 * kPageWidth) width = length;
  for (std::size_t at = 0; width <= kPageWidth && at < length;) {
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
  // Lines filled greedily: a line ends after a \n, or at the last place
  // that the line breaking rules allow and that keeps it within the page; a
  // stretch wider than the page with no such place stands alone. Written
  // straight into the buffer, which holds the longest string a source line
  // carries with every byte escaped.
  const std::size_t room = kPageWidth - 2;
  char* w = written.bytes + written.used;
  char* const limit = written.bytes + sizeof written.bytes - 16;
  char* line_start = w;      // behind the line's opening quote
  char* break_at = nullptr;  // where the line may end, nullptr for nowhere yet
  std::size_t line_width = 0;
  std::size_t width_at_break = 0;
  format::LineBreakState breaking{};
  std::size_t directive_end = 0;  // the end of the directive the string is in
  for (std::size_t at = 0; at < length && limit - w >= 8;) {
    Character c;
    character_at(bytes, length, at, &c);
    const bool newline = bytes[at] == '\n';
    const bool in_directive = at < directive_end;
    if (c_format && !in_directive && bytes[at] == '%') {
      directive_end = at + format::printf_directive_length(
                               reinterpret_cast<const char*>(bytes + at), length - at);
    }
    at += bytes[at] < 0x80 ? 1 : c.length;
    // An escape breaks as the characters it is written with, never inside.
    if (format::may_break_before(&breaking, c.breaking) && !in_directive) {
      break_at = w;
      width_at_break = line_width;
    }
    for (std::size_t i = 1; i < c.length && c.text == c.escape && !newline; ++i) {
      format::may_break_before(
          &breaking, format::character_breaking(static_cast<unsigned char>(c.text[i])).line_break);
    }
    if (line_width + c.width > room && break_at != nullptr && break_at > line_start) {
      // The line ends at the break; its rest moves behind a new quote.
      std::memmove(break_at + 3, break_at, static_cast<std::size_t>(w - break_at));
      std::memcpy(break_at, "\"\n\"", 3);
      w += 3;
      line_start = break_at + 3;
      line_width -= width_at_break;
      break_at = nullptr;
    }
    std::memcpy(w, c.text, c.length);
    w += c.length;
    line_width += c.width;
    if (newline && at < length) {
      std::memcpy(w, "\"\n\"", 3);
      w += 3;
      line_start = w;
      line_width = 0;
      break_at = nullptr;
      breaking = format::LineBreakState{};
    }
  }
  written.used = static_cast<std::size_t>(w - written.bytes);
  add(&written, "\"\n", 2);
  std::fwrite(written.bytes, 1, written.used, out);
}

}  // namespace po
