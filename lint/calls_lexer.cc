// The tokens of C and C++ source, read a byte at a time as xgettext reads
// them.

#include "lint/calls_lexer.h"

#include <cstring>

namespace lint {
namespace {

void give(Lexer* lexer, TokenEvent kind, long line, unsigned char byte = 0) {
  if (lexer->event_count < kMaxEvents)
    lexer->events[lexer->event_count++] = Event{kind, byte, line};
}

void give_byte(Lexer* lexer, unsigned char byte) {
  give(lexer, TokenEvent::kStringByte, lexer->token_line, byte);
}

// A character that an escape names, in UTF-8 as xgettext writes it.
void give_character(Lexer* lexer, std::uint32_t c) {
  if (c < 0x80) {
    give_byte(lexer, static_cast<unsigned char>(c));
  } else if (c < 0x800) {
    give_byte(lexer, static_cast<unsigned char>(0xC0 | (c >> 6)));
    give_byte(lexer, static_cast<unsigned char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    give_byte(lexer, static_cast<unsigned char>(0xE0 | (c >> 12)));
    give_byte(lexer, static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F)));
    give_byte(lexer, static_cast<unsigned char>(0x80 | (c & 0x3F)));
  } else {
    give_byte(lexer, static_cast<unsigned char>(0xF0 | ((c >> 18) & 0x07)));
    give_byte(lexer, static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F)));
    give_byte(lexer, static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F)));
    give_byte(lexer, static_cast<unsigned char>(0x80 | (c & 0x3F)));
  }
}

bool is_identifier_byte(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '$' || c >= 0x80;
}

bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }

