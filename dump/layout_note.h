// What textbale-dump says of a table's record of its layout
// (string_table/layout_record.h): whether its last string is one, found
// once a scan went through the table whole, and the words and JSON that
// tell it. The record stays a string like any other in every mode, so that
// a source written back builds the table byte for byte.

#ifndef TEXTBALE_DUMP_LAYOUT_NOTE_H_
#define TEXTBALE_DUMP_LAYOUT_NOTE_H_

#include "dump/dump.h"
#include "string_table/layout_record.h"
#include "text/text_forms.h"

namespace dump {

// A table's record, as found.
struct LayoutNote {
  bool found;                        // the last string is the table's record
  string_table::TableLayout layout;  // then what it says
};

// Finds whether the valid table of header in file ends in its record, as
// find_layout_record decides: the last string's entry and bytes are read
// again into file.chunk, laid out as that table holds them. Reads nothing
// where the last string is not a record's length. Returns false, with
// error set, when the file cannot be read again.
bool find_layout_note(const TableFile& file, const string_table::Header& header, LayoutNote* note,
                      string_table::TableError* error);

// "# the last string is the record of the layout of N named strings, no
// plural rule" (or "plural rule at I") and a line break, for --list;
// nothing where there is no record.
void put_layout_comment(const LayoutNote& note, text::Output* out);

// {"count": N, "plural_rule": I or null}, or null where there is no record.
void put_layout_json(const LayoutNote& note, text::Output* out);

// "N named strings, no plural rule" (or "plural rule at I"), or "none".
void put_layout_words(const LayoutNote& note, text::Output* out);

}  // namespace dump

#endif  // TEXTBALE_DUMP_LAYOUT_NOTE_H_
