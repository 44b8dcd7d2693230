// The table file loader: opens a string table file, checks it once by the
// rules of open_table and answers each lookup in constant time, without
// copying the strings.
//
//   string_table::TableFile file;
//   string_table::TableError error;
//   if (!string_table::open_table_file("game.tbl", &file, &error)) {
//     std::fprintf(stderr, "game.tbl: file offset %llu: %s\n", error.offset, error.what);
//   } else {
//     std::string_view greeting = string_table::table_string(file.table, 0);
//     ...
//     string_table::close_table_file(&file);
//   }
//
// The file is mapped read-only where the system can map it, and read into
// memory where it cannot (a pipe, some special files): its header first,
// then no more than the header says the table holds. Nothing is allocated
// or mapped on a size that the header claims. The file is held with a
// shared lock while it is read and checked, so a build of it finishes
// first.
//
// A table rebuilt in place while a program has it mapped changes under the
// program: its lookups then give the old strings, the new ones, or other
// bytes of the block, never a view outside the table checked at open (a
// file cut short under the mapping is the system's SIGBUS). A program that
// rebuilds its tables while it runs should reopen them.

#ifndef TEXTBALE_STRING_TABLE_TABLE_FILE_H_
#define TEXTBALE_STRING_TABLE_TABLE_FILE_H_

#include <cstddef>
#include <cstdint>

#include "string_table.h"
#include "table_reader.h"

namespace string_table {

// The largest file a table can fill: the header and a block of the most
// bytes block_size can count. Bytes of a larger file behind this are no
// part of its table and are neither mapped nor read.
inline constexpr unsigned long long kMaxTableFileSize = kHeaderSize + 0xFFFFFFFFull;

// An open table file.
struct TableFile {
  Table table;                 // the table, valid until close_table_file
  const unsigned char* bytes;  // the file's bytes, mapped or read
  std::size_t size;            // how many
  bool mapped;                 // whether bytes is a mapping, else memory of its own
  void* handle;                // the system's hold on the file
  void* view;                  // the system's hold on the mapping
};

// Opens, maps or reads, and checks the table file at path. Returns false
// and fills error when it cannot be read or is no valid table;
// error.offset is then a file offset, or 0 for a file that cannot be
// opened.
bool open_table_file(const char* path, TableFile* file, TableError* error);

// Releases what open_table_file holds; the table's strings go with it.
void close_table_file(TableFile* file);

}  // namespace string_table

#endif  // TEXTBALE_STRING_TABLE_TABLE_FILE_H_
