// The catalog's layout records: the original's tells which translations
// were built for another version of it, which are passed by, and where
// the strings a program may look up end.

#include "string_table/catalog_state.h"
#include "string_table/layout_record.h"
#include "textbale/catalog.h"

namespace string_table {

void pass_stale_tables(const char* folder, const char* pattern, const char* original_table,
                       CatalogState* state) {
  const std::size_t original = state->count - 1;
  TableLayout original_layout;
  const bool recorded = find_layout_record(state->tables[original].table, &original_layout);
  if (recorded) {
    state->tables[original].shown_count = original_layout.count;
    state->recorded_rule = original_layout.plural_rule;
  }
  std::size_t kept = 0;
  for (std::size_t i = 0; i < original; ++i) {
    CatalogTable& table = state->tables[i];
    TableLayout layout;
    const bool has_record = find_layout_record(table.table, &layout);
    if (has_record) table.shown_count = layout.count;
    if (recorded && has_record && !same_layout(layout, original_layout)) {
      // Its strings stand at the indices of another original: each would
      // be the text of another string.
      char name[kMaxCatalogPath];
      name_catalog_table(folder, pattern, table.language, !table.from_file, name, sizeof name);
      char reason[kMaxSkippedReason + 1];
      put_catalog_reason(reason, sizeof reason, "%s: built for another version of %s", name,
                         original_table);
      note_refused_table(state, table.language, reason);
      if (table.from_file) close_table_file(&table.file);
      continue;
    }
    // An index past the original's names no string of this version.
    if (recorded && table.shown_count > original_layout.count) {
      table.shown_count = original_layout.count;
    }
    if (kept != i) state->tables[kept] = table;
    ++kept;
  }
  if (kept != original) state->tables[kept] = state->tables[original];
  state->count = kept + 1;
}

bool catalog_recorded_plural_rule(const Catalog& catalog, std::int32_t* rule_index) {
  const CatalogState& state = state_of(catalog);
  if (state.recorded_rule < 0) return false;
  *rule_index = state.recorded_rule;
  return true;
}

}  // namespace string_table
