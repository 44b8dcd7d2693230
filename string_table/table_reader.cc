/*
 * Checks string tables and hands out their strings as views into the block. The block starts with
 * one 4-byte offset per string, and the NUL-terminated strings follow back to back in index order.
 * open_table walks a table held in memory, while the scan functions apply the same rules to a
 * source read through two windows, one for entries and one for string bytes. A scan runs
 * begin_scan, then begin_string and next_piece until ended for each string, and finish_scan last.
 * Both ways share the check helpers, so their errors agree.
 */
#include "textbale/table_reader.h"

#include <cstring>
#include <new>

#include "table_scan.h"

namespace string_table {

namespace {

// Fills error; returns false for the caller to return.
template <typename... Values>
bool fail(TableError* error, unsigned long long offset, const char* format, Values... values) {
  error->offset = offset;
  // The arguments must match the format's specifiers exactly, so callers cast the fixed-width
  // integers to long or unsigned long. A message too long for what is cut to fit.
  std::snprintf(error->what, sizeof error->what, format, values...);
  return false;
}

bool fail_short_header(TableError* error, unsigned long long size) {
  return fail(error, size, "file ends inside the %zu-byte header", kHeaderSize);
}

// The rules a header must meet in a file of size bytes.
bool check_header(const Header& header, unsigned long long size, TableError* error) {
  // Comes first because the count is cast to unsigned below, where a negative one would turn into
  // a huge number.
  if (header.string_count < 0) {
    return fail(error, kStringCountOffset, "string_count is negative (%ld)",
                static_cast<long>(header.string_count));
  }
  // Summed in 64 bits, so even the largest 32-bit block_size cannot wrap past the size test.
  const unsigned long long block_end =
      kBlockOffset + static_cast<unsigned long long>(header.block_size);
  if (block_end > size) {
    return fail(error, kBlockSizeOffset,
                "block_size %lu runs past the end of the file: the block would end at file "
                "offset %llu, the file ends at %llu",
                static_cast<unsigned long>(header.block_size), block_end, size);
  }
  // Also 64-bit, as four times a large count overflows 32 bits. Passing this test puts all entries
  // inside the block, so later code loads them without a bounds check. With block_size 13, two
  // entries take 8 bytes and fit; four would take 16 and are refused.
  const unsigned long long table_size =
      kEntrySize * static_cast<unsigned long long>(header.string_count);
  if (table_size > header.block_size) {
    return fail(error, kBlockSizeOffset,
                "block_size %lu leaves no room for the offset table of %ld entries",
                static_cast<unsigned long>(header.block_size),
                static_cast<long>(header.string_count));
  }
  // check_end lets a count of 0 pass, so stray bytes in an empty table must be caught here.
  if (header.string_count == 0 && header.block_size != 0) {
    return fail(error, kBlockSizeOffset, "block_size is %lu for a table with no strings",
                static_cast<unsigned long>(header.block_size));
  }
  return true;
}

// Entry i must be the block offset expected, right behind the previous
// string's NUL, or right behind the offset table for the first.
bool check_entry(unsigned long long i, std::uint32_t entry, unsigned long long expected,
                 TableError* error) {
  if (entry == expected) return true;
  // Errors carry file offsets while entries are block offsets: entry 1 lies at 8 + 4 = file offset
  // 12.
  const unsigned long long entry_offset = kBlockOffset + kEntrySize * i;
  if (i == 0) {
    return fail(error, entry_offset, "entry 0 is block offset %lu, not 4 * string_count = %llu",
                static_cast<unsigned long>(entry), expected);
  }
  return fail(error, entry_offset, "entry %llu is block offset %lu, but string %llu ends at %llu",
              i, static_cast<unsigned long>(entry), i - 1, expected);
}

bool fail_no_nul(TableError* error, unsigned long long i, unsigned long long start) {
  return fail(error, kBlockOffset + start, "string %llu has no NUL inside the block", i);
}

// With at least one string, the block must end at the last string's NUL.
bool check_end(unsigned long long count, unsigned long long end, const Header& header,
               TableError* error) {
  if (count == 0 || end == header.block_size) return true;
  return fail(error, kBlockOffset + end,
              "the last string ends at block offset %llu, before the end of the block at %lu", end,
              static_cast<unsigned long>(header.block_size));
}

// Positions stream at offset, in steps that fit a long wherever long is
// 32 bits.
bool seek_stream(std::FILE* stream, unsigned long long offset) {
  if (std::fseek(stream, 0, SEEK_SET) != 0) return false;
  // A 32-bit long ends at 2^31 - 1, so 2^30 fits; an offset of 3 GiB takes three steps.
  constexpr unsigned long long kStep = 1ull << 30;
  while (offset > 0) {
    const unsigned long long step = offset < kStep ? offset : kStep;
    if (std::fseek(stream, static_cast<long>(step), SEEK_CUR) != 0) return false;
    offset -= step;
  }
  return true;
}

bool read_from_stream(void* context, unsigned long long offset, unsigned char* bytes,
                      std::size_t length, TableError* error) {
  return read_stream_at(static_cast<std::FILE*>(context), offset, bytes, length, error);
}

// Fills window with the stretch of the file from offset on, at most
// limit - offset bytes of it.
bool load(FileWindow* window, unsigned long long offset, unsigned long long limit,
          TableError* error) {
  const unsigned long long wanted =
      limit - offset < window->capacity ? limit - offset : window->capacity;
  // The window is emptied before the read, so that after a failed read holds() finds nothing in
  // the half-filled buffer. The caller keeps offset at or below limit, or the subtraction above
  // would wrap.
  window->begin = offset;
  window->length = 0;
  if (!window->source->read(window->source->context, offset, window->bytes,
                            static_cast<std::size_t>(wanted), error)) {
    return false;
  }
  window->length = static_cast<std::size_t>(wanted);
  return true;
}

bool holds(const FileWindow& window, unsigned long long offset) {
  return offset >= window.begin && offset < window.begin + window.length;
}

// Entry index of the table, read through the entries window.
bool read_entry(TableScan* scan, unsigned long long index, std::uint32_t* value,
                TableError* error) {
  const unsigned long long offset = kBlockOffset + kEntrySize * index;
  // Windows start at an entry and hold whole entries, so that an entry
  // never straddles two of them.
  if (!holds(scan->entries, offset) &&
      !load(&scan->entries, offset,
            kBlockOffset + kEntrySize * static_cast<unsigned long long>(scan->header.string_count),
            error)) {
    return false;
  }
  *value = load_u32(scan->entries.bytes + (offset - scan->entries.begin));
  return true;
}

}  // namespace

// Lets a caller that has only the header apply the header rules. With ~0ull as size, as for a pipe
// of unknown length, the end-of-file rule cannot fail and the others still count.
bool check_table_header(const Header& header, unsigned long long size, TableError* error) {
  return check_header(header, size, error);
}

// Checks the header but no entry or string, so opening takes constant time. Look strings up with
// find_checked_string, which tests each one as it is asked for.
bool open_table_by_header(const unsigned char* bytes, std::size_t size, Table* table,
                          TableError* error) {
  if (size < kHeaderSize) return fail_short_header(error, size);
  const Header header = load_header(bytes);
  if (!check_header(header, size, error)) return false;
  *table = Table{bytes + kBlockOffset, header.block_size, header.string_count};
  return true;
}

// Follows the strings from NUL to NUL, and each entry must name the place reached. For "ab" and
// "c" in a block of 13 bytes, expected starts at 8, the NUL at 10 moves it to 11, which entry 1
// must hold, and the NUL at 12 moves it to 13, the block's end.
bool open_table(const unsigned char* bytes, std::size_t size, Table* table, TableError* error) {
  if (size < kHeaderSize) return fail_short_header(error, size);
  const Header header = load_header(bytes);
  if (!check_header(header, size, error)) return false;
  const unsigned char* block = bytes + kBlockOffset;
  const unsigned long long count = static_cast<unsigned long long>(header.string_count);
  unsigned long long expected = kEntrySize * count;
  for (unsigned long long i = 0; i < count; ++i) {
    if (!check_entry(i, load_u32(block + kEntrySize * i), expected, error)) return false;
    // expected never passes block_size, so the length cannot wrap. When they are equal, the search
    // covers no bytes and the string is refused for want of a NUL.
    const void* nul = std::memchr(block + expected, 0, header.block_size - expected);
    if (nul == nullptr) return fail_no_nul(error, i, expected);
    expected = static_cast<unsigned long long>(static_cast<const unsigned char*>(nul) - block) + 1;
  }
  if (!check_end(count, expected, header, error)) return false;
  // Written only after every check, so a refused table leaves the caller's Table as it was.
  table->block = block;
  table->block_size = header.block_size;
  table->string_count = header.string_count;
  return true;
}

// The windows point at buffers inside the scan and at source, so the scan must not be copied or
// moved, and source must outlive it.
bool begin_scan(TableScan* scan, const ScanSource* source, unsigned long long size,
                TableError* error) {
  scan->file_size = size;
  scan->entries = FileWindow{source, 0, 0, sizeof scan->entry_bytes, scan->entry_bytes};
  scan->area = FileWindow{source, 0, 0, sizeof scan->area_bytes, scan->area_bytes};
  if (size < kHeaderSize) return fail_short_header(error, size);
  // The header passes through the area window, which then holds only bytes before the block, so
  // the first string loads it afresh.
  if (!load(&scan->area, 0, kHeaderSize, error)) return false;
  scan->header = load_header(scan->area.bytes);
  if (!check_header(scan->header, size, error)) return false;
  scan->index = 0;
  scan->start = kEntrySize * static_cast<unsigned long long>(scan->header.string_count);
  scan->cursor = scan->start;
  scan->next_entry = scan->start;
  return true;
}

// Checks the current entry against the end of the previous string, and notes where the string
// begins for restart_string. Call it only while strings remain.
bool begin_string(TableScan* scan, TableError* error) {
  const unsigned long long i = static_cast<unsigned long long>(scan->index);
  std::uint32_t entry = 0;
  if (!read_entry(scan, i, &entry, error) || !check_entry(i, entry, scan->start, error)) {
    return false;
  }
  scan->cursor = scan->start;
  scan->string_index = scan->index;
  scan->string_begin = scan->start;
  // The last string has no entry behind it, so the block's end stands in. A next entry read below
  // is only the file's claim until the following begin_string checks it.
  scan->next_entry = scan->header.block_size;
  if (scan->index + 1 < scan->header.string_count) {
    std::uint32_t next = 0;
    if (!read_entry(scan, i + 1, &next, error)) return false;
    scan->next_entry = next;
  }
  return true;
}

// Gives the string's bytes up to its NUL or the window's end, whichever comes first. A string
// longer than the window comes in several pieces, and the last may be empty when the NUL opens a
// new window. The piece points into the window, so the next load overwrites it.
bool next_piece(TableScan* scan, StringPiece* piece, bool* ended, TableError* error) {
  const unsigned long long block_end = kBlockOffset + scan->header.block_size;
  const unsigned long long offset = kBlockOffset + scan->cursor;
  if (offset == block_end) {
    return fail_no_nul(error, static_cast<unsigned long long>(scan->index), scan->start);
  }
  if (!holds(scan->area, offset) && !load(&scan->area, offset, block_end, error)) return false;
  const unsigned char* first = scan->area.bytes + (offset - scan->area.begin);
  const std::size_t held = scan->area.length - static_cast<std::size_t>(offset - scan->area.begin);
  const void* nul = std::memchr(first, 0, held);
  piece->bytes = first;
  if (nul == nullptr) {
    piece->length = held;
    scan->cursor += held;
    *ended = false;
    return true;
  }
  piece->length = static_cast<std::size_t>(static_cast<const unsigned char*>(nul) - first);
  // Steps over the NUL, which is not part of the piece. For "ab" at 8 the length is 2 and start
  // becomes 11, the value the next entry must have.
  scan->cursor += piece->length + 1;
  scan->start = scan->cursor;
  ++scan->index;
  *ended = true;
  return true;
}

// Ends on any input: each piece without a NUL moves the cursor on by at least one byte, and
// next_piece fails at the block's end.
bool skip_string(TableScan* scan, TableError* error) {
  StringPiece piece;
  bool ended = false;
  while (!ended) {
    if (!next_piece(scan, &piece, &ended, error)) return false;
  }
  return true;
}

// Goes back to the string of the last begin_string, even once next_piece has moved on to the next
// index. If its bytes have left the window, next_piece loads them again.
void restart_string(TableScan* scan) {
  scan->index = scan->string_index;
  scan->start = scan->string_begin;
  scan->cursor = scan->string_begin;
}

// Makes the area window hold want bytes from the cursor on, or the rest of the block if that is
// shorter. Keep want within the window's capacity: load stops there and still returns true.
// Loading overwrites earlier pieces.
bool hold_ahead(TableScan* scan, std::size_t want, TableError* error) {
  const unsigned long long block_end = kBlockOffset + scan->header.block_size;
  const unsigned long long offset = kBlockOffset + scan->cursor;
  const unsigned long long needed = block_end - offset < want ? block_end - offset : want;
  if (holds(scan->area, offset) && scan->area.begin + scan->area.length - offset >= needed) {
    return true;
  }
  return needed == 0 || load(&scan->area, offset, block_end, error);
}

bool finish_scan(TableScan* scan, TableError* error) {
  return check_end(static_cast<unsigned long long>(scan->header.string_count), scan->start,
                   scan->header, error);
}

bool read_stream_at(std::FILE* stream, unsigned long long offset, unsigned char* bytes,
                    std::size_t length, TableError* error) {
  std::size_t got = 0;
  if (seek_stream(stream, offset)) {
    while (got < length) {
      const std::size_t more = std::fread(bytes + got, 1, length - got, stream);
      if (more == 0) break;
      got += more;
    }
  }
  // Names the first byte that could not be read, or offset itself when seeking failed.
  if (got < length) return fail(error, offset + got, "%s", "the file cannot be read here");
  return true;
}

bool check_table_file(std::FILE* stream, unsigned long long size, TableCheck* check,
                      TableError* error) {
  static_assert(sizeof(TableScan) <= sizeof check->memory &&
                alignof(TableScan) <= alignof(TableCheck));
  // The scan is built in the caller's memory, so nothing is allocated. Its windows point at the
  // local source below, so it is of no use after this call.
  TableScan* scan = new (check->memory) TableScan;
  const ScanSource source{read_from_stream, stream};
  if (!begin_scan(scan, &source, size, error)) return false;
  while (!scan_done(*scan)) {
    if (!begin_string(scan, error) || !skip_string(scan, error)) return false;
  }
  return finish_scan(scan, error);
}

// Does not check index, which must lie from 0 to string_count - 1.
std::uint32_t table_offset(const Table& table, std::int32_t index) {
  return load_u32(table.block + kEntrySize * static_cast<std::size_t>(index));
}

std::string_view table_string(const Table& table, std::int32_t index) {
  // The entries are read once and held against the block checked at open:
  // bytes that changed since (a table rebuilt under a mapping) give a view
  // inside the block, never one outside it.
  const std::uint32_t begin = table_offset(table, index);
  std::uint32_t end =
      index + 1 < table.string_count ? table_offset(table, index + 1) : table.block_size;
  // With end held to the block, the next test also turns away a begin outside it and keeps the
  // length from wrapping. The length leaves out the NUL: begin 8 and end 11 give 2.
  if (end > table.block_size) end = table.block_size;
  if (begin >= end) return std::string_view();
  return std::string_view(reinterpret_cast<const char*>(table.block) + begin, end - begin - 1);
}

bool find_table_string(const Table& table, std::int32_t index, std::string_view* string) {
  if (index < 0 || index >= table.string_count) return false;
  *string = table_string(table, index);
  return true;
}

// Does for one string what open_table does for all, in time that grows with the string's length.
// On false, string is left alone.
bool find_checked_string(const Table& table, std::int32_t index, std::string_view* string) {
  if (index < 0 || index >= table.string_count) return false;
  // The header was checked: the offset table lies inside the block.
  const std::uint32_t table_end =
      static_cast<std::uint32_t>(kEntrySize) * static_cast<std::uint32_t>(table.string_count);
  const std::uint32_t begin = table_offset(table, index);
  const std::uint32_t end =
      index + 1 < table.string_count ? table_offset(table, index + 1) : table.block_size;
  // Refuses a string that would overlap the offset table, run backwards or leave the block. Only
  // then are the length and the reads below within bounds.
  if (begin < table_end || begin >= end || end > table.block_size) return false;
  const char* text = reinterpret_cast<const char*>(table.block) + begin;
  const std::size_t length = end - begin - 1;
  // The NUL must be the string's last byte and its only one, or the entries do not match the text.
  if (text[length] != 0 || std::memchr(text, 0, length) != nullptr) return false;
  *string = std::string_view(text, length);
  return true;
}

// An empty translation counts as none, as does an index the translation lacks, and the original's
// string is given instead. An index that neither table has gives an empty view.
std::string_view translated_string(const Table& translation, const Table& original,
                                   std::int32_t index) {
  std::string_view string;
  if (find_table_string(translation, index, &string) && !string.empty()) return string;
  if (find_table_string(original, index, &string)) return string;
  return std::string_view();
}

}  // namespace string_table