int hex_value(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool identifier_is(const Lexer& lexer, const char* word) {
  return lexer.identifier_length == std::strlen(word) && std::strcmp(lexer.identifier, word) == 0;
}

// What the identifier just read makes of the quote behind it.
enum class Prefix { kNone, kString, kRaw, kOddRaw };

Prefix prefix_of(const Lexer& lexer) {
  if (identifier_is(lexer, "L") || identifier_is(lexer, "u") || identifier_is(lexer, "U") ||
      identifier_is(lexer, "u8")) {
    return Prefix::kString;
  }
  if (!lexer.cplusplus) return Prefix::kNone;
  if (identifier_is(lexer, "R") || identifier_is(lexer, "u8R")) return Prefix::kRaw;
  // xgettext takes no wide or UTF-16 raw string.
  if (identifier_is(lexer, "LR") || identifier_is(lexer, "uR") || identifier_is(lexer, "UR")) {
    return Prefix::kOddRaw;
  }
  return Prefix::kNone;
}

void start_string(Lexer* lexer, long line) {
  give(lexer, TokenEvent::kStringStart, line);
  lexer->token_line = line;
  lexer->state = LexState::kString;
}

// Reads a byte in code, where a token may begin.
void code_byte(Lexer* lexer, unsigned char c) {
  const long line = lexer->line;
  lexer->token_line = line;
  if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') return;
  if (is_identifier_byte(c) && !is_digit(c)) {
    lexer->identifier[0] = static_cast<char>(c);
    lexer->identifier[1] = 0;
    lexer->identifier_length = 1;
    lexer->state = LexState::kIdentifier;
  } else if (is_digit(c)) {
    give(lexer, TokenEvent::kOther, line);
    lexer->value = c;
    lexer->state = LexState::kNumber;
  } else if (c == '"') {
    start_string(lexer, line);
  } else if (c == '\'') {
    give(lexer, TokenEvent::kOther, line);
    lexer->state = LexState::kCharacter;
  } else if (c == '/') {
    lexer->state = LexState::kSlash;
  } else {
    give(lexer,
         c == '('   ? TokenEvent::kOpen
         : c == ')' ? TokenEvent::kClose
         : c == ',' ? TokenEvent::kComma
                    : TokenEvent::kOther,
         line);
  }
}

// Ends the identifier being read before c, which is read next unless the
// identifier prefixes the literal that c opens. Returns whether c is taken.
bool end_identifier(Lexer* lexer, unsigned char c) {
  const long line = lexer->token_line;
  const Prefix prefix = c == '"' ? prefix_of(*lexer) : Prefix::kNone;
  if (prefix == Prefix::kString) {
    start_string(lexer, line);
    return true;
  }
  if (prefix == Prefix::kRaw || prefix == Prefix::kOddRaw) {
    lexer->odd_raw = prefix == Prefix::kOddRaw;
    give(lexer, lexer->odd_raw ? TokenEvent::kOddString : TokenEvent::kStringStart, line);
    lexer->delimiter_length = 0;
    lexer->state = LexState::kRawDelimiter;
    return true;
  }
  if (c == '\'' && prefix_of(*lexer) == Prefix::kString) {
    give(lexer, TokenEvent::kOther, line);
    lexer->state = LexState::kCharacter;
    return true;
  }
  give(lexer, TokenEvent::kIdentifier, line);
  lexer->state = LexState::kCode;
  return false;
}

void end_string(Lexer* lexer) {
  give(lexer, TokenEvent::kStringEnd, lexer->token_line);
  lexer->state = LexState::kCode;
}

// Reads an escape's letter, behind its backslash.
void escape_byte(Lexer* lexer, unsigned char c) {
  lexer->state = LexState::kString;
  lexer->value = 0;
  lexer->digits = 0;
  switch (c) {
    case 'n':
      return give_byte(lexer, '\n');
    case 't':
      return give_byte(lexer, '\t');
    case 'r':
      return give_byte(lexer, '\r');
    case 'a':
      return give_byte(lexer, '\a');
    case 'b':
      return give_byte(lexer, '\b');
    case 'f':
      return give_byte(lexer, '\f');
    case 'v':
      return give_byte(lexer, '\v');
    // GCC's and Clang's escape, which xgettext 0.21 takes as an e.
    case 'e':
    case 'E':
      return give_byte(lexer, 0x1B);
    case 'x':
      lexer->state = LexState::kHex;
      return;
    case 'u':
    case 'U':
      lexer->wanted_digits = c == 'u' ? 4 : 8;
      lexer->state = LexState::kUniversal;
      return;
    default:
      break;
  }
  if (c >= '0' && c <= '7') {
    lexer->value = c - '0';
    lexer->digits = 1;
    lexer->state = LexState::kOctal;
    return;
  }
  // \\, \', \", \? and, as the compilers read them, escapes C lacks: the
  // byte itself.
  give_byte(lexer, c);
}

// Ends a numeric escape, whose value is a byte, or beyond one a
// character, as xgettext takes it.
void end_number_escape(Lexer* lexer) {
  if (lexer->state == LexState::kOctal || lexer->value < 0x100) {
    give_byte(lexer, static_cast<unsigned char>(lexer->value & 0xFF));
  } else {
    give_character(lexer, lexer->value);
  }
  lexer->state = LexState::kString;
}

// Reads a byte in the state the lexer is in. Returns false when the byte
// ended a token without being part of it, to be read again.
bool state_byte(Lexer* lexer, unsigned char c) {
  switch (lexer->state) {
    case LexState::kCode:
      code_byte(lexer, c);
      return true;
    case LexState::kIdentifier:
      if (!is_identifier_byte(c)) return end_identifier(lexer, c);
      if (lexer->identifier_length < kMaxKeptIdentifier) {
        lexer->identifier[lexer->identifier_length++] = static_cast<char>(c);
        lexer->identifier[lexer->identifier_length] = 0;
      } else {
        lexer->identifier_length = kMaxKeptIdentifier + 1;
      }
      return true;
    case LexState::kNumber: {
      // A pp-number: an exponent's sign and the digit separator of C++14 and
      // C23 stay in it.
      const bool exponent =
          lexer->value == 'e' || lexer->value == 'E' || lexer->value == 'p' || lexer->value == 'P';
      if (is_identifier_byte(c) || c == '.' || c == '\'' || ((c == '+' || c == '-') && exponent)) {
        lexer->value = c;
        return true;
      }
      lexer->state = LexState::kCode;
      return false;
    }
    case LexState::kSlash:
      if (c == '/' || c == '*') {
        lexer->state = c == '/' ? LexState::kLineComment : LexState::kBlockComment;
        return true;
      }
      give(lexer, TokenEvent::kOther, lexer->token_line);
      lexer->state = LexState::kCode;
      return false;
    case LexState::kLineComment:
      if (c == '\n') lexer->state = LexState::kCode;
      return true;
    case LexState::kBlockComment:
      if (c == '*') lexer->state = LexState::kBlockStar;
      return true;
    case LexState::kBlockStar:
      lexer->state = c == '/'   ? LexState::kCode
                     : c == '*' ? LexState::kBlockStar
                                : LexState::kBlockComment;
      return true;
    case LexState::kString:
      if (c == '"' || c == '\n') {
        // A line end ends a literal left open, as xgettext ends it.
        end_string(lexer);
      } else if (c == '\\') {
        lexer->state = LexState::kEscape;
      } else {
        give_byte(lexer, c);
      }
      return true;
    case LexState::kEscape:
      escape_byte(lexer, c);
      return true;
    case LexState::kOctal:
      if (c >= '0' && c <= '7') {
        lexer->value = lexer->value * 8 + (c - '0');
        if (++lexer->digits == 3) end_number_escape(lexer);
        return true;
      }
      end_number_escape(lexer);
      return false;
    case LexState::kHex:
      if (hex_value(c) >= 0) {
        lexer->value = lexer->value * 16 + static_cast<std::uint32_t>(hex_value(c));
        if (lexer->value > 0x10FFFF) lexer->value = 0x10FFFF;
        return true;
      }
      end_number_escape(lexer);
      return false;
    case LexState::kUniversal:
      if (hex_value(c) >= 0 && lexer->digits < lexer->wanted_digits) {
        lexer->value = lexer->value * 16 + static_cast<std::uint32_t>(hex_value(c));
        if (lexer->value > 0x10FFFF) lexer->value = 0x10FFFF;
        if (++lexer->digits == lexer->wanted_digits) {
          give_character(lexer, lexer->value);
          lexer->state = LexState::kString;
        }
        return true;
      }
      give_character(lexer, lexer->value);
      lexer->state = LexState::kString;
      return false;
    case LexState::kCharacter:
      if (c == '\\') lexer->state = LexState::kCharacterEscape;
      if (c == '\'' || c == '\n') lexer->state = LexState::kCode;
      return true;
    case LexState::kCharacterEscape:
      lexer->state = LexState::kCharacter;
      return true;
    case LexState::kRawDelimiter:
      if (c == '(') {
        lexer->state = LexState::kRaw;
      } else if (lexer->delimiter_length < kMaxRawDelimiter && c > ' ' && c < 0x7F && c != ')' &&
                 c != '\\' && c != '"') {
        lexer->delimiter[lexer->delimiter_length++] = static_cast<char>(c);
      } else {
        // No raw string the compilers take, such as one of a delimiter
        // longer than 16 bytes: no text that the lint can know.
        if (!lexer->odd_raw) end_string(lexer);
        give(lexer, TokenEvent::kOther, lexer->token_line);
        lexer->state = LexState::kCode;
        return false;
      }
      return true;
    case LexState::kRaw:
      if (c == ')') {
        lexer->matched = 0;
        lexer->state = LexState::kRawClose;
      } else if (!lexer->odd_raw) {
        give_byte(lexer, c);
      }
      return true;
    case LexState::kRawClose:
      if (lexer->matched < lexer->delimiter_length && c == lexer->delimiter[lexer->matched]) {
        ++lexer->matched;
        return true;
      }
      if (lexer->matched == lexer->delimiter_length && c == '"') {
        if (!lexer->odd_raw) end_string(lexer);
        lexer->state = LexState::kCode;
        return true;
      }
      // A ) of the text, and what followed it of the delimiter.
      if (!lexer->odd_raw) {
        give_byte(lexer, ')');
        for (std::size_t i = 0; i < lexer->matched; ++i) {
          give_byte(lexer, static_cast<unsigned char>(lexer->delimiter[i]));
        }
      }
      lexer->state = LexState::kRaw;
      return false;
  }
  return true;
}

void read_byte(Lexer* lexer, unsigned char c) {
  while (!state_byte(lexer, c)) {
  }
  if (c == '\n') ++lexer->line;
}

bool in_raw_string(const Lexer& lexer) {
  return lexer.state == LexState::kRawDelimiter || lexer.state == LexState::kRaw ||
         lexer.state == LexState::kRawClose;
}

// Gives what a backslash that turned out to splice no lines stands for.
void release_backslash(Lexer* lexer) {
  lexer->spliced_backslash = false;
  read_byte(lexer, '\\');
  if (lexer->splice_cr) read_byte(lexer, '\r');
  lexer->splice_cr = false;
}

}  // namespace

