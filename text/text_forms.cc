#include "text/text_forms.h"

#include "text/byte_scan.h"
#include "text/utf8.h"

#include <bit>

#include <cstring>

namespace text {

namespace {

// Bytes that every form writes as they are: printable ASCII but the quote
// and the backslash.
bool plain(unsigned char c) { return c >= 0x20 && c < 0x7F && c != '"' && c != '\\'; }

bool special(unsigned char c) { return !plain(c); }
bool high(unsigned char c) { return c >= 0x80; }

// Splits pieces of a string into runs of plain bytes (run(bytes, length))
// and single sequences (one(bytes, length, code_point), code_point -1 for
// a byte that is no part of valid UTF-8), carrying a sequence that a piece
// cuts off over to the next piece. Runs are found by skip.
template <typename Marks, typename Marked, typename Run, typename One>
void split(Utf8Carry* carry, const unsigned char* bytes, std::size_t length, Marks marks,
           Marked marked, Run run, One one) {
  std::size_t i = 0;
  while (carry->length > 0) {
    unsigned char joined[8];
    const std::size_t have = carry->length;
    const std::size_t take = length - i < 4 ? length - i : 4;
    std::memcpy(joined, carry->bytes, have);
    std::memcpy(joined + have, bytes + i, take);
    const Utf8Sequence sequence = decode_utf8(joined, have + take);
    if (sequence.length == 0) {
      // Still cut off: the whole piece joins the carry.
      std::memcpy(carry->bytes, joined, have + take);
      carry->length = have + take;
      return;
    }
    if (sequence.code_point < 0) {
      one(joined, 1, -1);
      std::memmove(carry->bytes, carry->bytes + 1, have - 1);
      carry->length = have - 1;
      continue;
    }
    one(joined, sequence.length, sequence.code_point);
    i += sequence.length - have;
    carry->length = 0;
  }
  // Unmarked bytes go out in runs; each marked one starts a sequence. The
  // marks of 64 bytes are found at once and used up one by one.
  std::size_t run_start = i;
  std::size_t block = 0;    // where the marks in found begin
  std::uint64_t found = 0;  // marks of the 64 bytes from block
  bool have_block = false;  // whether found holds marks for i
  while (i < length) {
    if (!have_block || i - block >= 64) {
      have_block = length - i >= 64;
      if (have_block) {
        block = i;
        found = static_cast<std::uint64_t>(marks(bytes + i)) |
                static_cast<std::uint64_t>(marks(bytes + i + 16)) << 16 |
                static_cast<std::uint64_t>(marks(bytes + i + 32)) << 32 |
                static_cast<std::uint64_t>(marks(bytes + i + 48)) << 48;
      }
    }
    if (have_block) {
      const std::uint64_t ahead = found >> (i - block);
      if (ahead == 0) {
        i = block + 64;
        continue;
      }
      i += static_cast<std::size_t>(std::countr_zero(ahead));
    } else if (length - i >= 16) {
      const std::uint32_t near = marks(bytes + i);
      if (near == 0) {
        i += 16;
        continue;
      }
      i += static_cast<std::size_t>(std::countr_zero(near));
    } else {
      while (i < length && !marked(bytes[i])) ++i;
      if (i == length) break;
    }
    if (i > run_start) run(bytes + run_start, i - run_start);
    if (bytes[i] < 0x80) {
      one(bytes + i, 1, bytes[i]);
      run_start = ++i;
      continue;
    }
    const Utf8Sequence sequence = decode_utf8(bytes + i, length - i);
    if (sequence.length == 0) {
      std::memcpy(carry->bytes, bytes + i, length - i);
      carry->length = length - i;
      return;
    }
    one(bytes + i, sequence.length, sequence.code_point);
    i += sequence.length;
    run_start = i;
  }
  if (length > run_start) run(bytes + run_start, length - run_start);
}

void put_char(Output* out, char c) {
  if (out->used == out->size) flush_buffer(out);
  out->buffer[out->used++] = c;
}

// A quote or backslash behind its backslash, as C and JSON write both.
void put_escaped_quote(Output* out, char c) {
  if (out->size - out->used < 2) flush_buffer(out);
  out->buffer[out->used] = '\\';
  out->buffer[out->used + 1] = c;
  out->used += 2;
}

void put_octal(Output* out, unsigned char c) {
  const char text[4] = {'\\', static_cast<char>('0' + (c >> 6)),
                        static_cast<char>('0' + ((c >> 3) & 7)), static_cast<char>('0' + (c & 7))};
  put(out, text, sizeof text);
}

// Characters that a listing shows escaped although they are valid UTF-8:
// the C1 controls, which terminals obey, and those that change the
// direction or the lines of the text around them.
bool hidden(std::int32_t code_point) {
  return (code_point >= 0x80 && code_point <= 0x9F) || code_point == 0x061C ||
         code_point == 0x200E || code_point == 0x200F ||
         (code_point >= 0x2028 && code_point <= 0x202E) ||
         (code_point >= 0x2066 && code_point <= 0x2069);
}

void put_list_sequence(Output* out, const unsigned char* bytes, std::size_t length,
                       std::int32_t code_point) {
  if (code_point >= 0 && code_point < 0x80) {
    char text[4];
    const std::size_t escaped = c_escape(bytes[0], text);
    if (escaped == 0) {
      put_char(out, static_cast<char>(bytes[0]));
    } else {
      put(out, text, escaped);
    }
  } else if (code_point < 0 || hidden(code_point)) {
    for (std::size_t i = 0; i < length; ++i) put_octal(out, bytes[i]);
  } else {
    put(out, bytes, length);
  }
}

// A JSON \u escape of a value below 0x100.
void put_json_unicode(Output* out, unsigned value) {
  static const char kDigits[] = "0123456789abcdef";
  const char text[6] = {'\\', 'u', '0', '0', kDigits[(value >> 4) & 0xF], kDigits[value & 0xF]};
  put(out, text, sizeof text);
}

void put_json_sequence(Output* out, const unsigned char* bytes, std::size_t length,
                       std::int32_t code_point) {
  char text[4];
  // JSON names the escapes of C but \a and \v.
  if (code_point >= 0 && code_point < 0x20 && code_point != '\a' && code_point != '\v' &&
      c_escape(bytes[0], text) == 2) {
    put(out, text, 2);
  } else if (code_point < 0) {
    put_json_unicode(out, bytes[0]);
  } else if (code_point < 0x20 || (code_point >= 0x7F && code_point <= 0x9F)) {
    put_json_unicode(out, static_cast<unsigned>(code_point));
  } else {
    put(out, bytes, length);
  }
}

// Writes pieces of a string in a form that copies plain runs as they are,
// escapes the quote and the backslash in line, and hands every other
// sequence to write_sequence.
template <typename WriteSequence>
void put_escaped(Utf8Carry* carry, Output* out, const unsigned char* bytes, std::size_t length,
                 WriteSequence write_sequence) {
  split(
      carry, bytes, length, escaped_mask, special,
      [out](const unsigned char* run, std::size_t run_length) { put(out, run, run_length); },
      [out, write_sequence](const unsigned char* sequence, std::size_t sequence_length,
                            std::int32_t code_point) {
        // The commonest marked bytes, in line.
        if (code_point == '"' || code_point == '\\') {
          put_escaped_quote(out, static_cast<char>(code_point));
        } else {
          write_sequence(out, sequence, sequence_length, code_point);
        }
      });
}

}  // namespace

std::size_t c_escape(unsigned char c, char text[4]) {
  char name = 0;
  switch (c) {
    case '"':
    case '\\':
      name = static_cast<char>(c);
      break;
    case '\a':
      name = 'a';
      break;
    case '\b':
      name = 'b';
      break;
    case '\f':
      name = 'f';
      break;
    case '\n':
      name = 'n';
      break;
    case '\r':
      name = 'r';
      break;
    case '\t':
      name = 't';
      break;
    case '\v':
      name = 'v';
      break;
    default:
      if (plain(c)) return 0;
      text[0] = '\\';
      text[1] = static_cast<char>('0' + (c >> 6));
      text[2] = static_cast<char>('0' + ((c >> 3) & 7));
      text[3] = static_cast<char>('0' + (c & 7));
      return 4;
  }
  text[0] = '\\';
  text[1] = name;
  return 2;
}

void start_utf8_check(Utf8Check* check) {
  check->carry.length = 0;
  check->valid = true;
}

void check_utf8(Utf8Check* check, const unsigned char* bytes, std::size_t length) {
  if (!check->valid) return;
  if (check->carry.length == 0 && all_ascii(bytes, length)) return;
  split(
      &check->carry, bytes, length, high_mask, high, [](const unsigned char*, std::size_t) {},
      [check](const unsigned char*, std::size_t, std::int32_t code_point) {
        if (code_point < 0) check->valid = false;
      });
}

bool finish_utf8_check(Utf8Check* check) { return check->valid && check->carry.length == 0; }

void start_list_escape(ListEscape* escape) { escape->carry.length = 0; }

void put_list_escaped(ListEscape* escape, Output* out, const unsigned char* bytes,
                      std::size_t length) {
  put_escaped(&escape->carry, out, bytes, length, put_list_sequence);
}

void finish_list_escape(ListEscape* escape, Output* out) {
  // A sequence the string's end cut off is no valid UTF-8.
  for (std::size_t i = 0; i < escape->carry.length; ++i) put_octal(out, escape->carry.bytes[i]);
  escape->carry.length = 0;
}

void start_json_escape(JsonEscape* escape) { escape->carry.length = 0; }

void put_json_escaped(JsonEscape* escape, Output* out, const unsigned char* bytes,
                      std::size_t length) {
  put_escaped(&escape->carry, out, bytes, length, put_json_sequence);
}

void finish_json_escape(JsonEscape* escape, Output* out) {
  for (std::size_t i = 0; i < escape->carry.length; ++i)
    put_json_unicode(out, escape->carry.bytes[i]);
  escape->carry.length = 0;
}

void put_hex(Output* out, const unsigned char* bytes, std::size_t length) {
  static const char kDigits[] = "0123456789abcdef";
  for (std::size_t i = 0; i < length; ++i) {
    const char text[2] = {kDigits[bytes[i] >> 4], kDigits[bytes[i] & 0xF]};
    put(out, text, sizeof text);
  }
}

}  // namespace text
