#include "table_reader.h"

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

// The rules a header must meet in a file of size bytes.
bool check_header(const Header& header, unsigned long long size, TableError* error) {
  if (header.string_count < 0) {
    return fail(error, kStringCountOffset, "string_count is negative (%ld)",
                static_cast<long>(header.string_count));
  }
  const unsigned long long block_end =
      kBlockOffset + static_cast<unsigned long long>(header.block_size);
  if (block_end > size) {
    return fail(error, kBlockSizeOffset, "block_size %lu runs past the end of the file at %llu",
                static_cast<unsigned long>(header.block_size), size);
  }
  const unsigned long long table_size =
      kEntrySize * static_cast<unsigned long long>(header.string_count);
  if (table_size > header.block_size) {
    return fail(error, kBlockSizeOffset,
                "block_size %lu leaves no room for the offset table of %ld entries",
                static_cast<unsigned long>(header.block_size),
                static_cast<long>(header.string_count));
  }
  if (header.string_count == 0 && header.block_size != 0) {
    return fail(error, kBlockSizeOffset, "block_size is %lu for a table with no strings",
                static_cast<unsigned long>(header.block_size));
  }
  return true;
}

// The rules the offset table and the strings must meet, for a header that
// has met its own. Block reads the block through two calls:
//   entry(i, &value): offset-table entry i;
//   find_nul(from, &position): the block position of the first NUL at or
//   after from, or block_size when there is none.
// Either returns false when the bytes cannot be read, having filled error.
template <typename Block>
bool check_strings(Block* block, const Header& header, TableError* error) {
  const unsigned long long count = static_cast<unsigned long long>(header.string_count);
  // Each entry must be the one behind the previous string's NUL, the first
  // one right behind the offset table.
  unsigned long long expected = kEntrySize * count;
  for (unsigned long long i = 0; i < count; ++i) {
    const unsigned long long entry_offset = kBlockOffset + kEntrySize * i;
    std::uint32_t entry = 0;
    if (!block->entry(i, &entry, error)) return false;
    if (entry != expected) {
      if (i == 0) {
        return fail(error, entry_offset, "entry 0 is %lu, not 4 * string_count = %llu",
                    static_cast<unsigned long>(entry), expected);
      }
      return fail(error, entry_offset, "entry %llu is %lu, but string %llu ends at %llu", i,
                  static_cast<unsigned long>(entry), i - 1, expected);
    }
    unsigned long long nul = 0;
    if (!block->find_nul(entry, &nul, error)) return false;
    if (nul == header.block_size) {
      return fail(error, kBlockOffset + entry, "string %llu has no NUL inside the block", i);
    }
    expected = nul + 1;
  }
  if (count > 0 && expected != header.block_size) {
    return fail(error, kBlockOffset + expected,
                "the last string ends at %llu, before the end of the block at %lu", expected,
                static_cast<unsigned long>(header.block_size));
  }
  return true;
}

// A block held in memory.
struct MemoryBlock {
  const unsigned char* block;  // the block's first byte
  std::uint32_t block_size;    // its size

  bool entry(unsigned long long index, std::uint32_t* value, TableError*) const {
    *value = load_u32(block + kEntrySize * index);
    return true;
  }
  bool find_nul(unsigned long long from, unsigned long long* position, TableError*) const {
    const void* nul = std::memchr(block + from, 0, block_size - from);
    *position =
        nul != nullptr
            ? static_cast<unsigned long long>(static_cast<const unsigned char*>(nul) - block)
            : block_size;
    return true;
  }
};

// Positions stream at offset, in steps that fit a long wherever long is
// 32 bits.
bool seek_to(std::FILE* stream, unsigned long long offset) {
  if (std::fseek(stream, 0, SEEK_SET) != 0) return false;
  constexpr unsigned long long kStep = 1ull << 30;
  while (offset > 0) {
    const unsigned long long step = offset < kStep ? offset : kStep;
    if (std::fseek(stream, static_cast<long>(step), SEEK_CUR) != 0) return false;
    offset -= step;
  }
  return true;
}

// Fills window with the stretch of the file from offset on, at most
// limit - offset bytes of it.
bool load(FileWindow* window, unsigned long long offset, unsigned long long limit,
          TableError* error) {
  const unsigned long long wanted =
      limit - offset < sizeof window->bytes ? limit - offset : sizeof window->bytes;
  window->begin = offset;
  window->length = 0;
  if (seek_to(window->stream, offset)) {
    window->length = std::fread(window->bytes, 1, static_cast<std::size_t>(wanted), window->stream);
  }
  if (window->length < wanted) {
    return fail(error, offset + window->length, "%s", "the file cannot be read here");
  }
  return true;
}

bool holds(const FileWindow& window, unsigned long long offset) {
  return offset >= window.begin && offset < window.begin + window.length;
}

// A block read from a file through two windows, one on the offset table
// and one on the string area, each moving front to back.
struct FileBlock {
  std::uint32_t block_size;  // bytes in the block
  FileWindow* entries;       // on the offset table
  FileWindow* area;          // on the string area

  bool entry(unsigned long long index, std::uint32_t* value, TableError* error) const {
    const unsigned long long offset = kBlockOffset + kEntrySize * index;
    // Windows start at an entry, so an entry never straddles two of them.
    if (!holds(*entries, offset) && !load(entries, offset, kBlockOffset + block_size, error)) {
      return false;
    }
    *value = load_u32(entries->bytes + (offset - entries->begin));
    return true;
  }
  bool find_nul(unsigned long long from, unsigned long long* position, TableError* error) const {
    const unsigned long long end = kBlockOffset + block_size;
    for (unsigned long long offset = kBlockOffset + from; offset < end;) {
      if (!holds(*area, offset) && !load(area, offset, end, error)) return false;
      const std::size_t start = static_cast<std::size_t>(offset - area->begin);
      const void* nul = std::memchr(area->bytes + start, 0, area->length - start);
      if (nul != nullptr) {
        *position =
            area->begin +
            static_cast<unsigned long long>(static_cast<const unsigned char*>(nul) - area->bytes) -
            kBlockOffset;
        return true;
      }
      offset = area->begin + area->length;
    }
    *position = block_size;
    return true;
  }
};

}  // namespace

bool open_table(const unsigned char* bytes, std::size_t size, Table* table, TableError* error) {
  if (size < kHeaderSize) {
    return fail(error, size, "file ends inside the %zu-byte header", kHeaderSize);
  }
  const Header header = load_header(bytes);
  if (!check_header(header, size, error)) return false;
  MemoryBlock block{bytes + kBlockOffset, header.block_size};
  if (!check_strings(&block, header, error)) return false;
  table->block = block.block;
  table->block_size = header.block_size;
  table->string_count = header.string_count;
  return true;
}

bool check_table_file(std::FILE* stream, unsigned long long size, TableCheck* check,
                      TableError* error) {
  if (size < kHeaderSize) {
    return fail(error, size, "file ends inside the %zu-byte header", kHeaderSize);
  }
  check->entries.stream = stream;
  check->area.stream = stream;
  if (!load(&check->entries, 0, kHeaderSize, error)) return false;
  const Header header = load_header(check->entries.bytes);
  if (!check_header(header, size, error)) return false;
  // The two windows are loaded where they are first needed.
  check->entries.length = 0;
  check->area.length = 0;
  FileBlock block{header.block_size, &check->entries, &check->area};
  return check_strings(&block, header, error);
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
