// The gettext calls of a C or C++ file, found as xgettext finds them with
// its default keywords for C and -k_ -kN_: each call whose context, msgid
// and msgid_plural arguments are string literals, concatenated across
// lines, with <inttypes.h>'s macros among them taken as xgettext writes
// them ("%" PRIu64 is "%<PRIu64>"). A call with any other argument there
// holds a text the lint cannot know, and is passed over; calls inside the
// other arguments are found all the same.

#ifndef TEXTBALE_LINT_CALLS_SCAN_H_
#define TEXTBALE_LINT_CALLS_SCAN_H_

#include <cstddef>
#include <cstdint>

#include "lint/calls_lexer.h"
#include "source/source_reader.h"

namespace lint {

// The most bytes of a call's text kept: one more than any string of a
// table, so that a longer one is known to be no string of it.
inline constexpr std::size_t kMaxCallText = source::kMaxStringBytes + 1;

// The most calls waiting for their text while calls in an argument before
// it (dgettext's domain) are read: deeper ones are not checked.
inline constexpr std::size_t kMaxWaitingCalls = 16;

// One text of a call.
struct CallText {
  bool given;          // the keyword takes this argument
  bool ended;          // a NUL ended the text, as it ends the program's string
  bool too_long;       // longer than kMaxCallText; bytes holds its start
  std::size_t length;  // bytes kept
  char bytes[kMaxCallText];
};

enum Role : std::uint8_t { kContextRole, kMsgidRole, kPluralRole, kRoleCount };

// A call found.
struct Call {
  const char* keyword;    // as written
  long line;              // of its msgid's first literal, as xgettext's reference gives it
  const CallText* texts;  // kRoleCount of them
};

// A call begun and not yet ended.
struct OpenCall {
  std::uint8_t keyword;   // its row in the keyword table
  long depth;             // of the parentheses inside it
  std::uint8_t argument;  // counted from 1
  std::uint8_t state;     // of the argument being read
  long line;              // of its msgid's first token
};

// Told of each call found, in the order its texts end.
using FoundCall = void (*)(void* caller, const Call& call);
// Told of a call not checked, nested past kMaxWaitingCalls.
using UncheckedCall = void (*)(void* caller, long line, const char* keyword);

struct Scan {
  Lexer lexer;
  FoundCall found;
  UncheckedCall unchecked;
  void* caller;
  long depth;   // of parentheses in the file
  int pending;  // the keyword read, waiting for its (, or -1
  long pending_line;
  OpenCall calls[kMaxWaitingCalls];
  std::size_t call_count;  // the last is the one whose texts are read
  CallText texts[kRoleCount];
};

// Starts finding the calls of a file, C++ where cplusplus is set.
void start_scan(Scan* scan, bool cplusplus, FoundCall found, UncheckedCall unchecked, void* caller);

// Reads bytes of the file, in order.
void scan_bytes(Scan* scan, const unsigned char* bytes, std::size_t length);

// Ends the file.
void end_scan(Scan* scan);

// Whether name is a macro of <inttypes.h> that xgettext takes as part of
// a literal: PRI, a conversion of d i o u x X, and 8, 16, 32, 64, LEAST
// or FAST and one of those, MAX or PTR.
bool is_inttypes_macro(const char* name, std::size_t length);

}  // namespace lint

#endif  // TEXTBALE_LINT_CALLS_SCAN_H_
