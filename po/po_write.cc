#include "po/po_write.h"

#include <cstdint>
#include <cstring>

namespace po {

namespace {

// The escaped form of one character of the string, and the columns it
// takes on a line.
struct Piece {
  char text[8];        // as written
  std::size_t length;  // bytes of text
  std::size_t width;   // columns
  bool space;          // a line may break behind it
  bool newline;        // a line ends behind it
};

// The columns of the code point that starts at p, for the UTF-8 sequence
// of length bytes: 2 for the wide East Asian ranges, else 1.
std::size_t columns_of(const unsigned char* p, std::size_t length) {
  std::uint32_t code = 0;
  if (length == 2) code = (p[0] & 0x1Fu) << 6 | (p[1] & 0x3Fu);
  if (length == 3) code = (p[0] & 0x0Fu) << 12 | (p[1] & 0x3Fu) << 6 | (p[2] & 0x3Fu);
  if (length == 4) {
    code = (p[0] & 0x07u) << 18 | (p[1] & 0x3Fu) << 12 | (p[2] & 0x3Fu) << 6 | (p[3] & 0x3Fu);
  }
  const bool wide = (code >= 0x1100 && code <= 0x115F) || (code >= 0x2E80 && code <= 0xA4CF) ||
                    (code >= 0xAC00 && code <= 0xD7A3) || (code >= 0xF900 && code <= 0xFAFF) ||
                    (code >= 0xFE30 && code <= 0xFE4F) || (code >= 0xFF00 && code <= 0xFF60) ||
                    (code >= 0xFFE0 && code <= 0xFFE6) || (code >= 0x20000 && code <= 0x3FFFD);
  return wide ? 2 : 1;
}

// The length of the UTF-8 sequence at p, at most left bytes; 1 for a byte
// that starts none.
std::size_t sequence_length(const unsigned char* p, std::size_t left) {
  std::size_t length = 1;
  if (p[0] >= 0xC2 && p[0] <= 0xDF) length = 2;
  if (p[0] >= 0xE0 && p[0] <= 0xEF) length = 3;
  if (p[0] >= 0xF0 && p[0] <= 0xF4) length = 4;
  if (length > left) return 1;
  for (std::size_t i = 1; i < length; ++i) {
    if ((p[i] & 0xC0) != 0x80) return 1;
  }
  return length;
}

// The next piece of the string at bytes[*at], moving *at past it.
Piece next_piece(const unsigned char* bytes, std::size_t length, std::size_t* at) {
  Piece piece{};
  const unsigned char c = bytes[*at];
  const char* escape = nullptr;
  switch (c) {
    case '\n':
      escape = "\\n";
      piece.newline = true;
      break;
    case '\t':
      escape = "\\t";
      break;
    case '\r':
      escape = "\\r";
      break;
    case '"':
      escape = "\\\"";
      break;
    case '\\':
      escape = "\\\\";
      break;
    default:
      break;
  }
  if (escape != nullptr) {
    piece.length = std::strlen(escape);
    std::memcpy(piece.text, escape, piece.length);
    piece.width = piece.length;
    ++*at;
    return piece;
  }
  if (c < 0x20 || c == 0x7F) {
    piece.length = 4;
    piece.text[0] = '\\';
    piece.text[1] = static_cast<char>('0' + (c >> 6));
    piece.text[2] = static_cast<char>('0' + ((c >> 3) & 7));
    piece.text[3] = static_cast<char>('0' + (c & 7));
    piece.width = 4;
    ++*at;
    return piece;
  }
  const std::size_t sequence = sequence_length(bytes + *at, length - *at);
  std::memcpy(piece.text, bytes + *at, sequence);
  piece.length = sequence;
  piece.width = sequence == 1 ? 1 : columns_of(bytes + *at, sequence);
  piece.space = c == ' ';
  *at += sequence;
  return piece;
}

// The columns of the whole string, escaped, and whether it holds an LF
// before its end.
void measure(const unsigned char* bytes, std::size_t length, std::size_t* width,
             bool* inner_newline) {
  *width = 0;
  *inner_newline = false;
  for (std::size_t at = 0; at < length;) {
    const Piece piece = next_piece(bytes, length, &at);
    *width += piece.width;
    if (piece.newline && at < length) *inner_newline = true;
  }
}

void put_pieces(std::FILE* out, const unsigned char* bytes, std::size_t from, std::size_t to) {
  for (std::size_t at = from; at < to;) {
    const Piece piece = next_piece(bytes, to, &at);
    std::fwrite(piece.text, 1, piece.length, out);
  }
}

}  // namespace

bool po_can_carry(const unsigned char* bytes, std::size_t length) {
  return std::memchr(bytes, 0, length) == nullptr && std::memchr(bytes, 0x04, length) == nullptr;
}

void write_po_string(std::FILE* out, const char* keyword, const unsigned char* bytes,
                     std::size_t length) {
  std::size_t width = 0;
  bool inner_newline = false;
  measure(bytes, length, &width, &inner_newline);
  const std::size_t keyword_width = std::strlen(keyword);
  if (!inner_newline && keyword_width + 1 + width + 2 <= kPageWidth) {
    std::fprintf(out, "%s \"", keyword);
    put_pieces(out, bytes, 0, length);
    std::fputs("\"\n", out);
    return;
  }
  std::fprintf(out, "%s \"\"\n", keyword);
  // Lines filled greedily: a line ends after a \n, or after the last space
  // that keeps it within the page; a word wider than the page stands alone.
  const std::size_t room = kPageWidth - 2;
  std::size_t line_start = 0;
  std::size_t line_width = 0;
  std::size_t last_break = 0;  // where the line may end, 0 for nowhere yet
  std::size_t width_at_break = 0;
  for (std::size_t at = line_start; at < length;) {
    const Piece piece = next_piece(bytes, length, &at);
    if (line_width + piece.width > room && last_break > line_start) {
      std::fputc('"', out);
      put_pieces(out, bytes, line_start, last_break);
      std::fputs("\"\n", out);
      line_start = last_break;
      line_width -= width_at_break;
      last_break = line_start;
    }
    line_width += piece.width;
    if (piece.space || piece.newline) {
      last_break = at;
      width_at_break = line_width;
    }
    if (piece.newline) {
      std::fputc('"', out);
      put_pieces(out, bytes, line_start, at);
      std::fputs("\"\n", out);
      line_start = at;
      line_width = 0;
      last_break = at;
      width_at_break = 0;
    }
  }
  if (line_start < length) {
    std::fputc('"', out);
    put_pieces(out, bytes, line_start, length);
    std::fputs("\"\n", out);
  }
}

}  // namespace po
