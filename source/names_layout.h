// The layout that a names file gives the tables of its original: which
// name, of which kind, stands at each index, as one record
// (string_table/layout_record.h). The names' texts, notes and flags are
// no part of it, so that a typo mended or a note reworded keeps every
// translation; a name inserted, removed, moved or renamed, a plural made
// of a string, or, in a file of gettext contexts, a context changed, makes
// another layout, under which a translation built before no longer fits.

#ifndef TEXTBALE_SOURCE_NAMES_LAYOUT_H_
#define TEXTBALE_SOURCE_NAMES_LAYOUT_H_

#include "source/names_loading.h"
#include "source/source_reader.h"
#include "string_table/layout_record.h"
#include "text/string_hash.h"

namespace source {

// The keys of the layout's two hashes, known to everyone and fixed, so
// that every build and every run gives one names file one record.
inline constexpr text::HashKey kLayoutHashKeys[2] = {
    text::kPublicHashKey, {0x656C616274786574ull, 0x312074756F79616Cull},  // "textbale" "layout 1"
};

// Room for one context read again, its escapes not yet undone: the
// longest field a line of a file of contexts holds.
struct LayoutContext {
  char bytes[kMaxEscapedLineBytes];
};

// The layout of the loaded names. Returns false, with errno set, when a
// context cannot be read again from the file.
bool names_layout(const LoadedNames& loaded, LayoutContext* context,
                  string_table::TableLayout* layout);

}  // namespace source

#endif  // TEXTBALE_SOURCE_NAMES_LAYOUT_H_