void start_lexer(Lexer* lexer, bool cplusplus) {
  std::memset(lexer, 0, sizeof *lexer);
  lexer->cplusplus = cplusplus;
  lexer->state = LexState::kCode;
  lexer->line = 1;
  lexer->token_line = 1;
}

void lex_byte(Lexer* lexer, unsigned char byte) {
  lexer->event_count = 0;
  // A backslash before a line end splices two lines into one everywhere
  // but in a raw string, before any token is read.
  if (lexer->spliced_backslash) {
    if (byte == '\n') {
      lexer->spliced_backslash = false;
      lexer->splice_cr = false;
      ++lexer->line;
      return;
    }
    if (byte == '\r' && !lexer->splice_cr) {
      lexer->splice_cr = true;
      return;
    }
    release_backslash(lexer);
  }
  if (byte == '\\' && !in_raw_string(*lexer)) {
    lexer->spliced_backslash = true;
    return;
  }
  read_byte(lexer, byte);
}

void end_lexer(Lexer* lexer) {
  lexer->event_count = 0;
  if (lexer->spliced_backslash) release_backslash(lexer);
  switch (lexer->state) {
    case LexState::kIdentifier:
      give(lexer, TokenEvent::kIdentifier, lexer->token_line);
      break;
    case LexState::kOctal:
    case LexState::kHex:
      end_number_escape(lexer);
      end_string(lexer);
      break;
    case LexState::kUniversal:
      give_character(lexer, lexer->value);
      end_string(lexer);
      break;
    case LexState::kString:
    case LexState::kEscape:
      end_string(lexer);
      break;
    case LexState::kRawDelimiter:
    case LexState::kRaw:
    case LexState::kRawClose:
      if (!lexer->odd_raw) end_string(lexer);
      break;
    case LexState::kSlash:
      give(lexer, TokenEvent::kOther, lexer->token_line);
      break;
    default:
      break;
  }
  lexer->state = LexState::kCode;
}

bool is_cplusplus_file(const char* path) {
  const char* dot = std::strrchr(path, '.');
  if (dot == nullptr || std::strchr(dot, '/') != nullptr) return false;
  const char* const extensions[] = {".cc", ".cpp", ".cxx", ".c++", ".C",
                                    ".hh", ".hpp", ".hxx", ".h++", ".H"};
  for (const char* extension : extensions) {
    if (std::strcmp(dot, extension) == 0) return true;
  }
  return false;
}

}  // namespace lint
