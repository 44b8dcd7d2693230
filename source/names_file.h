// A names file: the names that code, translators and their tools know an
// original's strings by, kept beside the original (en.names beside en.txt).
// Each line that is neither blank nor a comment (# after optional blanks)
// names the next string of the original, in order: an identifier, then
// optionally blanks and a note for translators. A "#, c-format" or
// "#, no-c-format" line right before a name flags its string, as the flag
// of a PO entry does. NAME[plural] names the
// next six strings, the forms of a plural (the original's singular and
// plural, then four empty ones); NAME[plural-rule] names the string that
// holds the table's plural rule, which a file with a plural names once. The file is UTF-8 with CR
// LF or LF line ends; a line holds at most kMaxNamesLineBytes bytes.
//
// A file whose first line that is not blank is "#! gettext-contexts" gives
// each string the context gettext gives it, apart from its name: behind
// the name stands the context as a PO string ("menu|Open", any text in
// PO's escapes) or - for none, which differs from an empty one, as in
// gettext; its note is in PO's escapes too, \n between its lines. Several
// strings may share a context. Its lines may be as long as such a context
// and note make them.
//
// Every name is kept, in fixed memory, for finding a string by its name;
// a note and a context are kept by where they lie, to be read again from
// the file.

#ifndef TEXTBALE_SOURCE_NAMES_FILE_H_
#define TEXTBALE_SOURCE_NAMES_FILE_H_

#include <cstddef>
#include <cstdint>

#include "platform/input.h"
#include "source/identifiers.h"
#include "source/source_reader.h"
#include "text/text_index.h"
#include "textbale/plural_rule.h"
#include "textbale/string_table.h"

