// Finding and telling the record of a table's layout in textbale-dump.

#include "dump/layout_note.h"

#include <cstdio>

namespace dump {

namespace {

// The bytes the last string of a table with a record takes laid out as
// its table holds them: the offset table, then the record and its NUL.
constexpr std::size_t kMostLaidOut =
    string_table::kEntrySize * (static_cast<std::size_t>(string_table::kMaxRecordedCount) + 1) +
    string_table::kLayoutRecordLength + 1;
static_assert(kMostLaidOut <= kChunkSize, "the chunk holds a record's table laid out");

bool cannot_read(unsigned long long offset, string_table::TableError* error) {
  error->offset = offset;
  std::snprintf(error->what, sizeof error->what, "%s", "the table file cannot be read again");
  return false;
}

void put_count(text::Output* out, std::int32_t value) {
  put_number(out, static_cast<unsigned long long>(value));
}

void put_rule_words(const LayoutNote& note, text::Output* out) {
  put_count(out, note.layout.count);
  if (note.layout.plural_rule < 0) {
    put(out, " named strings, no plural rule");
  } else {
    put(out, " named strings, plural rule at ");
    put_count(out, note.layout.plural_rule);
  }
}

}  // namespace

bool find_layout_note(const TableFile& file, const string_table::Header& header, LayoutNote* note,
                      string_table::TableError* error) {
  note->found = false;
  const std::int32_t count = header.string_count;
  if (count < 1 || count - 1 > string_table::kMaxRecordedCount) return true;
  // Only the last string's entry and bytes stand where the table has
  // them; the entries before it, which find_layout_record does not read,
  // are left as they are.
  const std::size_t last_entry = string_table::kEntrySize * static_cast<std::size_t>(count - 1);
  const unsigned long long entry_offset = string_table::kBlockOffset + last_entry;
  unsigned char* laid_out = file.chunk;
  if (!read_table_again(file, entry_offset, laid_out + last_entry, string_table::kEntrySize)) {
    return cannot_read(entry_offset, error);
  }
  const std::uint32_t begin = string_table::load_u32(laid_out + last_entry);
  const std::uint32_t table_end = static_cast<std::uint32_t>(last_entry + string_table::kEntrySize);
  if (begin < table_end || header.block_size - begin != string_table::kLayoutRecordLength + 1) {
    return true;
  }
  const unsigned long long string_offset = string_table::kBlockOffset + begin;
  if (!read_table_again(file, string_offset, laid_out + table_end,
                        string_table::kLayoutRecordLength + 1)) {
    return cannot_read(string_offset, error);
  }
  string_table::store_u32(laid_out + last_entry, table_end);
  const string_table::Table table{
      laid_out, static_cast<std::uint32_t>(table_end + string_table::kLayoutRecordLength + 1),
      count};
  note->found = string_table::find_layout_record(table, &note->layout);
  return true;
}

void put_layout_comment(const LayoutNote& note, text::Output* out) {
  if (!note.found) return;
  put(out, "# the last string is the record of the layout of ");
  put_rule_words(note, out);
  put(out, "\n");
}

void put_layout_json(const LayoutNote& note, text::Output* out) {
  if (!note.found) return put(out, "null");
  put(out, "{\"count\": ");
  put_count(out, note.layout.count);
  put(out, ", \"plural_rule\": ");
  if (note.layout.plural_rule < 0) {
    put(out, "null");
  } else {
    put_count(out, note.layout.plural_rule);
  }
  put(out, "}");
}

void put_layout_words(const LayoutNote& note, text::Output* out) {
  if (!note.found) return put(out, "none");
  put_rule_words(note, out);
}

}  // namespace dump
