// The table reader: checks the bytes of a string table file and gives
// string i in constant time. Needs nothing but the C++ standard library.
//
//   std::vector<unsigned char> bytes = ...;  // the whole file
//   string_table::Table table;
//   string_table::TableError error;
//   if (!string_table::open_table(bytes.data(), bytes.size(), &table, &error)) {
//     std::fprintf(stderr, "file offset %llu: %s\n", error.offset, error.what);
//   } else {
//     std::string_view greeting = string_table::table_string(table, 0);
//   }

#ifndef TEXTBALE_STRING_TABLE_TABLE_READER_H_
#define TEXTBALE_STRING_TABLE_TABLE_READER_H_

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "string_table.h"

namespace string_table {

// A valid table, viewed in the bytes it was opened on; those bytes must
// outlive it.
struct Table {
  const unsigned char* block;  // the string block, at file offset 8
  std::uint32_t block_size;    // bytes in the block
  std::int32_t string_count;   // number of strings
};

// Why some bytes are no valid table.
struct TableError {
  char what[200];             // what is wrong, as a sentence without a full stop
  unsigned long long offset;  // file offset of the byte or field that is wrong
};

// Opens the size bytes of a table file as a table. The bytes are valid when
//   - they hold the header, string_count is at least 0, and the block,
//     8 + block_size bytes from the start, lies within them;
//   - the offset table fits in the block, and entry 0 is 4 * string_count
//     when there is at least one string;
//   - each string's NUL lies inside the block, entry i + 1 begins right
//     behind string i's NUL, and the last string's NUL is the block's last
//     byte;
//   - with no strings, block_size is 0.
// Bytes behind the block are allowed and ignored. Returns false and fills
// error when the bytes are no valid table.
bool open_table(const unsigned char* bytes, std::size_t size, Table* table, TableError* error);

// Opens the size bytes of a table file as a table by its header alone,
// which must meet the rules of open_table that concern the header; the
// strings are left to find_checked_string, which checks each one as it is
// looked up. For a program that opens many tables and reads few of their
// strings. Returns false and fills error when no table has the header.
bool open_table_by_header(const unsigned char* bytes, std::size_t size, Table* table,
                          TableError* error);

// Checks a header by the rules of open_table for a file of size bytes; a
// size no file has (~0ull) checks the rules that need none. Returns false
// and fills error when no table can have the header.
bool check_table_header(const Header& header, unsigned long long size, TableError* error);

// The fixed memory check_table_file works in: room for its run through
// the file, which a caller gives it and never looks into.
inline constexpr std::size_t kTableCheckSize = 336 * 1024;
struct TableCheck {
  alignas(std::max_align_t) unsigned char memory[kTableCheckSize];
};

// Checks the table file open in stream, size bytes long, by the rules of
// open_table, reading each byte of the table once. The stream must be
// seekable. Returns false and fills error when it is no valid table or
// cannot be read.
bool check_table_file(std::FILE* stream, unsigned long long size, TableCheck* check,
                      TableError* error);

// String index of table, without its NUL; index is 0 to string_count - 1.
// Should the bytes change after open_table checked them, the view still
// lies inside the block, and is empty where the entries no longer agree.
std::string_view table_string(const Table& table, std::int32_t index);

// String index of table, checked: when index is 0 to string_count - 1,
// sets *string to it and returns true; otherwise returns false, and reads
// nothing. For an index that comes from outside the program, or from code
// built against another table than the one it loads.
bool find_table_string(const Table& table, std::int32_t index, std::string_view* string);

// String index of a table that open_table_by_header opened, checked by
// itself: when index is 0 to string_count - 1, its entries lie in the
// block behind the offset table, the byte before the next string's entry
// (the block's end, for the last) is its NUL and it holds no NUL before
// that, sets *string to it and returns true; otherwise returns false. Reads
// only the string and its entries, and stores nothing, so threads may
// share the table.
bool find_checked_string(const Table& table, std::int32_t index, std::string_view* string);

// String index of a translation, falling back to its original: the
// translation's string where it has one and it is not empty, else the
// original's, else an empty string. A translation that is short, or has
// strings not yet translated, then shows the original's words.
std::string_view translated_string(const Table& translation, const Table& original,
                                   std::int32_t index);

// Where string index starts, counted from the start of the block: its entry
// in the offset table.
std::uint32_t table_offset(const Table& table, std::int32_t index);

}  // namespace string_table

#endif  // TEXTBALE_STRING_TABLE_TABLE_READER_H_
