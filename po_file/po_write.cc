#include "po_file/po_write.h"
#include "text/byte_scan.h"
#include "text/line_break.h"
#include "text/printf_format.h"
#include "text/text_forms.h"
#include "text/utf8.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace po {

namespace {

// Printable ASCII bytes but the quote and the backslash, written as they are,
// one column each.
struct PlainBytes {
  bool plain[256];
  PlainBytes() : plain() {
    for (int c = 0x21; c < 0x7F; ++c) plain[c] = c != '"' && c != '\\';
  }
};
const PlainBytes kPlainBytes;

// The plain bytes and the space, each with its line breaking class, and
// for each pair of them whether a line may break between the two: adjacent
// (kBreaksBetween), or with spaces between (kBreaksAcrossSpaces). Never
// before a space.
struct AsciiBytes {
  bool plain[256];           // written as it is: printable, no quote, no backslash
  bool plain_c_format[256];  // the same but %, which a c-format string takes alone
  text::LineBreakClass breaking[256];
  std::uint8_t pairs[128][128];  // kBreaks... bits
  AsciiBytes() : plain(), plain_c_format(), breaking(), pairs() {
    for (int c = 0x20; c < 0x7F; ++c) {
      breaking[c] = text::character_breaking(static_cast<std::uint32_t>(c)).line_break;
      plain[c] = c == ' ' || kPlainBytes.plain[c];
      plain_c_format[c] = plain[c] && c != '%';
    }
    for (int a = 0x21; a < 0x7F; ++a) {
      for (int b = 0x21; b < 0x7F; ++b) {
        pairs[a][b] =
            text::kLineBreakPairs
                .of[static_cast<std::size_t>(breaking[a])][static_cast<std::size_t>(breaking[b])];
      }
    }
  }
};
const AsciiBytes kAsciiBytes;

// The end of the run of plain bytes from at: sixteen at a time, then one.
std::size_t plain_run_end(const unsigned char* bytes, std::size_t length, std::size_t at) {
  while (length - at >= text::kScanWidth) {
    const std::uint32_t marks = text::escaped_mask(bytes + at) | text::equal_mask(bytes + at, ' ');
    if (marks != 0) return at + static_cast<std::size_t>(__builtin_ctz(marks));
    at += text::kScanWidth;
  }
  while (at < length && kPlainBytes.plain[bytes[at]]) ++at;
  return at;
}

// The end of the run of bytes from at that write_wrapped writes as they
// are (plain, or plain_c_format where c_format): sixteen at a time, then one.
std::size_t wrapped_run_end(const unsigned char* bytes, std::size_t length, std::size_t at,
                            bool c_format) {
  while (length - at >= text::kScanWidth) {
    std::uint32_t marks = text::escaped_mask(bytes + at);
    if (c_format) marks |= text::equal_mask(bytes + at, '%');
    if (marks != 0) return at + static_cast<std::size_t>(__builtin_ctz(marks));
    at += text::kScanWidth;
  }
  const bool* const plain = c_format ? kAsciiBytes.plain_c_format : kAsciiBytes.plain;
  while (at < length && plain[bytes[at]]) ++at;
  return at;
}

// One character of the string as written.
struct Character {
  const char* text;               // its bytes as written: in the string, or escape
  std::size_t length;             // how many
  std::size_t width;              // columns
  text::LineBreakClass breaking;  // the line breaking class of its first written character
  char escape[4];                 // the escape it is written as, where it has one
};

void character_at(const unsigned char* bytes, std::size_t length, std::size_t at,
                  Character* character) {
  const unsigned char c = bytes[at];
  if (c < 0x80) {
    // The controls that C names are escaped, the others written as they
    // are, taking no column, as gettext's tools write them.
    const bool named = c == '"' || c == '\\' || (c >= 0x07 && c <= 0x0D);
    const bool control = c < 0x20 || c == 0x7F;
    const std::size_t n = named ? text::c_escape(c, character->escape) : 0;
    character->text = n == 0 ? reinterpret_cast<const char*>(bytes + at) : character->escape;
    character->length = n == 0 ? 1 : n;
    character->width = control && n == 0 ? 0 : character->length;
    // An escape breaks as the characters it is written with, but \n,
    // which ends the line it stands on, as a line end.
    const unsigned char first = c == '\n' || n == 0 ? c : '\\';
    character->breaking = text::character_breaking(first).line_break;
    return;
  }
  // A byte that starts no sequence (the strings written are checked, so
  // none should) takes a column of its own.
  const text::Utf8Sequence sequence = text::decode_utf8(bytes + at, length - at);
  const bool valid = sequence.length > 0 && sequence.code_point >= 0;
  const text::CharacterBreaking breaking =
      valid ? text::character_breaking(static_cast<std::uint32_t>(sequence.code_point))
            : text::CharacterBreaking{text::LineBreakClass::AL, 1};
  character->text = reinterpret_cast<const char*>(bytes + at);
  character->length = valid ? sequence.length : 1;
  character->width = breaking.columns;
  character->breaking = breaking.line_break;
}

// Whether a character that is no ASCII is LS, PS or NEL, the only ones
// outside ASCII whose class ends a line.
bool is_line_separator(text::LineBreakClass breaking) {
  return breaking == text::LineBreakClass::BK || breaking == text::LineBreakClass::NL;
}

void add(PoStringBuffer* written, const char* bytes, std::size_t length) {
  assert(length <= sizeof written->bytes - written->used);
  std::memcpy(written->bytes + written->used, bytes, length);
  written->used += length;
}

// The lines of a wrapped string as they are written.
struct Lines {
  char* w;                     // where the next byte goes
  char* line_start;            // behind the line's opening quote
  char* break_at;              // where the line may end, nullptr for nowhere yet
  std::size_t line_width;      // its columns so far
  std::size_t width_at_break;  // the columns before break_at
  bool breakable;              // a place to break was found anywhere
};

// Columns of a line between its quotes.
constexpr std::size_t kRoom = kPageWidth - 2;

void mark_break(Lines* lines) {
  lines->breakable = true;
  lines->break_at = lines->w;
  lines->width_at_break = lines->line_width;
}

// Ends the line at its break; its rest moves behind a new quote.
void end_line_at_break(Lines* lines) {
  char* const at = lines->break_at;
  std::memmove(at + 3, at, static_cast<std::size_t>(lines->w - at));
  std::memcpy(at, "\"\n\"", 3);
  lines->w += 3;
  lines->line_start = at + 3;
  lines->line_width -= lines->width_at_break;
  lines->break_at = nullptr;
}

// Writes a piece of the string, which the line may break before, and ends
// the line at its last break first where the piece would not fit.
void add_piece(Lines* lines, const void* text, std::size_t length, std::size_t width,
               bool breaks_before) {
  if (breaks_before) mark_break(lines);
  if (lines->line_width + width > kRoom && lines->break_at != nullptr &&
      lines->break_at > lines->line_start) {
    end_line_at_break(lines);
  }
  std::memcpy(lines->w, text, length);
  lines->w += length;
  lines->line_width += width;
}

// A run of ASCII that is written as it is, one column a byte: from its
// first byte that is no space on, whether a line may break before a byte
// depends on that byte and the last one before it that is no space alone,
// so that the run is laid out a line at a time.
struct AsciiRun {
  const unsigned char* bytes;  // the string, a byte that is no space before the run's part
  std::size_t end;             // the run's end
  std::size_t directive_end;   // no break before this, inside a directive
};

// Whether the run may break before byte j, which is past its directive.
inline bool breaks_in_run(const AsciiRun& run, std::size_t j) {
  const unsigned char before = run.bytes[j - 1];
  const unsigned char next = run.bytes[j];
  if (before != ' ') return (kAsciiBytes.pairs[before][next] & text::kBreaksBetween) != 0;
  std::size_t k = j - 1;
  while (run.bytes[k] == ' ') --k;
  return (kAsciiBytes.pairs[run.bytes[k]][next] & text::kBreaksAcrossSpaces) != 0;
}

// The last place in [first, last] the run may break before, or npos.
std::size_t last_break_in_run(const AsciiRun& run, std::size_t first, std::size_t last) {
  // Nothing breaks inside a directive, so the search ends at its end.
  const std::size_t lowest = std::max(first, run.directive_end);
  for (std::size_t j = last + 1; j-- > lowest;) {
    if (breaks_in_run(run, j)) return j;
  }
  return std::string_view::npos;
}

std::size_t first_break_in_run(const AsciiRun& run, std::size_t first) {
  for (std::size_t j = std::max(first, run.directive_end); j < run.end; ++j) {
    if (breaks_in_run(run, j)) return j;
  }
  return std::string_view::npos;
}

// Lays out bytes [at, run.end), bytes[at - 1] no space, as add_piece would
// byte by byte: where a byte overflows the line, it ends at the last place to
// break before it, or where there is none, at the first one after it.
void add_ascii_run(Lines* lines, const AsciiRun& run, std::size_t at) {
  constexpr std::size_t npos = std::string_view::npos;
  const auto copy = [&](std::size_t to) {
    std::memcpy(lines->w, run.bytes + at, to - at);
    lines->w += to - at;
    lines->line_width += to - at;
    at = to;
  };
  while (at < run.end) {
    const std::size_t room_left = kRoom > lines->line_width ? kRoom - lines->line_width : 0;
    if (run.end - at <= room_left) break;
    const std::size_t overflowing = at + room_left;
    std::size_t q = last_break_in_run(run, at, overflowing);
    if (q == at && lines->w == lines->line_start) q = npos;
    if (q == npos && lines->break_at != nullptr && lines->break_at > lines->line_start) {
      end_line_at_break(lines);
      continue;
    }
    if (q == npos) q = first_break_in_run(run, overflowing + 1);
    if (q == npos) {
      copy(run.end);
      return;
    }
    copy(q);
    mark_break(lines);
    end_line_at_break(lines);
  }
  // The rest fits; its last place to break is where the line may end.
  const std::size_t q = at < run.end ? last_break_in_run(run, at, run.end - 1) : npos;
  if (q != npos && (q > at || lines->w > lines->line_start)) {
    copy(q);
    mark_break(lines);
  }
  copy(run.end);
}

// Writes the string behind msgid "" and its first quote: lines filled
// greedily, each ended after a \n or at the last place that the line
// breaking rules allow and that keeps it within the page; a stretch wider
// than the page with no such place stands alone. A string with no place to
// break at all stays on its keyword's line (keyword_room columns wide), as
// does one that LS, PS or NEL parts where no line ends and its part before
// the first fits there or has no place to break. Written straight into the
// buffer, which holds the longest string a source line carries with every
// byte escaped.
void write_wrapped(PoStringBuffer* written, const unsigned char* bytes, std::size_t length,
                   bool c_format, std::size_t keyword_room) {
  char* const text_start = written->bytes + written->used;
  Lines lines{text_start, text_start, nullptr, 0, 0, false};
  text::LineBreakState breaking{};
  std::size_t directive_end = 0;  // the end of the directive the string is in
  // A string that LS, PS or NEL parts stays on its keyword's line where
  // no line ends and its part before the first fits behind the keyword.
  bool separated = false;
  bool fits_keyword_line = true;
  const bool* const plain = c_format ? kAsciiBytes.plain_c_format : kAsciiBytes.plain;
  for (std::size_t at = 0; at < length;) {
    // The buffer holds the longest string at its most bytes.
    assert(lines.w + 16 <= written->bytes + sizeof written->bytes);
    const unsigned char byte = bytes[at];
    // ASCII written as it is: the bytes up to the first that is no space
    // (and no hyphen behind a Hebrew letter) through the breaker, the rest
    // of the run a line at a time. A c-format string's % is taken alone.
    if (plain[byte]) {
      const std::size_t end = wrapped_run_end(bytes, length, at + 1, c_format);
      bool settled = false;
      while (at < end && !settled) {
        const unsigned char b = bytes[at];
        const bool breaks = text::may_break_before(&breaking, kAsciiBytes.breaking[b]);
        add_piece(&lines, &b, 1, 1, breaks && at >= directive_end);
        ++at;
        settled = b != ' ' && !breaking.after_hebrew && !breaking.joined;
      }
      if (at == end) continue;
      add_ascii_run(&lines, AsciiRun{bytes, end, directive_end}, at);
      std::size_t last = end - 1;
      while (bytes[last] == ' ') --last;
      breaking.before = kAsciiBytes.breaking[bytes[last]];
      breaking.spaces = last != end - 1;
      at = end;
      continue;
    }
    // The quote and the backslash, which most strings escape more often
    // than anything else, without the look-up: written \" and \\, they break
    // as those two characters do.
    if (byte == '"' || byte == '\\') {
      constexpr unsigned char kBackslash = '\\';
      const bool breaks = text::may_break_before(&breaking, kAsciiBytes.breaking[kBackslash]) &&
                          at >= directive_end;
      text::may_break_before(&breaking, kAsciiBytes.breaking[byte]);
      const char escape[2] = {'\\', static_cast<char>(byte)};
      add_piece(&lines, escape, 2, 2, breaks);
      ++at;
      continue;
    }
    Character c;
    character_at(bytes, length, at, &c);
    const bool newline = byte == '\n';
    const bool in_directive = at < directive_end;
    if (c_format && !in_directive && byte == '%') {
      directive_end = at + text::printf_directive_length(reinterpret_cast<const char*>(bytes + at),
                                                         length - at);
    }
    at += byte < 0x80 ? 1 : c.length;
    // An escape breaks as the characters it is written with, never inside.
    const bool breaks = text::may_break_before(&breaking, c.breaking) && !in_directive;
    for (std::size_t i = 1; i < c.length && c.text == c.escape && !newline; ++i) {
      text::may_break_before(
          &breaking, text::character_breaking(static_cast<unsigned char>(c.text[i])).line_break);
    }
    add_piece(&lines, c.text, c.length, c.width, breaks);
    if (byte >= 0x80 && is_line_separator(c.breaking)) {
      // gettext's tools end no line at LS, PS or NEL, yet count the columns
      // behind one afresh and break nowhere before it.
      if (!separated) fits_keyword_line = lines.line_width <= keyword_room || !lines.breakable;
      lines.line_width = 0;
      lines.break_at = nullptr;
      breaking = text::LineBreakState{};
      separated = true;
    }
    if (newline && at < length) {
      std::memcpy(lines.w, "\"\n\"", 3);
      lines.w += 3;
      lines = Lines{lines.w, lines.w, nullptr, 0, 0, lines.breakable};
      breaking = text::LineBreakState{};
    }
  }
  if ((separated ? fits_keyword_line : !lines.breakable) && lines.line_start == text_start) {
    std::memmove(text_start - 3, text_start, static_cast<std::size_t>(lines.w - text_start));
    lines.w -= 3;
  }
  written->used = static_cast<std::size_t>(lines.w - written->bytes);
}

}  // namespace

