#include "table_reader.h"

#include <cstdio>
#include <cstring>

namespace string_table {

namespace {

// Fills error; returns false for the caller to return.
template <typename... Values>
bool fail(TableError* error, unsigned long long offset, const char* format, Values... values) {
  error->offset = offset;
  std::snprintf(error->what, sizeof error->what, format, values...);
  return false;
}

}  // namespace

bool open_table(const unsigned char* bytes, std::size_t size, Table* table, TableError* error) {
  if (size < kHeaderSize) {
    return fail(error, size, "file ends inside the %zu-byte header", kHeaderSize);
  }
  const Header header = load_header(bytes);
  if (header.string_count < 0) {
    return fail(error, kStringCountOffset, "string_count is negative (%ld)",
                static_cast<long>(header.string_count));
  }
  const unsigned long long block_end =
      kBlockOffset + static_cast<unsigned long long>(header.block_size);
  if (block_end > size) {
    return fail(error, kBlockSizeOffset, "block_size %lu runs past the end of the file at %llu",
                static_cast<unsigned long>(header.block_size),
                static_cast<unsigned long long>(size));
  }
  const std::uint64_t count = static_cast<std::uint64_t>(header.string_count);
  const std::uint64_t table_size = kEntrySize * count;
  if (table_size > header.block_size) {
    return fail(error, kBlockSizeOffset,
                "block_size %lu leaves no room for the offset table of %ld entries",
                static_cast<unsigned long>(header.block_size),
                static_cast<long>(header.string_count));
  }
  if (count == 0 && header.block_size != 0) {
    return fail(error, kBlockSizeOffset, "block_size is %lu for a table with no strings",
                static_cast<unsigned long>(header.block_size));
  }

  // Each entry must be the one behind the previous string's NUL, the first
  // one right behind the offset table.
  const unsigned char* block = bytes + kBlockOffset;
  std::uint64_t expected = table_size;
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::uint64_t entry_offset = kBlockOffset + kEntrySize * i;
    const std::uint32_t entry = load_u32(bytes + entry_offset);
    if (entry != expected) {
      if (i == 0) {
        return fail(error, entry_offset, "entry 0 is %lu, not 4 * string_count = %llu",
                    static_cast<unsigned long>(entry), static_cast<unsigned long long>(expected));
      }
      return fail(error, entry_offset, "entry %llu is %lu, but string %llu ends at %llu",
                  static_cast<unsigned long long>(i), static_cast<unsigned long>(entry),
                  static_cast<unsigned long long>(i - 1),
                  static_cast<unsigned long long>(expected));
    }
    const void* nul = std::memchr(block + entry, 0, header.block_size - entry);
    if (nul == nullptr) {
      return fail(error, kBlockOffset + entry, "string %llu has no NUL inside the block",
                  static_cast<unsigned long long>(i));
    }
    expected = static_cast<std::uint64_t>(static_cast<const unsigned char*>(nul) - block) + 1;
  }
  if (count > 0 && expected != header.block_size) {
    return fail(error, kBlockOffset + expected,
                "the last string ends at %llu, before the end of the block at %lu",
                static_cast<unsigned long long>(expected),
                static_cast<unsigned long>(header.block_size));
  }
  table->block = block;
  table->block_size = header.block_size;
  table->string_count = header.string_count;
  return true;
}

std::uint32_t table_offset(const Table& table, std::int32_t index) {
  return load_u32(table.block + kEntrySize * static_cast<std::size_t>(index));
}

std::string_view table_string(const Table& table, std::int32_t index) {
  const std::uint32_t begin = table_offset(table, index);
  const std::uint32_t end =
      index + 1 < table.string_count ? table_offset(table, index + 1) : table.block_size;
  return std::string_view(reinterpret_cast<const char*>(table.block) + begin, end - begin - 1);
}

}  // namespace string_table