namespace source {

// The most bytes of a line, its line end not counted.
inline constexpr std::size_t kMaxNamesLineBytes = 1024;
// The word that declares gettext's contexts, behind "#!".
inline constexpr char kContextsWord[] = "gettext-contexts";
// The most bytes of a line of a file of contexts: its context and its
// note may each be as long as a string in escapes.
inline constexpr std::size_t kMaxContextNamesLineBytes = 2 * kMaxEscapedLineBytes;
// The name a header gives the count of strings, which no string may take.
inline constexpr char kStringCountName[] = "string_count";
// The most bytes of a names file copied from a pipe: a line for each
// string and as many comment lines again.
inline constexpr std::uint64_t kMaxCopiedNames =
    std::uint64_t{2} * (string_table::kMaxStringCount + 1) * (kMaxContextNamesLineBytes + 2) +
    65536;

// Whether a string is a C format, as a "#, c-format" or "#, no-c-format"
// line right before its name says, as a PO entry's flag says it; else as
// its text shows.
enum class FormatFlag : std::uint8_t { kNone, kCFormat, kNoCFormat };

// The flag that a PO flags line gives after its "#," (the bytes from p to
// end), as gettext reads it: c-format or no-c-format among its words, the
// last winning over flag, which it keeps where there is neither.
FormatFlag format_flag_of(const char* p, const char* end, FormatFlag flag);

// What a name names.
enum class NameKind : std::uint8_t {
  kString,      // one string
  kPlural,      // the first of a plural's kPluralSlots strings
  kPluralForm,  // a later form of the plural before it, which has no name of its own
  kPluralRule,  // the string that holds the plural rule
};

// The names of an original's strings, in its order, indexed by string: the
// later forms of a plural have an empty name.
struct Names {
  std::int32_t count;                                         // strings named
  bool too_many;                                              // names past the most a table holds
  std::int32_t first_plural;                                  // the first plural's string, or -1
  std::int32_t plural_rule;                                   // the rule's string, or -1
  NameKind kinds[string_table::kMaxStringCount];              // what names each string
  std::uint32_t starts[string_table::kMaxStringCount + 1];    // where each name begins in bytes
  long lines[string_table::kMaxStringCount];                  // the line that gives it
  std::uint64_t note_offsets[string_table::kMaxStringCount];  // where its note lies in the file
  std::uint16_t note_lengths[string_table::kMaxStringCount];  // its note's bytes, 0 for none
  FormatFlag format_flags[string_table::kMaxStringCount];     // the flag before its name
  bool contexts;                                              // the file gives gettext contexts
  bool has_context[string_table::kMaxStringCount];            // a context, not none, is given
  std::uint64_t context_offsets[string_table::kMaxStringCount];  // where it lies, in escapes
  std::uint16_t context_lengths[string_table::kMaxStringCount];  // its bytes there
  text::TextIndex index;                                         // the names, by hash
  std::int32_t strings[text::kTextIndexSlots];                   // the string that each slot names
  char bytes[string_table::kMaxStringCount * kMaxNameLength];    // the names, one after another
};

// Bytes read ahead while a names file is read: more than its longest line.
inline constexpr std::size_t kNamesReadSize = 2 * kMaxContextNamesLineBytes + 4096;

// The reading of a names file.
struct NamesReading {
  platform::Input* input;       // the file
  std::size_t begin;            // first byte of buffer not yet read
  std::size_t end;              // one past the last byte in buffer
  std::uint64_t position;       // offset of buffer[0] from where reading began
  bool at_end;                  // the file has given its last byte
  long line;                    // lines read
  std::size_t line_limit;       // the most bytes of a line
  bool named;                   // a name was read, behind which nothing declares contexts
  FormatFlag flag;              // the flag of the lines since the last name
  char buffer[kNamesReadSize];  // bytes read ahead
};

// Told of each fault of a names file: the line and what is wrong, as a
// sentence without a full stop.
using ReportNameFault = void (*)(void* caller, long line, const char* what);

// Where faults go, and how many there were.
struct NameFaults {
  ReportNameFault report;  // told of each
  void* caller;            // passed to report
  long count;              // faults reported
};

enum class NamesRead {
  kRead,        // every line was read; faults.count says whether any was wrong
  kReadFailed,  // the file could not be read; *why holds the system's reason
  kTooLong,     // a copy of the file would pass kMaxCopiedNames
};

// Reads every line of the names file that input reads into names, telling
// faults of every line that is wrong: a line too long or not UTF-8, a name
// that is no identifier, too long, a keyword of C or C++, string_count, or
// the name of an earlier line, a kind other than [plural] and
// [plural-rule], a second [plural-rule], a [plural] without one. Names are
// indexed under key, the run's own.
NamesRead read_names(platform::Input* input, NamesReading* reading, Names* names,
                     const text::HashKey& key, NameFaults* faults, int* why);

// Tells a fault when names does not name every one of the string_count
// strings of the original, and no more: at the line of the first name too
// many, or, for too few, at the file's last line.
void check_name_count(const Names& names, std::int32_t string_count, const char* original,
                      long last_line, NameFaults* faults);

// The plural whose forms string i is among, its first string; -1 where
// string i is no form of a plural.
inline std::int32_t plural_of(const Names& names, std::int32_t i) {
  while (i >= 0 && names.kinds[i] == NameKind::kPluralForm) --i;
  return i >= 0 && names.kinds[i] == NameKind::kPlural ? i : -1;
}

// The name of string i, length bytes, not NUL-terminated.
inline const char* name_of(const Names& names, std::int32_t i, std::size_t* length) {
  *length = names.starts[i + 1] - names.starts[i];
  return names.bytes + names.starts[i];
}

// The string that name names, or -1 for none.
std::int32_t find_name(const Names& names, const char* name, std::size_t length);

// Reads the note of string i again from the file that reread_input gives,
// where the reading began at start, into note, its escapes undone in a
// file of contexts; *length 0 for none. Returns false when it cannot be
// read.
bool read_note(const Names& names, std::int32_t i, platform::File file, std::uint64_t start,
               char* note, std::size_t size, std::size_t* length);

// Reads the context of string i again the same way, its escapes undone:
// false when it cannot be read. A string with none (or of a file that
// gives none) has *length 0 and names.has_context[i] false.
bool read_context(const Names& names, std::int32_t i, platform::File file, std::uint64_t start,
                  char* context, std::size_t size, std::size_t* length);

// Tells faults of each name, and of the count's constant, that prefix
// turns into an identifier no header can declare (a keyword, a reserved
// name, a predefined macro), into the header's include guard, or into a
// name that the C library's headers declare (library_header), which code
// includes first, at the name's line; without a prefix, the names alone
// are checked for that last. prefix is one that is_prefix takes.
void check_prefix(const Names& names, const char* prefix, NameFaults* faults);

}  // namespace source

#endif  // TEXTBALE_SOURCE_NAMES_FILE_H_
