// The record of a table's layout: which name stands at which index of the
// original a table was built for. A table built with a names file ends in
// one such string, behind every string the names give, so that a catalog
// can pass by a translation built for another version of its original
// instead of showing each of its strings at a moved index. The record
// holds a hash of the names in their order, not the texts: mending a typo
// of the original keeps every translation.
//
// The record is the table's last string, found the same way in a table of
// any layout: its own count tells where it stands. It begins with two
// control bytes that texts do not hold, and is read only whole: a last
// string that merely begins so is a string like any other. A source may
// still end in one byte for byte; such a table tells that layout, so at
// worst its own table is passed by.

#ifndef TEXTBALE_STRING_TABLE_LAYOUT_RECORD_H_
#define TEXTBALE_STRING_TABLE_LAYOUT_RECORD_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "textbale/table_reader.h"

namespace string_table {

// What a record's string begins with: DEL, ESC and a word.
inline constexpr char kLayoutRecordMark[] = "\x7F\x1Btextbale-layout ";
inline constexpr std::size_t kLayoutRecordMarkLength = sizeof kLayoutRecordMark - 1;

// The record's form after the mark; a later form takes another number.
inline constexpr char kLayoutRecordForm[] = "1";

// A record's bytes: the mark, the form, then " ", 32 hexadecimal digits of
// the hash, " ", the count in 5 digits and " ", the plural rule's index in
// 5 digits or "-----" for none.
inline constexpr std::size_t kLayoutRecordLength =
    kLayoutRecordMarkLength + 1 + 1 + 32 + 1 + 5 + 1 + 5;

// The most strings a table with a record may give by name: one place is
// the record's.
inline constexpr std::int32_t kMaxRecordedCount = kMaxStringCount - 1;

// A layout, as a names file gives it.
struct TableLayout {
  std::uint64_t hash[2];     // the names and kinds of each index, in order, hashed
  std::int32_t count;        // the strings the names give; the record is string count
  std::int32_t plural_rule;  // the index of the plural rule's string, or -1
};

// Whether two layouts are one: the same hash and count. The rule's index
// follows from the names, which the hash holds.
bool same_layout(const TableLayout& a, const TableLayout& b);

// Writes layout's record into record, kLayoutRecordLength bytes and a NUL.
// layout.count is 0 to kMaxRecordedCount and plural_rule -1 or below it.
void write_layout_record(const TableLayout& layout, char (&record)[kLayoutRecordLength + 1]);

// Whether string is a record, read into *layout.
bool read_layout_record(std::string_view string, TableLayout* layout);

// Whether table ends in a record of its own layout: its last string is a
// record whose count is the index it stands at. The string is checked as
// find_checked_string checks it, so a table opened by its header alone may
// be asked. Reads only the last string and its entries.
bool find_layout_record(const Table& table, TableLayout* layout);

}  // namespace string_table

#endif  // TEXTBALE_STRING_TABLE_LAYOUT_RECORD_H_
