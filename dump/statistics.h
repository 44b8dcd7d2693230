// textbale-dump --statistics: what a table holds, counted in one run
// through it: its strings, the empty and the longest ones, and the strings
// that occur more than once, the first few of them named.

#ifndef TEXTBALE_DUMP_STATISTICS_H_
#define TEXTBALE_DUMP_STATISTICS_H_

#include <cstddef>
#include <cstdint>

#include "dump/dump.h"
#include "dump/layout_note.h"
#include "string_table/table_scan.h"
#include "text/text_forms.h"
#include "text/text_index.h"

namespace dump {

// Repeated strings named by --statistics, the first that repeat.
inline constexpr std::size_t kNamedRepeats = 5;

// The bytes of a repeated string that --statistics shows.
inline constexpr std::size_t kShownBytes = 40;

// A string that occurs more than once.
struct NamedRepeat {
  std::int32_t first;    // its first index
  std::int32_t again;    // the index where it comes again
  std::uint64_t length;  // its length
  std::size_t shown;     // bytes of it in text, the start of it when it is long
  unsigned char text[kShownBytes];
};

// What --statistics reports.
struct Statistics {
  std::int32_t string_count;      // strings
  std::uint32_t block_size;       // bytes in the block
  std::int64_t empty_strings;     // strings of no bytes
  std::int32_t longest_index;     // the first longest string, or -1 with none
  std::uint64_t longest_length;   // its length
  bool repeats_counted;           // whether the next two were counted
  std::int64_t repeated_strings;  // distinct strings that occur more than once
  std::int64_t repeated_entries;  // entries whose string an earlier entry has
  long long trailing_bytes;       // bytes behind the table, or -1 when not known
  LayoutNote layout;              // the table's record of its layout, if it ends in one
  std::size_t named_count;        // repeated strings named, the first ones found
  NamedRepeat named[kNamedRepeats];
};

// Strings whose repeats are counted.
inline constexpr std::int64_t kMaxCountedStrings = text::kMaxIndexedTexts;

// The fixed memory that counting repeats takes: the strings by their hash,
// and for each the first entry with it and where its bytes lie, to be
// compared with a string of the same hash.
struct RepeatTable {
  text::TextIndex index;
  std::uint32_t counts[text::kTextIndexSlots];   // entries with that string so far
  std::int32_t firsts[text::kTextIndexSlots];    // the first entry with it
  std::uint64_t offsets[text::kTextIndexSlots];  // file offset of its bytes
  unsigned char compared[64 * 1024];             // an earlier string's bytes, read back
};

// Checks the table and counts what it holds, in one run through it.
// Repeats are found by a 64-bit hash of each string, and strings that hash
// alike are read back and compared byte for byte.
Verdict collect_statistics(string_table::TableScan* scan, const TableFile& file,
                           const text::HashKey& key, RepeatTable* repeats, Statistics* statistics,
                           string_table::TableError* error);

// Writes statistics as lines of "what: value", or as one JSON object.
void write_statistics(const Statistics& statistics, bool json, text::Output* out);

}  // namespace dump

#endif  // TEXTBALE_DUMP_STATISTICS_H_
