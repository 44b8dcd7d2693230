// The directives of a string that a program may pass to printf, read as
// printf reads them and judged as gettext judges them: every % starts a
// directive, flags included ("50% off" holds "% o"), and %% is one that
// takes no argument. What msgfmt refuses in a c-format string is a fault
// of the string (a conversion printf lacks, such as a time format's %H or
// C23's %w8i, a string that ends inside a directive, arguments numbered
// badly), and the directives printf lacks are kept, so that time formats
// and a program's own formatters (%B) are told apart. The <inttypes.h>
// macros, written as msgfmt reads them in a c-format string ("%<PRId64>",
// with flags, width, precision and n$), are conversions of their own
// kinds. A translation may use glibc's flag I, locale digits; an original
// may not, as xgettext reads originals.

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

// What msgfmt refuses in a c-format string; the first found is kept.
enum class FormatFault {
  kNone,
  kUnfinished,         // the string ends inside a directive
  kUnknownConversion,  // a directive whose conversion printf lacks ("%k", "%H", "%w8i")
  kUnknownMacro,       // a <...> that is no <inttypes.h> macro, or has no >
  kArgumentZero,       // "%0$d": printf numbers arguments from 1
  kMixedNumbering,     // numbered arguments beside unnumbered ones
  kSkippedArgument,    // numbered arguments past one that none takes
  kTwoKinds,           // one numbered argument taken as two kinds
};

// How a string is read: an original as xgettext reads a msgid, a
// translation as msgfmt reads a msgstr, which may use glibc's flag I.
enum class Reading { kOriginal, kTranslation };

// What a string's directives are.
struct Directives {
  bool any_percent;                // a % anywhere
  bool unfinished;                 // the string ends inside a directive, which msgfmt refuses
  bool printf_any;                 // at least one printf conversion, %% not counted
  std::size_t directive_count;     // every directive, %% and faulty ones counted
  bool unlikely_intentional;       // a %% with something between its signs ("%2%")
  FormatFault fault;               // the first fault, kNone for none
  std::size_t fault_offset;        // where its directive starts
  std::size_t fault_length;        // the directive's bytes
  std::size_t fault_argument;      // the argument it concerns, for a skipped or twice-taken one
  std::size_t count;               // arguments the conversions take, at most kMaxConversions
  bool too_many;                   // more than kMaxConversions, or a position past them
  char kinds[kMaxConversions][4];  // argument p - 1: its kind, such as "d", "ld", "s"
  char written[160];               // the printf conversions as written, separated by spaces
  std::size_t foreign_count;       // directives printf lacks, each kept once
  bool foreign_too_many;           // more than kMaxForeign of them
  char foreign[kMaxForeign][4];    // each as its letters, such as "H", "OH", "B"
};

// Finds the directives in the length bytes at text, read as reading says.
// A c-format original reads alike either way, as the flag I is a fault in
// an original.
void find_directives(const char* text, std::size_t length, Directives* directives,
                     Reading reading = Reading::kTranslation);

// Whether two strings' printf conversions take the same arguments, as
// msgfmt -c compares them: the same kinds in the same order, or at the
// same positions where they number them (%2$s). %d and %i, the o, u, x and
// X kinds, and the floating kinds count as alike, signed and unsigned
// integers not; length modifiers count as msgfmt reads them (%lf is %f,
// %hs is %s, %qd is %lld); a * width takes an int, as %d does.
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

// Whether name, of length bytes, is one of <inttypes.h>'s printf macros
// (PRId8 to PRIXPTR), which a c-format string writes as %<PRId64>.
bool is_inttypes_macro(const char* name, std::size_t length);

// Whether an original is a printf format, as xgettext flags a string
// c-format: read as an original, it has no fault and at least one
// directive, %% counted ("abc%%"), and no %% with anything between its
// signs ("%2%"), which is seldom meant. Shared by every tool that says so,
// such as a PO file's c-format flag; its translations are then held to it
// as msgfmt -c holds them.
bool is_printf_format(const char* text, std::size_t length);

// The same of directives that find_directives found in an original.
bool is_printf_format(const Directives& original);

// What is wrong with a string's directives, as a phrase for a message
// ('"%k" is no printf conversion'), from the string they were found in;
// empty for no fault.
void describe_fault(const Directives& directives, const char* text, char* out, std::size_t size);

}  // namespace text

#endif  // TEXTBALE_TEXT_PRINTF_FORMAT_H_
