// The printf conversions of a string, as a translated string must keep
// them: the same kinds of argument in the same order, or at the same
// positions where the conversions number them (%2$s).

#ifndef TEXTBALE_LINT_PRINTF_FORMAT_H_
#define TEXTBALE_LINT_PRINTF_FORMAT_H_

#include <cstddef>

namespace lint {

// The most conversions compared in one string; more count as a difference.
inline constexpr std::size_t kMaxConversions = 32;

// The arguments a string's conversions take.
struct Conversions {
  std::size_t count;               // arguments taken, at most kMaxConversions
  bool too_many;                   // more than kMaxConversions
  char kinds[kMaxConversions][4];  // argument p - 1: its kind, such as "d", "ld", "s", "*"
  char written[160];               // the conversions as written, separated by spaces
};

// Finds the conversions in the length bytes at text. %% takes no argument.
void find_conversions(const char* text, std::size_t length, Conversions* conversions);

// Whether two strings' conversions take the same arguments.
bool same_conversions(const Conversions& a, const Conversions& b);

}  // namespace lint

#endif  // TEXTBALE_LINT_PRINTF_FORMAT_H_
