#include "po_file/po_string.h"

#include <cstdio>
#include <cstring>

#include "text/byte_scan.h"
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

int octal_digit(char c) { return c >= '0' && c <= '7' ? c - '0' : -1; }

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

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
  if (length > kMaxString - string->length) {
    string->too_long = true;
  } else {
    std::memcpy(string->bytes + string->length, run, length);
    string->length += length;
  }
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
  std::uint32_t highs = 0;
  while (end - p >= static_cast<std::ptrdiff_t>(text::kScanWidth)) {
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
// is never a quote or a backslash.
const char* quote_or_backslash_by_characters(TextCheck check, const char* p, const char* end,
                                             bool* high) {
  while (p != end && *p != '"' && *p != '\\') {
    const unsigned char c = static_cast<unsigned char>(*p);
    *high = *high || c >= 0x80;
    p += starts_double_byte(check, c) && end - p >= 2 ? 2 : 1;
  }
  return p;
}

}  // namespace

EntryStatus read_po_string(TextCheck check, const char* p, const char* end, long line,
                           PoString* string, PoError* error, bool keep) {
  p = skip_po_blanks(p, end);
  if (p == end || *p != '"') return po_fail(error, line, "a string must start with a double quote");
  ++p;
  for (;;) {
    // The bytes up to the next quote or backslash, at once.
    const char* run = p;
    bool high = false;
    p = reads_by_characters(check) ? quote_or_backslash_by_characters(check, p, end, &high)
                                   : quote_or_backslash(p, end, &high);
    const std::size_t run_length = static_cast<std::size_t>(p - run);
    // Bytes below 0x80 are text in every charset checked.
    if (high && (check == TextCheck::kUtf8 || check == TextCheck::kAscii)) {
      const char* fault = text_fault(check, run, run_length);
      if (fault != nullptr) return po_fail(error, line, fault);
    }
    append_run(string, run, run_length, keep);
    if (p == end) return po_fail(error, line, "the string is not closed: no double quote ends it");
    const char c = *p++;
    if (c == '"') break;
    if (p == end) return po_fail(error, line, "the string is not closed: it ends in a backslash");
    const char e = *p++;
    int simple = -1;
    switch (e) {
      case 'n':
        simple = '\n';
        break;
      case 't':
        simple = '\t';
        break;
      case 'r':
        simple = '\r';
        break;
      case '"':
        simple = '"';
        break;
      case '\\':
        simple = '\\';
        break;
      case 'a':
        simple = '\a';
        break;
      case 'b':
        simple = '\b';
        break;
      case 'f':
        simple = '\f';
        break;
      case 'v':
        simple = '\v';
        break;
      default:
        break;
    }
    if (simple >= 0) {
      append(string, static_cast<unsigned char>(simple), keep);
    } else if (octal_digit(e) >= 0) {
      int value = octal_digit(e);
      for (int i = 0; i < 2 && p != end && octal_digit(*p) >= 0; ++i) {
        value = value * 8 + octal_digit(*p++);
      }
      append(string, static_cast<unsigned char>(value), keep);
    } else if (e == 'x' && p != end && hex_digit(*p) >= 0) {
      int value = 0;
      for (int i = 0; i < 2 && p != end && hex_digit(*p) >= 0; ++i)
        value = value * 16 + hex_digit(*p++);
      append(string, static_cast<unsigned char>(value), keep);
    } else {
      char what[64];
      std::snprintf(what, sizeof what, "unknown escape \\%c in a string", e);
      return po_fail(error, line, what);
    }
  }
  p = skip_po_blanks(p, end);
  if (p != end) return po_fail(error, line, "text behind the string's closing double quote");
  return EntryStatus::kEntry;
}

}  // namespace po
