// What import does for every string that an entry may give: the entry of
// a string's key found among the PO file's, a form of it checked for what
// a source line holds and converted to the sources' code page, and the
// counts of what the import came to.

#ifndef TEXTBALE_PO_ENTRY_IMPORT_H_
#define TEXTBALE_PO_ENTRY_IMPORT_H_

#include <cstddef>
#include <cstdint>

#include "po/commands.h"
#include "source/source_writer.h"

namespace po {

// What the import came to, for --statistics.
struct Counts {
  long translated;    // strings that took their entry's msgstr
  long fuzzy;         // entries flagged fuzzy, which took the fallback
  long untranslated;  // entries with no msgstr, and strings with no entry
  long lf_only;       // strings with no entry that one has but for their trailing LF
};

// Why a line of a source written so cannot hold a form of an entry
// (form names it: "the msgstr", "msgstr[1]") as its string, into what;
// false when it can.
bool line_fault(source::SourceForm written, const PoString& s, const PoString& id, const char* form,
                char* what, std::size_t size);

// The name of form k of an entry in messages.
void form_name(const Entry& entry, std::size_t k, char* name, std::size_t size);

// Says that the entry's translation cannot stand as a source line's
// string, why, and what takes the fallback: the string, or of a plural
// every form.
void warn_unheld(const Request& request, const Entry& entry, const char* why, bool plural);

// Form k of the entry found, in the sources' code page into converted
// (4 * kMaxString bytes), which must hold every character; *held says
// whether it is still one line's string: a code page may give a character
// the byte of a CR, an LF or a NUL.
int form_in_code_page(const Request& request, ImportWork* work, const Entry& entry, std::size_t k,
                      bool original_lf, bool plural, unsigned char* converted, std::size_t* length,
                      bool* held);

// Finds the entry of key into work->po_index.entry; *found says whether
// there is a live one, which is then marked as taken.
int find_live_entry(const Request& request, ImportWork* work, const Key& key, bool* found);

// Finds the entry of string i of the original, which lies at offset, into
// work->po_index.entry; *found says whether there is a live one. *key is
// the string's text in UTF-8, as the PO file holds it.
int find_entry_of(const Request& request, ImportWork* work, source::Line original,
                  std::uint64_t offset, std::int32_t i, const unsigned char** key,
                  std::size_t* key_length, bool* found);

// Whether every live entry that no string took has a msgctxt that is an
// identifier, as each entry of a template written with names carries its
// string's name: what an import without those names leaves unmatched.
// Each is read again; false where one cannot be.
bool unmatched_look_named(ImportWork* work);

}  // namespace po

#endif  // TEXTBALE_PO_ENTRY_IMPORT_H_
