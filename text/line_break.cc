#include "text/line_break.h"

#include <algorithm>
#include <iterator>

namespace text {

namespace {

using C = LineBreakClass;

constexpr std::uint32_t kRuns[] = {
#include "text/line_break_table.inc"
};

// Classes that rules take together.
constexpr bool is_letter(C c) { return c == C::AL || c == C::HL; }
constexpr bool is_hangul(C c) {
  return c == C::JL || c == C::JV || c == C::JT || c == C::H2 || c == C::H3;
}
constexpr bool is_ideographic(C c) { return c == C::ID || c == C::EB || c == C::EM; }
constexpr bool is_closing(C c) { return c == C::CL || c == C::CP || c == C::CP_EA; }
constexpr bool is_opening(C c) { return c == C::OP || c == C::OP_EA; }

// The classes that break as others do.
constexpr C resolved(C c) {
  switch (c) {
    case C::AI:
    case C::SG:
    case C::XX:
    case C::SA:
      return C::AL;
    case C::CJ:
      return C::NS;
    default:
      return c;
  }
}

// Whether spaces between before and next leave the line unbreakable there:
// nothing breaks before a closing mark, after an opening one, or between
// the pairs that keep together across spaces.
constexpr bool kept_across_spaces(C before, C next) {
  if (next == C::WJ || next == C::ZW || is_closing(next) || next == C::EX || next == C::IS ||
      next == C::SY) {
    return true;
  }
  if (is_opening(before)) return true;
  if (before == C::QU && is_opening(next)) return true;
  if (is_closing(before) && next == C::NS) return true;
  return before == C::B2 && next == C::B2;
}

// Whether the numeric rules keep before and next together.
constexpr bool kept_in_number(C before, C next) {
  if (next == C::PO || next == C::PR) return is_closing(before) || before == C::NU;
  if (next == C::NU) {
    return before == C::PO || before == C::PR || before == C::HY || before == C::IS ||
           before == C::NU || before == C::SY;
  }
  return is_opening(next) && (before == C::PO || before == C::PR);
}

// Whether the Korean syllable rules keep before and next together.
constexpr bool kept_in_syllable(C before, C next) {
  if (before == C::JL) return next == C::JL || next == C::JV || next == C::H2 || next == C::H3;
  if (before == C::JV || before == C::H2) return next == C::JV || next == C::JT;
  if (before == C::JT || before == C::H3) return next == C::JT;
  return (is_hangul(before) && next == C::PO) || (before == C::PR && is_hangul(next));
}

// Whether a line may break between two adjacent characters, neither a
// space nor a mark, by the rules after the one on spaces; the two that
// look further back (a Hebrew letter's hyphen, pairs of regional
// indicators) are the caller's.
constexpr bool breaks_between(C before, C next) {
  if (before == C::WJ || next == C::WJ || before == C::GL) return false;
  if (next == C::GL && before != C::BA && before != C::HY) return false;
  if (is_closing(next) || next == C::EX || next == C::IS || next == C::SY) return false;
  if (kept_across_spaces(before, next)) return false;
  if (before == C::QU || next == C::QU) return false;
  if (before == C::CB || next == C::CB) return true;
  if (next == C::BA || next == C::HY || next == C::NS || before == C::BB) return false;
  if (before == C::SY && next == C::HL) return false;
  if (next == C::IN) return false;
  if ((is_letter(before) && next == C::NU) || (before == C::NU && is_letter(next))) return false;
  if ((before == C::PR && is_ideographic(next)) || (is_ideographic(before) && next == C::PO)) {
    return false;
  }
  if (((before == C::PR || before == C::PO) && is_letter(next)) ||
      (is_letter(before) && (next == C::PR || next == C::PO))) {
    return false;
  }
  if (kept_in_number(before, next) || kept_in_syllable(before, next)) return false;
  if (is_letter(before) && is_letter(next)) return false;
  if ((is_letter(before) || before == C::NU) && next == C::OP) return false;
  if (before == C::CP && (is_letter(next) || next == C::NU)) return false;
  return !(before == C::EB && next == C::EM);
}

// The run that holds a code point.
constexpr CharacterBreaking looked_up(std::uint32_t code_point) {
  const std::uint32_t key = code_point << 8 | 0xFF;
  const std::uint32_t* run = std::upper_bound(std::begin(kRuns), std::end(kRuns), key) - 1;
  return {static_cast<C>(*run & 0x3F), (*run >> 6) & 3};
}

// ASCII, which most text is, without the search.
struct AsciiBreaking {
  CharacterBreaking of[0x80];
};
constexpr AsciiBreaking ascii_breaking() {
  AsciiBreaking ascii{};
  for (std::uint32_t c = 0; c < 0x80; ++c) ascii.of[c] = looked_up(c);
  return ascii;
}
constexpr AsciiBreaking kAscii = ascii_breaking();

// breaks_between and kept_across_spaces for every pair of classes, and
// the classes that no rule but theirs touches.
constexpr LineBreakPairs line_break_pairs() {
  LineBreakPairs table{};
  for (std::size_t b = 0; b < kLineBreakClassCount; ++b) {
    for (std::size_t n = 0; n < kLineBreakClassCount; ++n) {
      const C before = static_cast<C>(b);
      const C next = static_cast<C>(n);
      table.of[b][n] =
          static_cast<std::uint8_t>((breaks_between(before, next) ? kBreaksBetween : 0) |
                                    (kept_across_spaces(before, next) ? 0 : kBreaksAcrossSpaces));
    }
    table.plain[b] = true;
  }
  for (C c : {C::BK, C::CR, C::LF, C::NL, C::CM, C::ZWJ, C::ZW, C::SP, C::RI, C::HL, C::AI, C::SG,
              C::XX, C::SA, C::CJ}) {
    table.plain[static_cast<std::size_t>(c)] = false;
  }
  return table;
}

}  // namespace

constexpr LineBreakPairs kLineBreakPairs = line_break_pairs();

CharacterBreaking character_breaking(std::uint32_t code_point) {
  if (code_point < 0x80) return kAscii.of[code_point];
  return looked_up(code_point);
}

bool may_break_before_any(LineBreakState* state, LineBreakClass next) {
  next = resolved(next);
  const bool marks = next == C::CM || next == C::ZWJ;
  if (!state->started) {
    *state = LineBreakState{};
    state->started = true;
    state->before = marks ? C::AL : next;
    state->joined = next == C::ZWJ;
    state->regional_open = next == C::RI;
    return false;
  }
  if (next == C::SP) {
    state->spaces = true;
    state->joined = false;
    return false;
  }
  const C before = state->before;
  const bool line_end = next == C::BK || next == C::CR || next == C::LF || next == C::NL;
  const bool after_line_end =
      before == C::BK || before == C::CR || before == C::LF || before == C::NL;
  // A mark belongs to the character before it, unless that is a space or
  // a line end; then it stands as a letter. A regional indicator that a
  // mark follows pairs with no other, as gettext's tools take it.
  if (marks && !state->spaces && before != C::BK && before != C::CR && before != C::LF &&
      before != C::NL && before != C::ZW) {
    state->joined = next == C::ZWJ;
    state->regional_open = false;
    return false;
  }
  const C taken = marks ? C::AL : next;
  bool breaks;
  if (line_end) {
    breaks = false;
  } else if (after_line_end) {
    breaks = true;
  } else if (before == C::ZW) {
    breaks = next != C::ZW;
  } else if (state->joined && !state->spaces) {
    breaks = false;
  } else if (state->spaces) {
    breaks =
        (kLineBreakPairs.of[static_cast<std::size_t>(before)][static_cast<std::size_t>(taken)] &
         kBreaksAcrossSpaces) != 0;
  } else if (state->after_hebrew) {
    breaks = taken == C::CB;
  } else if (before == C::RI && taken == C::RI) {
    breaks = !state->regional_open;
  } else {
    breaks =
        (kLineBreakPairs.of[static_cast<std::size_t>(before)][static_cast<std::size_t>(taken)] &
         kBreaksBetween) != 0;
  }
  state->after_hebrew = before == C::HL && (taken == C::HY || taken == C::BA) && !state->spaces;
  state->regional_open =
      taken == C::RI && !(before == C::RI && state->regional_open && !state->spaces);
  state->before = taken;
  state->spaces = false;
  state->joined = next == C::ZWJ;
  return breaks;
}

bool may_break_before_word(LineBreakState* state, LineBreakClass first, LineBreakClass last) {
  const bool breaks = may_break_before(state, first);
  // Inside the run nothing but the last class is left to remember.
  state->before = last;
  return breaks;
}

}  // namespace text
