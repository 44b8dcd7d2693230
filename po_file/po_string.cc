// Reading one quoted string of a PO file, its escapes undone and its bytes
// checked, on one line or across the pieces of a long one.

#include "po_file/po_string.h"

#include <cstdio>
#include <cstring>

#include "text/byte_scan.h"
#include "text/po_escapes.h"
#include "text/utf8.h"

namespace po {

EntryStatus po_fail(PoError* error, long line, const char* what) {
  error->line = line;
  std::snprintf(error->what, sizeof error->what, "%s", what);
  return EntryStatus::kError;
}

const char* skip_po_blanks(const char* p, const char* end) {
  while (p != end && (*p == ' ' || *p == '\t')) ++p;
  return p;
}

namespace {

// Takes one byte of a string: held, when it is kept and there is room; of
// one not kept, what its line ends need is noted.
void append(PoString* string, unsigned char c, bool keep) {
  if (!keep) {
    string->begins_lf = string->given == 0 ? c == '\n' : string->begins_lf;
    string->ends_lf = c == '\n';
    ++string->given;
    return;
  }
  if (string->length == kMaxString) {
    string->too_long = true;
    return;
  }
  string->bytes[string->length++] = c;
}

// Takes a run of bytes as the file has them, with no escape among them.
void append_run(PoString* string, const char* run, std::size_t length, bool keep) {
  if (length == 0) return;
  if (!keep) {
    string->begins_lf = string->given == 0 ? run[0] == '\n' : string->begins_lf;
    string->ends_lf = run[length - 1] == '\n';
    string->given += length;
    return;
  }
  // A string too long keeps its first bytes, so that it still reads as
  // given, not as empty, and takes the fallback with a warning.
  const std::size_t room = kMaxString - string->length;
  if (length > room) string->too_long = true;
  const std::size_t taken = length > room ? room : length;
  std::memcpy(string->bytes + string->length, run, taken);
  string->length += taken;
}

// Why bytes of a string as the file has them are no text in the header's
// charset, or nullptr. A character's bytes never hold a quote or a
// backslash, so a run between them holds whole characters.
const char* text_fault(TextCheck check, const char* run, std::size_t length) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(run);
  if (check == TextCheck::kUtf8 && text::first_invalid_utf8(bytes, length) < length) {
    return "bytes that are no UTF-8, the charset the header names";
  }
  if (check == TextCheck::kAscii) {
    for (std::size_t i = 0; i < length; ++i) {
      if (bytes[i] > 0x7F)
        return "a byte above 0x7F, which ASCII, the charset the header names, lacks";
    }
  }
  return nullptr;
}

// The first quote or backslash from p on, or end, noting in *high whether
// a byte before it is 0x80 or above: sixteen bytes at a time, then one.
const char* quote_or_backslash(const char* p, const char* end, bool* high) {
  constexpr auto kWidth = static_cast<std::ptrdiff_t>(text::kScanWidth);
  // Where the span holds sixteen, its last sixteen are looked at at once,
  // some of them again: most runs between a line's escapes end in fewer.
  const bool overlapped = end - p >= kWidth;
  std::uint32_t highs = 0;
  while (end - p >= kWidth) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(p);
    const std::uint32_t marks = text::equal_mask(bytes, '"') | text::equal_mask(bytes, '\\');
    const std::uint32_t block_highs = text::high_mask(bytes);
    if (marks != 0) {
      const unsigned at = static_cast<unsigned>(__builtin_ctz(marks));
      *high = *high || (highs | (block_highs & ((1u << at) - 1))) != 0;
      return p + at;
    }
    highs |= block_highs;
    p += text::kScanWidth;
  }
  if (overlapped && p != end) {
    // The bytes of these sixteen already seen hold no quote or backslash.
    const auto* bytes = reinterpret_cast<const unsigned char*>(end - kWidth);
    const std::uint32_t marks = text::equal_mask(bytes, '"') | text::equal_mask(bytes, '\\');
    const unsigned at =
        marks != 0 ? static_cast<unsigned>(__builtin_ctz(marks)) : unsigned{text::kScanWidth};
    *high = *high || (highs | (text::high_mask(bytes) & ((1u << at) - 1))) != 0;
    return end - kWidth + at;
  }
  *high = *high || highs != 0;
  unsigned char bits = 0;
  while (p != end && *p != '"' && *p != '\\') bits |= static_cast<unsigned char>(*p++);
  *high = *high || (bits & 0x80) != 0;
  return p;
}

// Whether c starts a character of two bytes in a file of check.
bool starts_double_byte(TextCheck check, unsigned char c) {
  if (check == TextCheck::kShiftJis) return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
  return c >= 0x81 && c <= 0xFE;
}

