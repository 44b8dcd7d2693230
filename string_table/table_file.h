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
// memory of its real size where it cannot (a pipe, some special files).
// Nothing is allocated or mapped on a size that the header claims. A table
// rebuilt in place while it is mapped changes under the program: a program
// that rebuilds its tables while it runs should reopen them.

#ifndef TEXTBALE_STRING_TABLE_TABLE_FILE_H_
#define TEXTBALE_STRING_TABLE_TABLE_FILE_H_

#include <cstddef>
#include <cstdint>

#include "string_table.h"
#include "table_reader.h"

namespace string_table {

// The largest file a table can fill: the header and a block of the most
// bytes block_size can count. A larger file is refused.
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
// and fills error when it cannot be read, is larger than any table, or is
// no valid table; error.offset is then a file offset, or 0 for a file that
// cannot be read.
bool open_table_file(const char* path, TableFile* file, TableError* error);

// Releases what open_table_file holds; the table's strings go with it.
void close_table_file(TableFile* file);

}  // namespace string_table

#endif  // TEXTBALE_STRING_TABLE_TABLE_FILE_H_
