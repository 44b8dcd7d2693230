// The catalog's state behind the opaque Catalog of the public header: the
// chain, the reasons kept for its refused tables and what the original's
// layout record says. Only the library's catalog files see it, so that it
// may change without changing the library's interface.

#ifndef TEXTBALE_STRING_TABLE_CATALOG_STATE_H_
#define TEXTBALE_STRING_TABLE_CATALOG_STATE_H_

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <string_view>
#include <type_traits>

#include "string_table/text_lookup.h"
#include "textbale/catalog.h"
#include "textbale/plural_rule.h"
#include "textbale/table_file.h"
#include "textbale/table_reader.h"

namespace string_table {

// One table of a chain.
struct CatalogTable {
  Table table;                            // the table, its header checked
  TableFile file;                         // the file it was mapped from, when not embedded
  bool from_file;                         // whether file is open
  char language[kMaxLanguageLength + 1];  // the language it holds
  bool has_plural_rule;                   // plural_rule was read, checked and is usable
  std::uint8_t fast_rule;  // the common rule plural_rule is, evaluated as code; 0: none
  // The strings it may give: all but a layout record it ends in, and none
  // at or past the original's record.
  std::int32_t shown_count;
  PluralRule plural_rule;  // the table's rule, for its plurals
};

// A table of the chain that was skipped, and why.
struct SkippedTable {
  char language[kMaxLanguageLength + 1];  // its language
  char reason[kMaxSkippedReason + 1];     // the file and what is wrong with it
};

struct CatalogState {
  std::size_t count;                        // tables in the chain, the original last
  CatalogTable tables[kMaxCatalogTables];   // the chain
  std::size_t skipped_count;                // skipped tables whose reasons are kept
  SkippedTable skipped[kMaxSkippedTables];  // each, with its reason
  std::size_t refused_count;                // tables of the chain that exist but are refused
  std::int32_t recorded_rule;  // the plural rule's index that the original's record names, or -1
  bool has_text_index;         // text_index was checked against the original and is used
  TextIndex text_index;        // the original's strings by their text, when has_text_index
};

static_assert(sizeof(CatalogState) <= kCatalogSizeBudget, "a catalog fits its size budget");
static_assert(alignof(CatalogState) == alignof(Catalog), "a catalog's storage is aligned for it");
static_assert(std::is_trivially_copyable_v<CatalogState>, "a catalog is plain bytes");

// The state a Catalog's storage holds: plain bytes that open_catalog sets
// whole, which C++20 takes as the state's own object.
inline CatalogState& state_of(Catalog& catalog) {
  return *std::launder(reinterpret_cast<CatalogState*>(catalog.storage));
}
inline const CatalogState& state_of(const Catalog& catalog) {
  return *std::launder(reinterpret_cast<const CatalogState*>(catalog.storage));
}

// String index of table, where it stands before the table's record.
inline bool find_shown_string(const CatalogTable& table, std::int32_t index,
                              std::string_view* string) {
  return index < table.shown_count && find_checked_string(table.table, index, string);
}

// The table of the chain that gives string index, and the string, or
// nullptr.
inline const CatalogTable* table_giving(const CatalogState& catalog, std::int32_t index,
                                        std::string_view* string) {
  for (std::size_t i = 0; i < catalog.count; ++i) {
    if (find_shown_string(catalog.tables[i], index, string) && !string->empty()) {
      return &catalog.tables[i];
    }
  }
  return nullptr;
}

// The table of the chain that gives the plural at index for n, the form
// it gives and that form's string, checked (empty where even the original
// lacks it); the original, by its rule or n != 1, where none does.
const CatalogTable* plural_giving(const CatalogState& catalog, std::int32_t index, std::uint64_t n,
                                  int* form, std::string_view* string);

// Writes a reason into size bytes; one cut short ends in "...".
template <typename... Values>
void put_catalog_reason(char* reason, std::size_t size, const char* format, Values... values) {
  const int wanted = std::snprintf(reason, size, format, values...);
  if (wanted >= 0 && static_cast<std::size_t>(wanted) >= size && size > 3) {
    std::memcpy(reason + size - 4, "...", 4);
  }
}

// Counts a refused table of language and keeps its reason while there is
// room.
void note_refused_table(CatalogState* state, const char* language, const char* reason);

// What names language's table in reasons: its path, pattern in folder, or
// "the embedded table of de".
void name_catalog_table(const char* folder, const char* pattern, const char* language,
                        bool embedded, char* name, std::size_t size);

// Once the original stands last in the chain: reads each table's layout
// record, one string a table, and passes by each translation built for
// another layout than the original's, original_table naming the original
// in its reason.
void pass_stale_tables(const char* folder, const char* pattern, const char* original_table,
                       CatalogState* state);

}  // namespace string_table

#endif  // TEXTBALE_STRING_TABLE_CATALOG_STATE_H_
