// The directives of a string that a program may pass to printf, as the
// lint and the PO tools read them: the printf conversions, with the
// arguments they take, and the directives printf does not have (a time
// format's %H, a program's own %B), which mark a string as no printf
// format, or not only one.
//
// A % that starts no directive is text: %% is a percent sign, and so is a
// % whose space or - flag runs straight into a word ("50% off",
// "Invalid %-encoding"), where printf would read a conversion. A string
// that ends inside a directive ("%3d %") is marked unfinished, as msgfmt
// refuses it. The <inttypes.h> macros, written as msgfmt reads them in a
// c-format string ("%<PRId64>", with flags, width, precision and n$), are
// conversions of their own kinds. The %n conversions, through which
// printf writes, are also read as printf itself reads them.

#ifndef TEXTBALE_TEXT_PRINTF_FORMAT_H_
#define TEXTBALE_TEXT_PRINTF_FORMAT_H_

#include <cstddef>

namespace text {

// The most arguments compared in one string: more than a source line of
// 16,383 bytes can take (each conversion takes at least two bytes, "%d",
// and at most two arguments in three, "%*d"), so that every string's
// conversions are compared whole. More count as a difference.
inline constexpr std::size_t kMaxConversions = 16384;

// The most directives that printf lacks kept for one string; more count
// as a difference.
inline constexpr std::size_t kMaxForeign = 16;

// What a string's directives are.
struct Directives {
  bool any_percent;                // a % anywhere, even one that is text
  bool unfinished;                 // the string ends inside a directive, which msgfmt refuses
  bool printf_any;                 // at least one printf conversion, %% not counted
  std::size_t count;               // arguments the conversions take, at most kMaxConversions
  bool too_many;                   // more than kMaxConversions, or a position past them
  char kinds[kMaxConversions][4];  // argument p - 1: its kind, such as "d", "ld", "s", "*"
  char written[160];               // the printf conversions as written, separated by spaces
  std::size_t foreign_count;       // directives printf lacks, each kept once
  bool foreign_too_many;           // more than kMaxForeign of them
  char foreign[kMaxForeign][4];    // each as its letters, such as "H", "OH", "B"
};

// Finds the directives in the length bytes at text.
void find_directives(const char* text, std::size_t length, Directives* directives);

// Whether two strings' printf conversions take the same arguments: the
// same kinds in the same order, or at the same positions where they number
// them (%2$s). %d and %i, the o, u, x and X kinds, and the floating kinds
// count as alike; length modifiers count; a * width takes an int.
bool same_arguments(const Directives& a, const Directives& b);

// Whether the arguments of form are among those of original, as msgfmt
// holds a plural form that serves a single count: it may leave arguments
// out, but takes none that original lacks and each of the same kind.
bool arguments_within(const Directives& form, const Directives& original);

// Whether two strings hold the same directives that printf lacks, in any
// order.
bool same_foreign_directives(const Directives& a, const Directives& b);

// Whether the directives printf lacks are a time format's (strftime's):
// one of them is a month, year, zone, minute, day of the year or weekday
// number (%b %h %j %k %l %r %w %y %z %M %Y %Z, or %OM and the like), which
// no program's own formatter is known to take. Its other directives are
// then a time format's too, whatever printf would make of them (%a, %e).
bool looks_like_time_format(const Directives& directives);

// The length of the directive whose % starts the length bytes at text, as
// msgfmt's c-format reading takes it: a position, flags, width, precision,
// an <inttypes.h> macro or length letters, and the conversion character;
// up to the end where the text ends first. Wrapping keeps it whole.
std::size_t printf_directive_length(const char* text, std::size_t length);

// Whether a string is a printf format: it holds at least one printf
// conversion and no directive that printf lacks. Shared by every tool
// that says so, such as a PO file's c-format flag.
bool is_printf_format(const char* text, std::size_t length);

}  // namespace text

#endif  // TEXTBALE_TEXT_PRINTF_FORMAT_H_
