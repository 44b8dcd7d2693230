// The lint's look at the tables beside a source: the table file that
// line 1 names, where an older, longer table can leave its tail, and the
// base tables that give the strings a translation leaves empty, of which
// the lint keeps those built for the names' layout.

#ifndef TEXTBALE_LINT_TABLE_CHECKS_H_
#define TEXTBALE_LINT_TABLE_CHECKS_H_

#include <cstdint>

#include "lint/lint.h"
#include "lint/report.h"
#include "source/source_reader.h"
#include "textbale/table_reader.h"

namespace lint {

// Warns when the table file is longer than the table the source makes: the
// table is written over it, never truncated, so an older table's bytes
// stay behind the new one. The record of a layout behind the strings is
// the table's own, built with names.
void check_table_length(const char* path, const Opened& opened, const source::Head& head,
                        std::uint64_t table_bytes, Report* report);

// Whether a base table has string index, not empty and sound.
bool base_has_string(const Options& options, std::int32_t index);

// The base tables whose strings count for the source, into kept, and
// options as given but for them. With names, a base table that ends in the
// record of another layout than theirs was built for another version of
// the original: the catalog passes it by, so it counts for no string, and
// a warning says so. A table with no record counts as it always did, as
// the catalog takes it; so does each where the names cannot be read again.
void keep_base_tables(const char* path, const Options& given, Work* work, Report* report,
                      string_table::Table* kept, Options* options);

}  // namespace lint

#endif  // TEXTBALE_LINT_TABLE_CHECKS_H_
