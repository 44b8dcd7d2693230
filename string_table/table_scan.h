// The streaming scanner beneath check_table_file, for this tree's programs
// that read a table as they check it (textbale-dump): a run through a table
// file string by string in fixed memory, whatever the file's size. Not
// installed: programs that load tables use table_reader.h and
// table_file.h.

#ifndef TEXTBALE_STRING_TABLE_TABLE_SCAN_H_
#define TEXTBALE_STRING_TABLE_TABLE_SCAN_H_

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "textbale/table_reader.h"

namespace string_table {

// Where a scan reads the file's bytes: a stream, a descriptor, or the copy
// of input that can be read only once (a pipe), made only as far as the
// scan has come, so that a fault is found without reading on.
struct ScanSource {
  // Reads the length bytes at file offset into bytes. Returns false and
  // fills error when the file ends first or cannot be read there.
  bool (*read)(void* context, unsigned long long offset, unsigned char* bytes, std::size_t length,
               TableError* error);
  void* context;  // the source's own, passed to read
};

// A file's size where a scan does not know it: input that is copied as it
// is read, whose end is found where it comes.
inline constexpr unsigned long long kUnknownSize = ~0ull;

// Reads the length bytes at offset of a seekable stream.
bool read_stream_at(std::FILE* stream, unsigned long long offset, unsigned char* bytes,
                    std::size_t length, TableError* error);

// A stretch of a file read through, front to back mostly.
struct FileWindow {
  const ScanSource* source;  // where the bytes come from
  unsigned long long begin;  // file offset of bytes[0]
  std::size_t length;        // bytes held
  std::size_t capacity;      // bytes bytes can hold
  unsigned char* bytes;      // the stretch, in storage the scan holds
};

// Bytes the scan's two windows hold: the offset table is read in small
// steps, the string area in large ones.
inline constexpr std::size_t kEntryWindowSize = 64 * 1024;
inline constexpr std::size_t kAreaWindowSize = 256 * 1024;

// A run through a table file, string by string in order, in fixed memory
// whatever the file's size, checking it by the rules of open_table as it
// goes. The file must be seekable; each byte of the table is read once,
// unless a caller goes back with restart_string.
struct TableScan {
  Header header;                    // the table's header, checked
  unsigned long long file_size;     // bytes in the file
  std::int32_t index;               // the string begin_string begins next
  unsigned long long start;         // block offset where that string must begin
  unsigned long long cursor;        // block offset of the current string's next byte
  std::int32_t string_index;        // the string begun last
  unsigned long long string_begin;  // block offset where it begins
  unsigned long long next_entry;    // for a valid table: where the string after it begins
  FileWindow entries;               // moves through the offset table
  FileWindow area;                  // moves through the string area
  unsigned char entry_bytes[kEntryWindowSize];
  unsigned char area_bytes[kAreaWindowSize];
};

// Starts a scan of the table file that source reads, size bytes long, or
// kUnknownSize for input that is copied as the scan goes (the header is
// then checked by the rules that need no size, and a table cut short is
// found where the input ends): reads and checks its header. Returns false
// and fills error when the header is no valid one or cannot be read.
// source must outlive the scan.
bool begin_scan(TableScan* scan, const ScanSource* source, unsigned long long size,
                TableError* error);

// Whether the scan has begun every string.
inline bool scan_done(const TableScan& scan) { return scan.index == scan.header.string_count; }

// Begins the next string: checks its entry in the offset table. For a
// table already found valid, scan->next_entry - scan->start - 1 is then the
// string's length.
bool begin_string(TableScan* scan, TableError* error);

// A stretch of the current string.
struct StringPiece {
  const unsigned char* bytes;  // the stretch, valid until the next call
  std::size_t length;          // bytes in it
};

// Hands out the current string's next stretch, up to its NUL or the end of
// what the window holds; *ended is set with the stretch that ends at the
// NUL, which is then passed. Returns false and fills error when the string
// has no NUL inside the block or the file cannot be read.
bool next_piece(TableScan* scan, StringPiece* piece, bool* ended, TableError* error);

// Reads the current string to its NUL, for a caller that wants no piece.
bool skip_string(TableScan* scan, TableError* error);

// Goes back to the start of the string begun last, whose pieces then come
// again from next_piece.
void restart_string(TableScan* scan);

// Has the window hold the current string's next want bytes (fewer where
// the block ends first), so that a string shorter than want comes in one
// piece. want is at most kAreaWindowSize.
bool hold_ahead(TableScan* scan, std::size_t want, TableError* error);

// After the last string: checks that the block ends at its last NUL.
bool finish_scan(TableScan* scan, TableError* error);

}  // namespace string_table

#endif  // TEXTBALE_STRING_TABLE_TABLE_SCAN_H_
