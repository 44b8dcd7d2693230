// The names that adopting a gettext template gives its entries: a readable
// identifier made of the words of the entry's context and msgid, the same
// for the same template, and never one a program cannot use as a constant.

#ifndef TEXTBALE_PO_ADOPTED_NAMES_H_
#define TEXTBALE_PO_ADOPTED_NAMES_H_

#include <cstddef>
#include <cstdint>

#include "source/identifiers.h"
#include "source/names_file.h"
#include "text/text_index.h"
#include "textbale/string_table.h"

namespace po {

// The longest name derived, before a number that tells it apart: words
// past it are left out, at a word's end.
inline constexpr std::size_t kMaxDerivedName = 40;

// The name the words of context (when given) and msgid make: ASCII
// letters and digits, lower case, and Latin-1's letters as ASCII ones
// (Größe: grosse), each run a word, joined by _, printf directives left
// out; "string_N" (N the entry's ordinal, from 1) where
// they hold no letter; "text_" before one that starts with a digit, and
// "_text" behind one a program cannot declare (a keyword, a reserved or
// predefined name, one the C library declares, string_count). Returns its
// length; name holds kMaxDerivedName + 1 bytes and is NUL-terminated.
std::size_t derive_name(bool has_context, const char* context, std::size_t context_length,
                        const char* msgid, std::size_t msgid_length, std::int32_t ordinal,
                        char* name);

// The names given so far, each once.
struct GivenNames {
  std::int32_t count;                                       // names given
  std::uint32_t starts[string_table::kMaxStringCount + 2];  // where each begins in bytes
  text::TextIndex index;                                    // the names, by hash
  std::int32_t of_slot[text::kTextIndexSlots];              // the name in each used slot
  char bytes[(string_table::kMaxStringCount + 1) * source::kMaxNameLength];  // one after another
};

void start_given_names(GivenNames* names, const text::HashKey& key);

// Whether name is given already.
bool name_given(const GivenNames& names, const char* name, std::size_t length);

// Gives name as it is; false where it is given already or no room is left.
bool give_name(GivenNames* names, const char* name, std::size_t length);

// Gives the derived name, or, where it is taken, the first of name_2,
// name_3, ... that is not, into unique (kMaxNameLength + 1 bytes). A name
// is taken when it is given, or when before (the names of an adoption
// before, every one it kept given already; nullptr for none) names a
// string or plural by it: that entry is gone from the template, and its
// name going to another entry would keep the layout, and so an old
// translation of another msgid at that index. Returns its length, 0
// where no room is left.
std::size_t give_unique_name(GivenNames* names, const source::Names* before, const char* name,
                             std::size_t length, char* unique);

}  // namespace po

#endif  // TEXTBALE_PO_ADOPTED_NAMES_H_
