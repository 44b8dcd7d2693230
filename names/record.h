// The record of a names file's layout, written at the end of a table built
// for its original: the original's own table or a translation's. A table
// is given the record behind its last string, or has the record it holds
// replaced; one that holds this very record already is left as it is.

#ifndef TEXTBALE_NAMES_RECORD_H_
#define TEXTBALE_NAMES_RECORD_H_

#include <cstdint>
#include <cstdio>

#include "platform/file_replacement.h"
#include "source/names_layout.h"
#include "source/names_loading.h"
#include "string_table/layout_record.h"

namespace names {

// What a table needs to end in a record of count strings' layout.
enum class Fit {
  kAppend,    // it holds count strings and no record: the record goes behind them
  kReplace,   // it holds count strings and another record, which gives way
  kRecorded,  // it holds count strings and this very record: nothing to do
  kNoRoom,    // it holds the most strings a table holds: no record fits
  kMismatch,  // it holds another count of strings
};

// How the table holds up against the record, and the strings it holds
// besides a record of its own (find_layout_record).
struct TableFit {
  Fit fit;
  std::int32_t strings;  // strings besides the record
  bool has_record;       // its last string is a record
};

// What the table needs to end in record, of layout.count strings.
TableFit fit_table(const string_table::Table& table, const string_table::TableLayout& layout,
                   const char (&record)[string_table::kLayoutRecordLength + 1]);

// Writes to out the table of the first kept strings of table followed by
// record: exactly the bytes of string_table.h, nothing behind the block.
// Returns false when a write fails.
bool write_recorded_table(std::FILE* out, const string_table::Table& table, std::int32_t kept,
                          const char (&record)[string_table::kLayoutRecordLength + 1]);

// Fixed memory for record_layout.
struct RecordWork {
  source::LayoutContext context;  // a context read again
};

// Makes the table at table_path, whose place is found, end in the record
// of the loaded names' layout, and reports as program what it could not
// do. Returns the exit status: 0 when the table ends in the record, or was
// left as it is with a warning where none fits; 1 otherwise.
int record_layout(const char* program, const char* table_path, const platform::OutputPlace& place,
                  const source::LoadedNames& loaded, RecordWork* work);

}  // namespace names

#endif  // TEXTBALE_NAMES_RECORD_H_
