// Test support: gettext's catalogs as their tools write them, read
// independently of the tools under test (a PO file as msgunfmt writes it,
// a names file of gettext contexts, a header's plural rule as gettext
// reads it), and the strings glibc looks up (its expansion of the
// <inttypes.h> macros, a key in a catalog's charset).

#ifndef TEXTBALE_TEST_SUPPORT_GETTEXT_CATALOGS_H_
#define TEXTBALE_TEST_SUPPORT_GETTEXT_CATALOGS_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace test_support {

// One entry of a catalog as msgunfmt writes it.
struct PoEntry {
  bool has_context = false;
  std::string context;
  std::string id;
  bool plural = false;
  std::string plural_id;
  std::vector<std::string> forms;  // msgstr, or msgstr[0], msgstr[1], ...
};

// A string of an entry of the names file: the index of its first string,
// whether it names a plural, and its context.
struct NamedString {
  std::int32_t index;
  bool plural;
  bool rule;
  bool has_context;
  std::string context;
};

// The text of a PO string in its quotes, as msgunfmt and the names file
// write it: C's escapes and up to three octal digits.
std::string unescaped(std::string_view quoted);

// The entries of a PO file that msgunfmt wrote, the header first: blocks of
// keywords between blank lines, each string on its keyword's line and the
// lines below it.
std::vector<PoEntry> entries_of(const std::string& file);

// A header field's value, up to its line's end; "" where it has none.
std::string header_field(const std::string& header, const std::string& field);

// The rule of a header's Plural-Forms as gettext reads it, written again
// as "nplurals=N; plural=EXPR;": the first nplurals= and its number after
// any blanks, whatever follows ignored, and the first plural=, its
// expression ending at its ; or the value's end, what follows left out (a
// second ;, an escape written out as text); "" where it gives neither.
std::string rule_as_gettext_reads(const std::string& header);

// The names of a names file of gettext contexts, read as the file says:
// every line that is neither blank nor a comment names the next string, a
// [plural] the next six, each context a PO string or - for none.
std::vector<NamedString> names_of(const std::string& file);

// Whether a string of a catalog names a macro of <inttypes.h>.
bool names_macros(const std::string& text);

// A string with each macro of <inttypes.h> it names expanded, as glibc
// expands it.
std::string expanded(std::string_view text);

// A key in the .mo's own charset, in which glibc looks it up; "" with
// *failed set where it does not convert.
std::string in_charset(const std::string& utf8, const std::string& charset, bool* failed);

// A string as a failure shows it, on one line in C's escapes, so that a
// message of many lines stays readable beside the other.
std::string shown(std::string_view text);

}  // namespace test_support

#endif  // TEXTBALE_TEST_SUPPORT_GETTEXT_CATALOGS_H_
