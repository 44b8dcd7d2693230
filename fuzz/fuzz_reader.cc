// libFuzzer target: the table reader and textbale-dump's output on
// arbitrary bytes. Corrupt or truncated tables must give an error, the same
// one in memory, in a file and in every mode, never a crash or a read
// outside the bytes; a valid table's strings must lie in its block, each
// ended by its NUL.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "dump/dump.h"
#include "dump/statistics.h"
#include "dump/table_input.h"
#include "string_table/table_scan.h"
#include "textbale/table_file.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  string_table::Table table;
  string_table::TableError error;
  const bool valid = string_table::open_table(data, size, &table, &error);

  // Opened by its header alone, as the catalog opens it: every string that
  // its own check passes lies in the block and ends at its NUL, and of a
  // valid table every string passes and is the string open_table gives.
  string_table::Table by_header;
  string_table::TableError header_error;
  if (string_table::open_table_by_header(data, size, &by_header, &header_error)) {
    const unsigned char* end = by_header.block + by_header.block_size;
    require(end <= data + size);
    const std::int32_t shown = by_header.string_count < 4096 ? by_header.string_count : 4096;
    for (std::int32_t i = 0; i < shown; ++i) {
      std::string_view string;
      const bool sound = string_table::find_checked_string(by_header, i, &string);
      require(sound || !valid);
      if (!sound) continue;
      const auto* begin = reinterpret_cast<const unsigned char*>(string.data());
      require(begin >= by_header.block && begin + string.size() < end);
      require(begin[string.size()] == 0 && std::memchr(begin, 0, string.size()) == nullptr);
      if (valid) require(string == string_table::table_string(table, i));
    }
  } else {
    require(!valid);
  }

  // Checking the bytes as a file comes to the same verdict.
  static string_table::TableScan scan;
  static char path[64];
  if (path[0] == 0) std::snprintf(path, sizeof path, "/tmp/textbale-fuzz-%d.tbl", getpid());
  std::FILE* copy = std::fopen(path, "wb");
  require(copy != nullptr);
  require(std::fwrite(data, 1, size, copy) == size);
  require(std::fclose(copy) == 0);
  static unsigned char chunk[dump::kChunkSize];
  dump::TableFile table_file;
  dump::InputError input_error;
  require(dump::open_table_input(path, chunk, &table_file, &input_error));
  string_table::TableError file_error;
  require((dump::check_table(&scan, table_file, &file_error) == dump::Verdict::kValid) == valid);

  // So does a scan of a pipe, copied as it is read; it reports the first
  // fault in the order of the bytes, which for a table cut short may come
  // before the header's.
  if (size > 0) {
    const platform::File input = platform::open_for_reading(path);
    const platform::File piped_copy = platform::open_temporary();
    require(input != platform::kNoFile && piped_copy != platform::kNoFile);
    dump::TableFile piped;
    dump::start_copied_table(&piped, input, piped_copy, chunk);
    string_table::TableError piped_error;
    require((dump::check_table(&scan, piped, &piped_error) == dump::Verdict::kValid) == valid);
    dump::close_table_input(&piped);
  }

  // The file loader, mapping the same bytes, comes to the same verdict.
  string_table::TableFile loaded;
  string_table::TableError load_error;
  const bool load_valid = string_table::open_table_file(path, &loaded, &load_error);
  require(load_valid == valid);
  if (load_valid) {
    require(loaded.table.string_count == table.string_count);
    string_table::close_table_file(&loaded);
  } else {
    require(load_error.offset == error.offset && std::strcmp(load_error.what, error.what) == 0);
  }

  static std::FILE* sink = std::fopen("/dev/null", "w");
  require(sink != nullptr);
  static text::Output out;
  static char out_buffer[64 * 1024];
  text::start_output(&out, sink, out_buffer, sizeof out_buffer);
  // The writers that check as they go stop at the same fault.
  string_table::TableError list_error;
  const dump::Recoding bytes_as_they_are{nullptr, nullptr};
  require(dump::write_list(&scan, table_file, bytes_as_they_are, &out, &list_error) == valid);
  string_table::TableError json_error;
  require(dump::write_json(&scan, table_file, bytes_as_they_are, &out, &json_error) == valid);

  if (!valid) {
    require(std::memchr(error.what, 0, sizeof error.what) != nullptr);
    require(error.offset <= size);
    for (const string_table::TableError* other : {&file_error, &list_error, &json_error}) {
      require(other->offset == error.offset);
      require(std::strcmp(other->what, error.what) == 0);
    }
    dump::close_table_input(&table_file);
    return 0;
  }
  const unsigned char* block_end = table.block + table.block_size;
  require(block_end <= data + size);
  for (std::int32_t i = 0; i < table.string_count; ++i) {
    const std::string_view string = string_table::table_string(table, i);
    const auto* begin = reinterpret_cast<const unsigned char*>(string.data());
    require(begin >= table.block && begin + string.size() < block_end);
    require(std::memchr(begin, 0, string.size()) == nullptr);
    require(begin[string.size()] == 0);
  }
  static dump::RepeatTable repeats;
  dump::Statistics statistics;
  require(dump::collect_statistics(&scan, table_file, text::HashKey{3, 4}, &repeats, &statistics,
                                   &file_error) == dump::Verdict::kValid);
  require(statistics.string_count == table.string_count);
  dump::Refusal refusal;
  bool escaped = false;
  if (dump::check_source(&scan, table_file, "t.tbl", &file_error, &refusal, &escaped) ==
      dump::Verdict::kValid) {
    require(dump::write_source(&scan, table_file, "t.tbl", escaped, &out, &file_error));
  }
  require(text::finish_output(&out));
  dump::close_table_input(&table_file);
  return 0;
}
