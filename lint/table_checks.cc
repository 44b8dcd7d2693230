// The checks of the table file a source names and of the base tables a
// translation falls back on.

#include "lint/table_checks.h"

#include <string_view>

#include "lint/findings.h"
#include "platform/file.h"
#include "source/target_check.h"
#include "string_table/layout_record.h"

namespace lint {

namespace {

using source::Head;

// Whether the table file of size bytes is the table of table_bytes that
// the source makes with the record of a layout behind its strings, whole,
// counting the source's strings: a table built with a names file, which
// textbale-names made one string longer.
bool ends_in_record(platform::File table, const Head& head, std::uint64_t table_bytes,
                    std::uint64_t size) {
  // The extra byte is the NUL that ends the record, which is read and checked below along with the
  // record's text.
  constexpr std::size_t kRecordBytes = string_table::kLayoutRecordLength + 1;
  // One more string costs one more entry in the offset table plus its own bytes, so only a file of
  // exactly this size can qualify; any other is turned down before a byte is read.
  if (size != table_bytes + string_table::kEntrySize + kRecordBytes) return false;
  unsigned char header[string_table::kHeaderSize];
  if (platform::read_at(table, 0, header, sizeof header) != sizeof header) return false;
  const string_table::Header read = string_table::load_header(header);
  // The header has to agree with the size: one string more than the source counts, and a block
  // that reaches exactly to the file's end.
  if (read.string_count != head.string_count + 1 ||
      string_table::kBlockOffset + read.block_size != size) {
    return false;
  }
  unsigned char entry[string_table::kEntrySize];
  // Indexes start at 0, so the added string's index is the source's own count: with 3 strings at 0
  // to 2, the record's entry is at 3.
  const std::uint64_t entry_offset =
      string_table::kBlockOffset +
      string_table::kEntrySize * static_cast<std::uint64_t>(head.string_count);
  if (platform::read_at(table, entry_offset, entry, sizeof entry) != sizeof entry) return false;
  // The record lies behind the offset table, and ends the block.
  const std::uint64_t begin = string_table::load_u32(entry);
  const std::uint64_t offsets_end =
      string_table::kEntrySize * static_cast<std::uint64_t>(read.string_count);
  // The offset counts from the block's start. Since the block ends where the file does, a record
  // that passes both tests lies wholly inside the file, clear of the entries.
  if (begin < offsets_end || begin + kRecordBytes != read.block_size) return false;
  char record[kRecordBytes];
  if (platform::read_at(table, string_table::kBlockOffset + begin, record, kRecordBytes) !=
          static_cast<std::int64_t>(kRecordBytes) ||
      record[kRecordBytes - 1] != 0) {
    return false;
  }
  string_table::TableLayout layout;
  // The view leaves out the NUL. A record that can be read but counts another number of strings is
  // not this source's.
  return string_table::read_layout_record(
             std::string_view(record, string_table::kLayoutRecordLength), &layout) &&
         layout.count == head.string_count;
}

}  // namespace

void check_table_length(const char* path, const Opened& opened, const source::Head& head,
                        std::uint64_t table_bytes, Report* report) {
  const platform::File table = platform::open_without_waiting(head.target_name);
  if (table == platform::kNoFile) return;
  platform::FileStatus status;
  // A table file that is the source is an error of its own.
  const bool known = platform::file_status(table, &status) &&
                     !source::target_is_source(opened.status, opened.input.copy, table);
  // The status is looked at only once it was filled, and the record is read while the table is
  // still open.
  const bool recorded =
      known && status.regular && ends_in_record(table, head, table_bytes, status.size);
  platform::close_file(table);
  // Only a longer file keeps a tail: at 1200 bytes against 1000, the last 200 stay, while an equal
  // or shorter one is written over whole.
  if (!known || !status.regular || status.size <= table_bytes || recorded) return;
  Finding finding = finding_at(path, 1, Severity::kWarning, "table-tail");
  say(&finding,
      "the table file %s is %llu bytes, longer than the %llu of the table this source makes: "
      "textbale writes over it and never truncates, so the last %llu bytes of an older table "
      "stay behind the new one; empty it first: %s%s",
      head.target_name, static_cast<unsigned long long>(status.size),
      static_cast<unsigned long long>(table_bytes),
      static_cast<unsigned long long>(status.size - table_bytes), platform::empty_file_command(),
      head.target_name);
  add_finding(report, finding);
}

// An empty string counts as none, so the search goes on to the next base table.
bool base_has_string(const Options& options, std::int32_t index) {
  for (std::size_t i = 0; i < options.base_count; ++i) {
    std::string_view string;
    if (string_table::find_checked_string(options.base_tables[i], index, &string) &&
        !string.empty()) {
      return true;
    }
  }
  return false;
}

// The caller provides kept with room for given.base_count tables, and it must live as long as
// options, which may point into it afterwards.
void keep_base_tables(const char* path, const Options& given, Work* work, Report* report,
                      string_table::Table* kept, Options* options) {
  *options = given;
  string_table::TableLayout names_layout;
  // Returning here leaves options with all the base tables as given, and kept unused.
  if (given.names == nullptr || given.base_count == 0 ||
      !source::names_layout(work->names.loaded, &work->layout, &names_layout)) {
    return;
  }
  std::size_t count = 0;
  for (std::size_t i = 0; i < given.base_count; ++i) {
    string_table::TableLayout recorded;
    // Both tests must hold to drop a table, so one without a record is kept.
    if (string_table::find_layout_record(given.base_tables[i], &recorded) &&
        !string_table::same_layout(recorded, names_layout)) {
      Finding finding = finding_at(path, 1, Severity::kWarning, "base-table-layout");
      say(&finding,
          "the base table %s ends in the record of another layout than %s gives: it was built "
          "for another version of the original, which the catalog passes by, so none of its "
          "strings counts here",
          given.base_paths != nullptr ? given.base_paths[i] : "given", work->names.loaded.path);
      add_finding(report, finding);
      continue;
    }
    // Kept tables close up in their given order: if the second of three is dropped, the first and
    // third become 0 and 1.
    kept[count++] = given.base_tables[i];
  }
  // The count may be 0 here, and then base_has_string finds no string at any index.
  options->base_tables = kept;
  options->base_count = count;
}

}  // namespace lint
