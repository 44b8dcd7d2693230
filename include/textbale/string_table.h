// Layout of a textbale string table file, shared by the program that writes
// such files and by every program that reads them.
//
// A string table file holds a numbered list of strings. All integers are 32
// bits wide and little-endian; there is no magic number, version or checksum.
//
//   file offset            size             field
//   0                      4                block_size: unsigned, bytes in the
//                                           string block that starts at offset 8
//   4                      4                string_count: signed, number of strings
//   8                      4 * string_count offset table: entry i, unsigned, is
//                                           where string i starts, counted from
//                                           offset 8 (the start of the block)
//   8 + 4 * string_count   the rest         string area: the strings in order,
//                                           each followed by one NUL, back to
//                                           back, with no alignment or fill
//
// The string block (offset table and string area) spans file offsets 8 to
// 8 + block_size - 1. With n strings:
//   - entry 0 is 4 * n when n is at least 1;
//   - entry i + 1 is entry i plus the length of string i plus 1;
//   - block_size is the last entry plus the last string's length plus 1, and
//     0 when n is 0;
//   - no string contains a NUL; a string may be empty.
// A file may go on past 8 + block_size: tables are written over existing files
// without truncating them, and whatever follows the block is no part of it.
//
// While a table is being written its header reads block_size 0xFFFFFFFF and
// string_count -1, a header no reader accepts; the true header is the last
// write. A build that stops part-way leaves a file every reader refuses.

#ifndef TEXTBALE_STRING_TABLE_STRING_TABLE_H_
#define TEXTBALE_STRING_TABLE_STRING_TABLE_H_

#include <cstddef>
#include <cstdint>

namespace string_table {

// Header fields, as file offsets.
inline constexpr std::size_t kBlockSizeOffset = 0;    // block_size
inline constexpr std::size_t kStringCountOffset = 4;  // string_count
inline constexpr std::size_t kHeaderSize = 8;

// The string block starts right behind the header; offsets count from here.
inline constexpr std::size_t kBlockOffset = kHeaderSize;

// One offset-table entry.
inline constexpr std::size_t kEntrySize = 4;

// The most strings one table holds: the header and the offset table,
// 4 * (string_count + 2) bytes, must stay within 16-bit file offsets, the
// range the format's tables have always been built in.
inline constexpr std::int32_t kMaxStringCount = 16381;

// The header of a table being written, refused by every reader: a count
// below 0, and a block no file can hold along with the string area that
// a count of 0 would need.
inline constexpr std::uint32_t kUnfinishedBlockSize = 0xFFFFFFFF;
inline constexpr std::int32_t kUnfinishedStringCount = -1;

// The header as its two fields.
struct Header {
  std::uint32_t block_size;   // bytes in the string block
  std::int32_t string_count;  // number of strings
};

// Reads a little-endian 32-bit value from four bytes.
inline std::uint32_t load_u32(const unsigned char* bytes) {
  return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
         static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

// Stores a 32-bit value as four little-endian bytes.
inline void store_u32(unsigned char* bytes, std::uint32_t value) {
  bytes[0] = static_cast<unsigned char>(value);
  bytes[1] = static_cast<unsigned char>(value >> 8);
  bytes[2] = static_cast<unsigned char>(value >> 16);
  bytes[3] = static_cast<unsigned char>(value >> 24);
}

// Decodes the header from the first kHeaderSize bytes of a file.
inline Header load_header(const unsigned char* bytes) {
  return Header{load_u32(bytes + kBlockSizeOffset),
                static_cast<std::int32_t>(load_u32(bytes + kStringCountOffset))};
}

// Encodes the header into kHeaderSize bytes.
inline void store_header(unsigned char* bytes, Header header) {
  store_u32(bytes + kBlockSizeOffset, header.block_size);
  store_u32(bytes + kStringCountOffset, static_cast<std::uint32_t>(header.string_count));
}

}  // namespace string_table

#endif  // TEXTBALE_STRING_TABLE_STRING_TABLE_H_
