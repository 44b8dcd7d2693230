// Where a line of text may break, and how many columns its characters
// take, as Unicode's line breaking rules and East Asian widths give them:
// the breaks that gettext's tools take when they wrap a PO file's long
// lines, after spaces, after '/' and '-', between ideographs, never before
// a closing mark or inside a number. The character data is one table of
// runs (line_break_table.inc), made from Unicode's files by
// make_line_break_table.py.

#ifndef TEXTBALE_TEXT_LINE_BREAK_H_
#define TEXTBALE_TEXT_LINE_BREAK_H_

#include <cstddef>
#include <cstdint>

namespace text {

// Unicode's line breaking classes, with complex-context letters and marks
// (SA) read as letters, and opening and closing marks of East Asian width
// apart from the others, since they break otherwise beside letters.
enum class LineBreakClass : std::uint8_t {
  BK,
  CR,
  LF,
  CM,
  NL,
  SG,
  WJ,
  ZW,
  GL,
  SP,
  ZWJ,
  B2,
  BA,
  BB,
  HY,
  CB,
  CL,
  CP,
  EX,
  IN,
  NS,
  OP,
  QU,
  IS,
  NU,
  PO,
  PR,
  SY,
  AI,
  AL,
  CJ,
  EB,
  EM,
  H2,
  H3,
  HL,
  ID,
  JL,
  JV,
  JT,
  RI,
  SA,
  XX,
  OP_EA,
  CP_EA,
};

// What the table says of one code point.
struct CharacterBreaking {
  LineBreakClass line_break;  // its class
  std::size_t columns;        // 0 for marks and format characters, 2 for wide, else 1
};

CharacterBreaking character_breaking(std::uint32_t code_point);

// Where a line stands as its characters are taken one by one.
struct LineBreakState {
  bool started;           // a character has been taken
  LineBreakClass before;  // the last character's class but spaces and marks
  bool spaces;            // spaces follow it
  bool joined;            // the last character was a zero width joiner
  bool after_hebrew;      // before is a hyphen or break-after behind a Hebrew letter
  bool regional_open;     // before is a regional indicator that opens a pair
};

// The pair table that most characters are decided by, made in
// line_break.cc from the rules; for may_break_before alone.
inline constexpr std::size_t kLineBreakClassCount =
    static_cast<std::size_t>(LineBreakClass::CP_EA) + 1;
struct LineBreakPairs {
  std::uint8_t of[kLineBreakClassCount][kLineBreakClassCount];  // kBreaks... bits
  bool plain[kLineBreakClassCount];  // a class the rules take by the pairs alone
};
inline constexpr std::uint8_t kBreaksBetween = 1;       // with nothing between the two
inline constexpr std::uint8_t kBreaksAcrossSpaces = 2;  // with spaces between them
extern const LineBreakPairs kLineBreakPairs;

// may_break_before for any character: marks, line ends, the start of a
// text and the rules that look further back.
bool may_break_before_any(LineBreakState* state, LineBreakClass next);

// Whether a line may break before a character of class next, the state
// then moved past it. The first character of a text never breaks.
inline bool may_break_before(LineBreakState* state, LineBreakClass next) {
  const auto b = static_cast<std::size_t>(state->before);
  const auto n = static_cast<std::size_t>(next);
  if (!state->started || state->joined || state->after_hebrew) {
    return may_break_before_any(state, next);
  }
  if (next == LineBreakClass::SP) {
    state->spaces = true;
    return false;
  }
  if (!kLineBreakPairs.plain[n] || !kLineBreakPairs.plain[b]) {
    return may_break_before_any(state, next);
  }
  const bool breaks =
      (kLineBreakPairs.of[b][n] & (state->spaces ? kBreaksAcrossSpaces : kBreaksBetween)) != 0;
  state->before = next;
  state->spaces = false;
  return breaks;
}

// Whether a letter or digit is one that no break parts from its neighbours
// of the same kind (AL or NU): a run of them breaks, if anywhere, before
// its first.
inline bool is_word_class(LineBreakClass c) {
  return c == LineBreakClass::AL || c == LineBreakClass::NU;
}

// Whether a line may break before a run of word characters (is_word_class)
// that begins with class first and ends with class last, the state then
// moved past it: as may_break_before over each of them.
bool may_break_before_word(LineBreakState* state, LineBreakClass first, LineBreakClass last);

}  // namespace text

#endif  // TEXTBALE_TEXT_LINE_BREAK_H_