// quote_or_backslash, by characters: the second byte of a character of two
// is never a quote or a backslash. It looks no further than limit, and
// takes a character's second byte from before end.
const char* quote_or_backslash_by_characters(TextCheck check, const char* p, const char* limit,
                                             const char* end, bool* high) {
  while (p < limit && *p != '"' && *p != '\\') {
    const unsigned char c = static_cast<unsigned char>(*p);
    *high = *high || c >= 0x80;
    p += starts_double_byte(check, c) && end - p >= 2 ? 2 : 1;
  }
  return p;
}

// Bytes of a piece of a long line that its reading leaves to the next: an
// escape (a backslash and three more) or a character (four bytes at most)
// starting before them ends before the piece does.
constexpr std::ptrdiff_t kHeldBack = 8;

// Where a run of UTF-8 cut at end may end, so that its checks read whole
// characters: before a character's first byte among its last three, whose
// character may go on past end. Bytes cut before such a byte are valid
// UTF-8 exactly where both sides are.
const char* utf8_cut(const char* run, const char* end) {
  const char* p = end;
  for (int i = 0; i < 3 && p != run; ++i) {
    const unsigned char c = static_cast<unsigned char>(*--p);
    if (c < 0x80) return end;
    if (c >= 0xC0) return p;
  }
  return end;
}

}  // namespace

StringReading start_po_string(TextCheck check, long line, PoString* string, bool keep) {
  return StringReading{check, line, string, keep, StringStage::kOpening};
}

namespace {

// The escape whose letter is e, after a backslash, its digits taken from
// *p on: appended, or false where gettext knows no such escape.
bool read_escape(StringReading* reading, char e, const char** p, const char* end) {
  unsigned char byte = 0;
  if (!text::read_po_escape(e, p, end, &byte)) return false;
  append(reading->string, byte, reading->keep);
  return true;
}

// The bytes inside the quotes from p on, up to the closing quote (passed)
// or, of a piece that is not its line's last, up to where it stops.
EntryStatus read_inside(StringReading* reading, const char* p, const char* end, bool last,
                        const char** stop, PoError* error) {
  const TextCheck check = reading->check;
  const long line = reading->line;
  for (;;) {
    const char* limit = last ? end : end - p > kHeldBack ? end - kHeldBack : p;
    // The bytes up to the next quote or backslash, at once.
    const char* run = p;
    bool high = false;
    p = reads_by_characters(check) ? quote_or_backslash_by_characters(check, p, limit, end, &high)
                                   : quote_or_backslash(p, limit, &high);
    const bool cut = !last && p >= limit;
    const char* taken = cut && check == TextCheck::kUtf8 ? utf8_cut(run, p) : p;
    const std::size_t run_length = static_cast<std::size_t>(taken - run);
    // Bytes below 0x80 are text in every charset checked.
    if (high && (check == TextCheck::kUtf8 || check == TextCheck::kAscii)) {
      const char* fault = text_fault(check, run, run_length);
      if (fault != nullptr) return po_fail(error, line, fault);
    }
    append_run(reading->string, run, run_length, reading->keep);
    if (cut) {
      *stop = taken;
      return EntryStatus::kEntry;
    }
    if (p == end) return po_fail(error, line, "the string is not closed: no double quote ends it");
    const char c = *p++;
    if (c == '"') {
      reading->stage = StringStage::kClosed;
      *stop = p;
      return EntryStatus::kEntry;
    }
    if (p == end) return po_fail(error, line, "the string is not closed: it ends in a backslash");
    const char e = *p++;
    if (!read_escape(reading, e, &p, end)) {
      char what[64];
      std::snprintf(what, sizeof what, "unknown escape \\%c in a string", e);
      return po_fail(error, line, what);
    }
  }
}

}  // namespace

EntryStatus read_po_string(StringReading* reading, const char* p, const char* end, bool last,
                           const char** stop, PoError* error) {
  if (reading->stage == StringStage::kOpening) {
    p = skip_po_blanks(p, end);
    // A keyword's string may stand on the lines below it.
    if (p == end) {
      *stop = end;
      return EntryStatus::kEntry;
    }
    if (*p != '"') {
      return po_fail(error, reading->line, "a string must start with a double quote");
    }
    ++p;
    reading->stage = StringStage::kInside;
  }
  if (reading->stage == StringStage::kInside) {
    const EntryStatus status = read_inside(reading, p, end, last, &p, error);
    if (status != EntryStatus::kEntry || reading->stage == StringStage::kInside) {
      *stop = p;
      return status;
    }
  }
  // What follows on the line, another string or keyword, is the caller's.
  *stop = skip_po_blanks(p, end);
  return EntryStatus::kEntry;
}

}  // namespace po
