// The index of a PO file's entries by their keys, for import: every
// entry read once, its key noted by hash and place, a duplicate refused
// whose key's bytes agree with an earlier one's; and the search that finds
// an entry again by its key, reading it back where hashes agree.

#ifndef TEXTBALE_PO_ENTRY_INDEX_H_
#define TEXTBALE_PO_ENTRY_INDEX_H_

#include <cstddef>
#include <cstdint>

#include "platform/code_page.h"
#include "platform/input.h"
#include "po/matching.h"
#include "po_file/po_read.h"
#include "text/plural_fields.h"
#include "text/string_hash.h"
#include "textbale/plural_rule.h"

namespace po {

// A key looked for among the PO file's entries: a context, or none, and
// a msgid, in UTF-8.
struct Key {
  bool has_context;
  const unsigned char* context;
  std::size_t context_length;
  const unsigned char* id;
  std::size_t id_length;
};

// What the index of a PO file holds and works with.
struct EntryIndexWork {
  const char* po_file;                            // the PO file's name, for its messages
  text::HashKey hash_key;                         // the run's key for the index
  EntryIndex index;                               // each entry of the PO file, by its key
  std::uint32_t following;                        // the entry behind the one a key found last
  PoReader po;                                    // the PO file
  Entry entry;                                    // the entry read last
  PoReader po_again;                              // where an entry is read again to compare keys
  Entry entry_again;                              // the entry read again
  TextCheck po_check;                             // what its charset asks of its strings
  platform::CodePage po_code_page;                // a charset other than UTF-8
  bool po_converted;                              // whether its entries are converted
  unsigned char converted_entry[4 * kMaxString];  // an entry's string, from that charset
  long header_line;                               // the header's line, 0 for none
  bool has_plural_forms;                          // the header gives Plural-Forms
  // Why gettext finds no rule in it, at which of its bytes; what is
  // nullptr where it finds one.
  text::PluralFieldsError plural_forms_error;
  std::size_t plural_forms_length;  // the rule's bytes, as many as kept
  // The rule that gettext finds there: the value as it stands where a
  // table's reader takes it so, else written again from its fields. Cut a
  // byte past the longest rule, so that a longer one still shows as too
  // long.
  char plural_forms[string_table::kMaxPluralRuleLength + 2];
  char language[64];  // the header's Language, "" for none
};

// A search of the index for a key: the entries whose keys hash alike are
// read again, by reader into entry, and compared whole.
struct KeySearch {
  EntryIndexWork* work;
  PoReader* reader;  // reads the entries again
  Entry* entry;      // receives each entry read again; the one found stays
  Key key;           // what is looked for
  bool failed;       // an entry could not be read again
};

// Whether the entry in slot has the search's key: read again, converted,
// compared whole. A text::SameText for text::find_text.
bool entry_has_key(void* caller, std::size_t slot);

// Whether entry (in file order) has the search's key, as entry_has_key.
bool numbered_entry_has_key(KeySearch* search, std::uint32_t entry);

// Whether entry may have key, as far as the index tells without reading
// it again; false where it has not.
bool may_have_key(const EntryIndex& index, std::uint32_t entry, const Key& key);

// Whether an entry has a key.
bool has_key(const Entry& entry, const Key& key);

// The hash a key is indexed by.
std::uint64_t hash_of(const EntryIndex& index, const Key& key);

// Where the PO file's first byte lies in the file that is read again.
std::uint64_t first_offset(const platform::Input& input);

// Reads every entry of the PO file once into work->index, refusing what
// msgfmt refuses; reports a fault and returns its status, else kDone.
int index_entries(platform::Input* input, EntryIndexWork* work);

}  // namespace po

#endif  // TEXTBALE_PO_ENTRY_INDEX_H_
