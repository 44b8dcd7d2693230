/*
 * Goes once through a table, counts its strings, and then writes the counts as text or JSON.
 * collect_statistics hashes each string as the scan hands out its pieces and looks the hash up in
 * an index of the strings seen before. On a matching hash, same_string rewinds the scan to the
 * start of the current string and compares it with the earlier one, read back from the file. The
 * index keeps only a hash and a file offset per string, so memory does not grow with the strings'
 * length. write_statistics reads only the finished Statistics, so it belongs after a collection
 * that returned kValid.
 */
#include "dump/statistics.h"

#include <cstdio>
#include <cstring>

#include "platform/file.h"
#include "text/string_hash.h"

namespace dump {

using string_table::StringPiece;
using string_table::TableError;
using string_table::TableScan;

namespace {

// The named repeats as a JSON array: each string's start as text where it
// is valid UTF-8 once a sequence cut at its end is left off, else as hex.
void put_named_json(const Statistics& statistics, text::Output* out) {
  put(out, "[");
  for (std::size_t i = 0; i < statistics.named_count; ++i) {
    const NamedRepeat& named = statistics.named[i];
    put(out, i == 0 ? "{\"index\": " : ", {\"index\": ");
    put_number(out, static_cast<unsigned long long>(named.first));
    put(out, ", \"again\": ");
    put_number(out, static_cast<unsigned long long>(named.again));
    put(out, ", \"length\": ");
    put_number(out, named.length);
    std::size_t shown = named.shown;
    // A sequence that is whole at the cut goes too, since only its lead byte is looked for. Text
    // ending in E2 82 gives back = 1, finds the lead E2 and drops both bytes; text ending in an
    // ASCII byte keeps its length.
    if (shown < named.length) {
      // Back to the start of a sequence the cut may have split.
      std::size_t back = 0;
      while (back < 3 && back < shown && (named.text[shown - 1 - back] & 0xC0) == 0x80) ++back;
      if (back < shown && named.text[shown - 1 - back] >= 0xC0) shown -= back + 1;
    }
    text::Utf8Check check;
    start_utf8_check(&check);
    check_utf8(&check, named.text, shown);
    if (finish_utf8_check(&check)) {
      put(out, ", \"text\": \"");
      text::JsonEscape escape;
      start_json_escape(&escape);
      put_json_escaped(&escape, out, named.text, shown);
    } else {
      put(out, ", \"hex\": \"");
      put_hex(out, named.text, shown);
    }
    put(out, "\"}");
  }
  put(out, "]");
}

// A search among the strings counted so far for the current one: those
// whose hash it has are read back from the file and compared with the
// current string, which the scan hands out again from what it holds.
struct RepeatSearch {
  RepeatTable* repeats;
  TableScan* scan;        // the run through the table, just past the current string
  const TableFile* file;  // the table file, read again
  TableError* error;      // why the file could not be read
  // Needed because same_string returns false both for a different string and for a failed read.
  bool failed;            // it could not
};

// Whether the bytes at offset of the file are the piece's.
bool same_as_piece(RepeatSearch* search, std::uint64_t offset, const StringPiece& piece) {
  unsigned char* back = search->repeats->compared;
  const std::size_t chunk = sizeof search->repeats->compared;
  // An empty piece reads nothing and counts as the same.
  for (std::size_t done = 0; done < piece.length;) {
    const std::size_t take = piece.length - done < chunk ? piece.length - done : chunk;
    if (!read_table_again(*search->file, offset + done, back, take)) {
      std::snprintf(search->error->what, sizeof search->error->what,
                    "the table file cannot be read again");
      search->error->offset = offset + done;
      search->failed = true;
      return false;
    }
    if (std::memcmp(back, piece.bytes + done, take) != 0) return false;
    done += take;
  }
  return true;
}

// Called by find_text for a slot that holds the current string's hash. Equal hashes do not prove
// equal strings, so the bytes decide.
bool same_string(void* caller, std::size_t slot) {
  RepeatSearch* search = static_cast<RepeatSearch*>(caller);
  TableScan* scan = search->scan;
  string_table::restart_string(scan);
  if (!string_table::begin_string(scan, search->error)) {
    search->failed = true;
    return false;
  }
  // The whole string is read through, the same or not, so that the scan
  // stands behind it again.
  bool same = true;
  // The offset moves on by each piece's length, so piece and file stay in step however the scan
  // cuts the string.
  std::uint64_t offset = search->repeats->offsets[slot];
  for (bool ended = false; !ended;) {
    StringPiece piece;
    if (!string_table::next_piece(scan, &piece, &ended, search->error)) {
      search->failed = true;
      return false;
    }
    // After the first difference the && keeps the file from being read again, while the loop still
    // draws the remaining pieces.
    same = same && same_as_piece(search, offset, piece);
    if (search->failed) return false;
    offset += piece.length;
  }
  return same;
}

}  // namespace

Verdict collect_statistics(TableScan* scan, const TableFile& file, const text::HashKey& key,
                           RepeatTable* repeats, Statistics* statistics, TableError* error) {
  if (!begin_table_scan(scan, file, error)) return Verdict::kBadTable;
  // Counted in a local and copied out at the end, so a bad table leaves the caller's statistics as
  // they were.
  Statistics counted{};
  counted.string_count = scan->header.string_count;
  counted.block_size = scan->header.block_size;
  // Stays -1 in a table without strings, which the writers show as none or null.
  counted.longest_index = -1;
  counted.trailing_bytes = trailing_bytes(file, *scan);
  // Above the limit the index is never started or searched, and the writers say that repeats were
  // not counted instead of showing 0.
  counted.repeats_counted = scan->header.string_count <= kMaxCountedStrings;
  if (counted.repeats_counted) text::start_text_index(&repeats->index, key);
  while (!string_table::scan_done(*scan)) {
    // Saved before the string is read, for use once the scan has passed it.
    const std::int32_t index = scan->index;
    if (!string_table::begin_string(scan, error)) return Verdict::kBadTable;
    text::StringHash hash;
    text::start_hash(&hash, key);
    // The string's start, shown should it repeat.
    unsigned char start[kShownBytes];
    std::size_t kept = 0;
    for (bool ended = false; !ended;) {
      StringPiece piece;
      if (!string_table::next_piece(scan, &piece, &ended, error)) return Verdict::kBadTable;
      text::add_to_hash(&hash, piece.bytes, piece.length);
      // With 5 bytes of room left, a piece of 9 gives its first 5, and later pieces then copy 0.
      // The hash still takes every byte.
      const std::size_t more =
          piece.length < kShownBytes - kept ? piece.length : kShownBytes - kept;
      std::memcpy(start + kept, piece.bytes, more);
      kept += more;
    }
    const std::uint64_t length = hash.length;
    if (length == 0) ++counted.empty_strings;
    // The strict comparison keeps the first of equally long strings, and the test for -1 lets an
    // empty first string count. Lengths 0, 4, 4 give index 0, then 1, and stay at 1.
    if (counted.longest_index < 0 || length > counted.longest_length) {
      counted.longest_index = index;
      counted.longest_length = length;
    }
    if (counted.repeats_counted) {
      const std::uint64_t value = text::index_hash(text::finish_hash(&hash));
      // string_begin counts from the start of the block, while read_table_again takes an offset in
      // the file.
      const std::uint64_t offset = string_table::kBlockOffset + scan->string_begin;
      RepeatSearch search{repeats, scan, &file, error, false};
      const text::Found found = text::find_text(repeats->index, value, same_string, &search);
      // Must come before found is used: a failed read also looks like a string not found, and
      // would take a slot as a new one.
      if (search.failed) return Verdict::kBadTable;
      if (!found.found) {
        text::take_slot(&repeats->index, found.slot, value);
        repeats->counts[found.slot] = 0;
        repeats->firsts[found.slot] = index;
        repeats->offsets[found.slot] = offset;
      }
      // For the strings a, b, a, a, index 2 brings the count of a to 2: one repeated string, named
      // with first 0 and again 2, and one repeated entry. Index 3 adds a second entry but no
      // string.
      if (++repeats->counts[found.slot] == 2) {
        ++counted.repeated_strings;
        // The strings named are those whose second occurrence comes earliest; later ones are only
        // counted.
        if (counted.named_count < kNamedRepeats) {
          NamedRepeat& named = counted.named[counted.named_count++];
          named.first = repeats->firsts[found.slot];
          named.again = index;
          named.length = length;
          named.shown = kept;
          std::memcpy(named.text, start, kept);
        }
      }
      if (repeats->counts[found.slot] >= 2) ++counted.repeated_entries;
    }
  }
  if (!string_table::finish_scan(scan, error)) return Verdict::kBadTable;
  if (!find_layout_note(file, scan->header, &counted.layout, error)) return Verdict::kBadTable;
  *statistics = counted;
  return Verdict::kValid;
}

namespace {

// A count, never negative where it is written.
void put_count(text::Output* out, long long value) {
  // A value of -1 would come out as 18446744073709551615, so callers test for it first.
  put_number(out, static_cast<unsigned long long>(value));
}

// The statistics as one JSON object.
void write_statistics_json(const Statistics& statistics, text::Output* out) {
  put(out, "{\"string_count\": ");
  put_count(out, statistics.string_count);
  put(out, ", \"block_size\": ");
  put_count(out, statistics.block_size);
  put(out, ", \"empty_strings\": ");
  put_count(out, statistics.empty_strings);
  put(out, ", \"longest_string\": ");
  if (statistics.longest_index < 0) {
    put(out, "null");
  } else {
    put(out, "{\"index\": ");
    put_count(out, statistics.longest_index);
    put(out, ", \"length\": ");
    put_count(out, static_cast<long long>(statistics.longest_length));
    put(out, "}");
  }
  put(out, ", \"repeated_strings\": ");
  // null means not counted, as distinct from a count of 0.
  statistics.repeats_counted ? put_count(out, statistics.repeated_strings) : put(out, "null");
  put(out, ", \"repeated_entries\": ");
  statistics.repeats_counted ? put_count(out, statistics.repeated_entries) : put(out, "null");
  put(out, ", \"first_repeats\": ");
  statistics.repeats_counted ? put_named_json(statistics, out) : put(out, "null");
  put(out, ", \"trailing_bytes\": ");
  put_trailing(out, statistics.trailing_bytes);
  put(out, ", \"layout_record\": ");
  put_layout_json(statistics.layout, out);
  put(out, "}\n");
}

// The statistics as lines of "what: value".
void write_statistics_text(const Statistics& statistics, text::Output* out) {
  put(out, "strings: ");
  put_count(out, statistics.string_count);
  put(out, "\nblock size: ");
  put_count(out, statistics.block_size);
  put(out, " bytes\nempty strings: ");
  put_count(out, statistics.empty_strings);
  put(out, "\nlongest string: ");
  if (statistics.longest_index < 0) {
    put(out, "none");
  } else {
    put(out, "index ");
    put_count(out, statistics.longest_index);
    put(out, ", ");
    put_count(out, static_cast<long long>(statistics.longest_length));
    put(out, " bytes");
  }
  for (const bool entries : {false, true}) {
    put(out, entries ? "\nentries that repeat an earlier string: "
                     : "\nstrings that occur more than once: ");
    if (statistics.repeats_counted) {
      put_count(out, entries ? statistics.repeated_entries : statistics.repeated_strings);
    } else {
      put(out, "not counted in a table of more than ");
      put_count(out, kMaxCountedStrings);
      put(out, " strings");
    }
  }
  // named_count is also 0 when repeats were not counted, so this needs no test of its own.
  if (statistics.named_count > 0) {
    put(out, "\nfirst repeated strings:");
    for (std::size_t i = 0; i < statistics.named_count; ++i) {
      const NamedRepeat& named = statistics.named[i];
      put(out, i == 0 ? " " : "; ");
      put_count(out, named.first);
      put(out, " and ");
      put_count(out, named.again);
      put(out, " \"");
      // Started anew for each string, so that nothing carries over from the one before. Unlike the
      // JSON form, this passes the kept bytes on without moving the cut back.
      text::ListEscape escape;
      start_list_escape(&escape);
      put_list_escaped(&escape, out, named.text, named.shown);
      finish_list_escape(&escape, out);
      // The dots stand outside the quotes, so they cannot be taken for part of the string.
      put(out, named.shown < named.length ? "\"..." : "\"");
    }
  }
  put(out, "\nbytes behind the table: ");
  if (statistics.trailing_bytes < 0) {
    put(out, "not known: the input is not read past the table");
  } else {
    put_count(out, statistics.trailing_bytes);
  }
  put(out, "\nrecord of the layout: ");
  put_layout_words(statistics.layout, out);
  put(out, "\n");
}

}  // namespace

void write_statistics(const Statistics& statistics, bool json, text::Output* out) {
  if (json) {
    write_statistics_json(statistics, out);
  } else {
    write_statistics_text(statistics, out);
  }
}

}  // namespace dump
