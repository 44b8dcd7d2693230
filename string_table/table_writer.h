// The table writer: lays strings out as a string table file.
//
// Strings arrive one at a time, in table order. Their offsets are kept in a
// fixed array and the strings go out in large sequential writes from the
// first data cursor on; the header and the offset table are written last,
// when the block size is known. The bytes are those of string_table.h,
// whatever order they reach the file in.

#ifndef TEXTBALE_STRING_TABLE_TABLE_WRITER_H_
#define TEXTBALE_STRING_TABLE_TABLE_WRITER_H_

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "string_table/string_table.h"

namespace string_table {

// Bytes gathered before they are written out: large enough for the header
// and a full offset table at once, small enough to stay in cache.
inline constexpr std::size_t kWriteBufferSize = 64 * 1024;
static_assert(kHeaderSize + kEntrySize * kMaxStringCount <= kWriteBufferSize);

struct Writer {
  std::FILE* stream;                       // the string table file, open "r+b"
  std::int32_t string_count;               // strings the table was begun for
  std::int32_t strings_added;              // entries of offsets filled so far
  std::uint32_t data_cursor;               // file offset where the next string goes
  std::size_t buffered;                    // bytes of buffer not yet written
  std::uint32_t offsets[kMaxStringCount];  // the offset table, written at the end
  unsigned char buffer[kWriteBufferSize];  // string area bytes on their way out
};

// Begins a table of string_count strings on stream, positioned at the first
// data cursor. Returns false when the count is outside 0 to kMaxStringCount
// or the stream cannot be positioned.
bool begin_table(Writer* writer, std::FILE* stream, std::int32_t string_count);

// Adds the next string, length bytes with no NUL among them. Returns false
// when a write fails or the table already holds string_count strings.
bool add_string(Writer* writer, const char* bytes, std::size_t length);

// Writes what is still buffered, then the header and the offset table, and
// flushes the stream. Returns false when any of it fails or fewer strings
// were added than the table was begun for. The caller closes the stream.
bool finish_table(Writer* writer);

}  // namespace string_table

#endif  // TEXTBALE_STRING_TABLE_TABLE_WRITER_H_
