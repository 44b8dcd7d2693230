// The tokens of C and C++ source as xgettext reads them, for finding a
// program's gettext calls: fed one byte at a time, so that no token, a
// literal of any length included, is bounded by a buffer. Comments and
// blanks give nothing; preprocessor lines are read as code, as xgettext
// reads them; a string literal's bytes come out with C's escapes undone.

#ifndef TEXTBALE_LINT_CALLS_LEXER_H_
#define TEXTBALE_LINT_CALLS_LEXER_H_

#include <cstddef>
#include <cstdint>

namespace lint {

// The longest identifier kept whole: longer than any keyword or
// <inttypes.h> macro, so a longer one is just some other name.
inline constexpr std::size_t kMaxKeptIdentifier = 31;

enum class TokenEvent : std::uint8_t {
  kIdentifier,   // a name, its text in Lexer::identifier
  kStringStart,  // a string literal begins
  kStringByte,   // one byte of its text, escapes undone
  kStringEnd,    // it ends
  kOddString,    // a literal whose text xgettext does not take (LR"(...)")
  kOpen,         // (
  kClose,        // )
  kComma,        // ,
  kOther,        // any other token: a number, a character literal, a punctuator
};

struct Event {
  TokenEvent kind;
  unsigned char byte;  // of kStringByte
  long line;           // where the token begins
};

enum class LexState : std::uint8_t {
  kCode,
  kIdentifier,
  kNumber,
  kSlash,
  kLineComment,
  kBlockComment,
  kBlockStar,
  kString,
  kEscape,
  kOctal,
  kHex,
  kUniversal,
  kCharacter,
  kCharacterEscape,
  kRawDelimiter,
  kRaw,
  kRawClose,
};

// The most bytes of a raw string's delimiter, as C++ has it.
inline constexpr std::size_t kMaxRawDelimiter = 16;

// The most events one byte gives: the ) and the delimiter's bytes that a
// raw string's false end turns out to be text, and the byte itself; or an
// identifier's end, a token, and the four bytes of a universal
// character's UTF-8.
inline constexpr std::size_t kMaxEvents = kMaxRawDelimiter + 8;

struct Lexer {
  bool cplusplus;  // raw strings are read, as in C++
  LexState state;
  long line;                                // of the next byte
  long token_line;                          // where the token being read began
  bool spliced_backslash;                   // a backslash that may begin a line splice waits
  bool splice_cr;                           // the waiting backslash was followed by a CR
  char identifier[kMaxKeptIdentifier + 1];  // the name being read, NUL-terminated
  std::size_t identifier_length;            // its bytes, kMaxKeptIdentifier + 1 when longer
  bool odd_raw;                             // the raw string has a prefix xgettext refuses
  char quote;                               // of the character literal being read
  std::uint32_t value;                      // of the escape being read
  int digits;                               // of the escape being read
  int wanted_digits;                        // of a universal character name
  char delimiter[kMaxRawDelimiter];         // of the raw string being read
  std::size_t delimiter_length;
  std::size_t matched;  // bytes of ")delimiter" matched so far
  Event events[kMaxEvents];
  std::size_t event_count;  // events the last byte gave
};

// Starts reading a file, as C++ where cplusplus is set.
void start_lexer(Lexer* lexer, bool cplusplus);

// Reads one byte; lexer->events holds what it gave.
void lex_byte(Lexer* lexer, unsigned char byte);

// Ends the file; lexer->events holds what the last token gave.
void end_lexer(Lexer* lexer);

// Whether a file of this name is C++ to xgettext: .cc, .cpp, .cxx, .c++,
// .C, .hh, .hpp, .hxx, .h++, .H; anything else is C.
bool is_cplusplus_file(const char* path);

}  // namespace lint

#endif  // TEXTBALE_LINT_CALLS_LEXER_H_