void write_po_comment(std::FILE* out, const char* marker, const char* text, std::size_t length) {
  std::fputs(marker, out);
  std::fputc(' ', out);
  for (std::size_t i = 0; i < length; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // A line break starts the comment's next line, as xgettext writes a
    // comment of several lines.
    if (c == '\n' && i + 1 < length) {
      std::fputc('\n', out);
      std::fputs(marker, out);
      std::fputc(' ', out);
      continue;
    }
    std::fputc(c < 0x20 || c == 0x7F ? ' ' : c, out);
  }
  std::fputc('\n', out);
}

bool po_can_carry(const unsigned char* bytes, std::size_t length) {
  return std::memchr(bytes, 0, length) == nullptr && std::memchr(bytes, 0x04, length) == nullptr;
}

void write_po_string(std::FILE* out, PoStringBuffer* buffer, const char* keyword,
                     const unsigned char* bytes, std::size_t length, bool c_format) {
  assert(length <= kMaxPoString && std::strlen(keyword) < 64);
  PoStringBuffer& written = *buffer;
  written.used = 0;
  // One line when it fits and no LF but the last ends a line inside it.
  // The columns behind an LS, PS or NEL count afresh, from the line's
  // start, as where the string is wrapped.
  const std::size_t keyword_width = std::strlen(keyword);
  std::size_t width = 0;
  const std::size_t keyword_room = kPageWidth - std::min(kPageWidth, keyword_width + 3);
  std::size_t room = keyword_room;
  bool inner_newline = false;
  for (std::size_t at = 0; width <= room && at < length;) {
    const std::size_t run_end = plain_run_end(bytes, length, at);
    width += run_end - at;
    at = run_end;
    if (at == length) break;
    Character c;
    character_at(bytes, length, at, &c);
    width += c.width;
    if (bytes[at] == '\n' && at + 1 < length) inner_newline = true;
    if (bytes[at] >= 0x80 && is_line_separator(c.breaking) && width <= room) {
      width = 0;
      room = kRoom;
    }
    at += bytes[at] < 0x80 ? 1 : c.length;
  }
  add(&written, keyword, keyword_width);
  if (!inner_newline && width <= room) {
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
  write_wrapped(&written, bytes, length, c_format, keyword_room);
  add(&written, "\"\n", 2);
  std::fwrite(written.bytes, 1, written.used, out);
}

}  // namespace po
