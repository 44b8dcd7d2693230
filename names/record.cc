// Writing the record of a names file's layout at the end of a table.

#include "names/record.h"

#include <cerrno>
#include <cstring>
#include <string_view>

#include "diagnostics/diagnostics.h"
#include "output/output_file.h"
#include "platform/file_map.h"
#include "textbale/table_reader.h"

namespace names {

namespace {

constexpr std::uint64_t kMaxBlockSize = 0xFFFFFFFFull;

// Where the strings of table that are kept end, counted from the block's
// start: at the block's end, or where the string after them begins.
std::uint32_t kept_end(const string_table::Table& table, std::int32_t kept) {
  return kept == table.string_count ? table.block_size : string_table::table_offset(table, kept);
}

const char* strings_word(std::int32_t count) { return count == 1 ? "string" : "strings"; }

}  // namespace

TableFit fit_table(const string_table::Table& table, const string_table::TableLayout& layout,
                   const char (&record)[string_table::kLayoutRecordLength + 1]) {
  string_table::TableLayout found;
  const bool has_record = string_table::find_layout_record(table, &found);
  const std::int32_t strings = has_record ? table.string_count - 1 : table.string_count;
  if (strings != layout.count) return TableFit{Fit::kMismatch, strings, has_record};
  if (has_record) {
    std::string_view last;
    const bool same = string_table::find_checked_string(table, strings, &last) &&
                      last == std::string_view(record, string_table::kLayoutRecordLength);
    return TableFit{same ? Fit::kRecorded : Fit::kReplace, strings, true};
  }
  // One more entry and the record's string must fit both the count and
  // the block's 32 bits.
  const std::uint64_t block = std::uint64_t{table.block_size} + string_table::kEntrySize +
                              string_table::kLayoutRecordLength + 1;
  if (strings > string_table::kMaxRecordedCount || block > kMaxBlockSize) {
    return TableFit{Fit::kNoRoom, strings, false};
  }
  return TableFit{Fit::kAppend, strings, false};
}

bool write_recorded_table(std::FILE* out, const string_table::Table& table, std::int32_t kept,
                          const char (&record)[string_table::kLayoutRecordLength + 1]) {
  const std::uint32_t old_entries =
      static_cast<std::uint32_t>(table.string_count) * string_table::kEntrySize;
  const std::uint32_t new_entries =
      static_cast<std::uint32_t>(kept + 1) * static_cast<std::uint32_t>(string_table::kEntrySize);
  const std::uint32_t kept_bytes = kept > 0 ? kept_end(table, kept) - old_entries : 0;
  const std::uint32_t record_offset = new_entries + kept_bytes;
  const std::uint32_t block_size =
      record_offset + static_cast<std::uint32_t>(string_table::kLayoutRecordLength) + 1;

  unsigned char header[string_table::kHeaderSize];
  string_table::store_header(header, string_table::Header{block_size, kept + 1});
  bool good = std::fwrite(header, 1, sizeof header, out) == sizeof header;
  // Each kept string moves by the one entry more.
  unsigned char entries[4096];
  std::size_t filled = 0;
  for (std::int32_t i = 0; good && i <= kept; ++i) {
    const std::uint32_t offset =
        i < kept ? string_table::table_offset(table, i) - old_entries + new_entries : record_offset;
    string_table::store_u32(entries + filled, offset);
    filled += string_table::kEntrySize;
    if (filled == sizeof entries || i == kept) {
      good = std::fwrite(entries, 1, filled, out) == filled;
      filled = 0;
    }
  }
  good = good && std::fwrite(table.block + old_entries, 1, kept_bytes, out) == kept_bytes;
  // The record and its NUL, the block's last byte.
  return good && std::fwrite(record, 1, sizeof record, out) == sizeof record;
}

int record_layout(const char* program, const char* table_path, const platform::OutputPlace& place,
                  const source::LoadedNames& loaded, RecordWork* work) {
  string_table::TableLayout layout;
  if (!source::names_layout(loaded, &work->context, &layout)) {
    diagnostics::report_failed_action(program, loaded.path, "read again", errno);
    return diagnostics::kFaultStatus;
  }
  char record[string_table::kLayoutRecordLength + 1];
  string_table::write_layout_record(layout, record);

  // Mapped without waiting, and read from the very file that was checked:
  // a FIFO, a device or a folder that takes the table's place meanwhile is
  // refused at once, never waited on for a writer.
  platform::MappedFile mapped;
  int open_error = 0;
  if (!platform::map_regular_file(table_path, &mapped, &open_error)) {
    if (open_error == platform::kNotRegularFile) {
      diagnostics::report_file_fault(program, table_path, "not a regular file");
    } else {
      diagnostics::report_system_error(program, table_path, open_error);
    }
    return diagnostics::kFaultStatus;
  }
  // An empty file maps no bytes, and holds no table's header.
  static const unsigned char kNoBytes[1] = {0};
  string_table::Table table;
  string_table::TableError error;
  const std::size_t size = mapped.bytes == nullptr ? 0 : static_cast<std::size_t>(mapped.size);
  if (!string_table::open_table(mapped.bytes == nullptr ? kNoBytes : mapped.bytes, size, &table,
                                &error)) {
    platform::close_mapped_file(&mapped);
    char what[sizeof error.what + 64];
    std::snprintf(what, sizeof what, "file offset %llu: %s", error.offset, error.what);
    diagnostics::report_file_fault(program, table_path, what);
    return diagnostics::kFaultStatus;
  }
  const TableFit fit = fit_table(table, layout, record);
  char what[512];
  switch (fit.fit) {
    case Fit::kRecorded:
      // Left as it is, its time too, so that nothing that depends on it
      // is built again.
      platform::close_mapped_file(&mapped);
      return 0;
    case Fit::kNoRoom:
      platform::close_mapped_file(&mapped);
      std::snprintf(what, sizeof what,
                    "holds %ld strings, and no record of their layout fits behind them: the "
                    "table is left as it is, and taken for any layout",
                    static_cast<long>(fit.strings));
      diagnostics::report_finding(table_path, 0, "warning", what);
      return 0;
    case Fit::kMismatch:
      platform::close_mapped_file(&mapped);
      std::snprintf(what, sizeof what, "holds %ld %s%s, but %s names %ld",
                    static_cast<long>(fit.strings), strings_word(fit.strings),
                    fit.has_record ? " and the record of a layout" : "", loaded.path,
                    static_cast<long>(layout.count));
      diagnostics::report_file_fault(program, table_path, what);
      return diagnostics::kFaultStatus;
    case Fit::kAppend:
    case Fit::kReplace:
      break;
  }
  // The table is written whole beside itself and put in its place in one
  // step: whoever opens it finds the old table or the new one.
  output::OutputFile output;
  if (!output::open_output(&output, program, table_path, place)) {
    platform::close_mapped_file(&mapped);
    return diagnostics::kFaultStatus;
  }
  const bool written = write_recorded_table(output.stream, table, fit.strings, record);
  const int system_error = errno;
  // Released before the new table takes its place, which a system that
  // keeps a mapped file in place would refuse.
  platform::close_mapped_file(&mapped);
  if (!written) diagnostics::report_failed_action(program, table_path, "written", system_error);
  return output::close_output(&output, written) && written ? 0 : diagnostics::kFaultStatus;
}

}  // namespace names
