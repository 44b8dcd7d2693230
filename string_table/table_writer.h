// The table writer: lays strings out as a string table file.
//
// The writer is given every string's length up front, so it knows the whole
// offset table before the first string arrives. It writes, in this order:
//   1. an unfinished header that no reader accepts, and the offset table;
//   2. the strings, in gathered writes: long ones straight from the caller's
//      buffer, short ones copied together first, since the system's cost
//      for each piece of a gathered write outweighs copying a few bytes;
//   3. the true header, last.
// A table that stops part-way is refused by every reader; a finished one
// holds exactly the bytes of string_table.h.

#ifndef TEXTBALE_STRING_TABLE_TABLE_WRITER_H_
#define TEXTBALE_STRING_TABLE_TABLE_WRITER_H_

#include <cstddef>
#include <cstdint>

#include "platform/file.h"
#include "textbale/string_table.h"

namespace string_table {

// The header and the largest offset table, written at once.
inline constexpr std::size_t kMaxTableHeadSize = kHeaderSize + kEntrySize * kMaxStringCount;

// Strings shorter than this are copied into the writer's staging buffer.
inline constexpr std::size_t kMaxStagedString = 256;
inline constexpr std::size_t kStageSize = 64 * 1024;

struct Writer {
  platform::File file;                           // the string table file, open for update
  std::int32_t string_count;                     // strings the table was begun for
  std::int32_t strings_added;                    // strings queued or written so far
  std::uint32_t data_cursor;                     // file offset where the next string goes
  std::uint32_t block_end;                       // file offset where the block ends
  std::size_t piece_count;                       // pieces queued, not yet written
  std::size_t staged;                            // bytes of stage in use
  platform::Piece pieces[platform::kMaxPieces];  // string bytes and NULs on their way out
  unsigned char head[kMaxTableHeadSize];         // the header and the offset table
  unsigned char stage[kStageSize];               // short strings and their NULs
};

// Begins a table of string_count strings, string i being string_lengths[i]
// bytes long, on file: writes the unfinished header and the offset table
// from file offset 0 and leaves file at the first data cursor. Returns
// false when the count is outside 0 to kMaxStringCount or writing fails.
bool begin_table(Writer* writer, platform::File file, std::int32_t string_count,
                 const std::uint16_t* string_lengths);

// Queues the next string, length bytes with no NUL among them, of the
// length begin_table was given. When spare_byte is set, bytes[length] is
// the caller's to overwrite with the string's NUL. The bytes must stay in
// place until flush_strings. Returns false when a write fails or the
// string does not fit the table.
bool add_string(Writer* writer, char* bytes, std::size_t length, bool spare_byte);

// Writes the queued strings. Returns false when writing fails.
bool flush_strings(Writer* writer);

// Writes the queued strings, then the true header. Returns false when any
// of it fails or the strings added are not the ones the table was begun
// for; the file then keeps its unfinished header. The caller closes the file.
bool finish_table(Writer* writer);

}  // namespace string_table

#endif  // TEXTBALE_STRING_TABLE_TABLE_WRITER_H_
