// textbale-dump --statistics: what a table holds, counted in one run
// through it: its strings, the empty and the longest ones, and the strings
// that occur more than once, the first few of them named.

#ifndef TEXTBALE_DUMP_STATISTICS_H_
#define TEXTBALE_DUMP_STATISTICS_H_

#include <cstddef>
#include <cstdint>

#include "dump/dump.h"
#include "dump/text.h"
#include "string_table/table_reader.h"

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
  std::size_t named_count;        // repeated strings named, the first ones found
  NamedRepeat named[kNamedRepeats];
};

// Strings whose repeats are counted: the fixed table of string hashes
// holds twice as many slots.
inline constexpr std::int64_t kMaxCountedStrings = 32768;

// The fixed memory that counting repeats takes.
struct RepeatTable {
  struct Slot {
    std::uint64_t hash;   // the string's hash, never 0 in a slot in use
    std::uint32_t count;  // entries with that string so far
    std::int32_t first;   // the first entry with it
  };
  Slot slots[2 * kMaxCountedStrings];
};

// Checks the table and counts what it holds, in one run through it.
// Repeats are found by a 64-bit hash of each string.
Verdict collect_statistics(string_table::TableScan* scan, const TableFile& file,
                           RepeatTable* repeats, Statistics* statistics,
                           string_table::TableError* error);

// Writes statistics as lines of "what: value", or as one JSON object.
void write_statistics(const Statistics& statistics, bool json, Output* out);

}  // namespace dump

#endif  // TEXTBALE_DUMP_STATISTICS_H_
