// textbale-dump's work on an opened table: writing it back as a string
// source file, and listing its strings.

#ifndef TEXTBALE_DUMP_DUMP_H_
#define TEXTBALE_DUMP_DUMP_H_

#include <cstdio>

#include "string_table/table_reader.h"

namespace dump {

// Why a table cannot be written as a source that builds it again.
struct Refusal {
  char what[200];  // a sentence without a full stop
};

// Checks that a source can carry table with target_name on its target
// line: the name is a non-empty run of at most 255 bytes with no white
// space, the count is one a source can give, and every string fits one
// source line (no CR, no LF but at its end, not too long).
bool check_source(const string_table::Table& table, const char* target_name, Refusal* refusal);

// Writes the string source file for table: target_name, the count, then
// each string with CR LF behind it unless it already ends in LF. The table
// must have passed check_source. Returns false when writing fails.
bool write_source(const string_table::Table& table, const char* target_name, std::FILE* out);

// Writes one line per string: index, offset, length and the string in
// double quotes with C escapes. Returns false when writing fails.
bool write_list(const string_table::Table& table, std::FILE* out);

}  // namespace dump

#endif  // TEXTBALE_DUMP_DUMP_H_
