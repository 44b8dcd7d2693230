// libFuzzer target: the table reader and textbale-dump's output on
// arbitrary bytes. Corrupt or truncated tables must give an error, never a
// crash or a read outside the bytes; a valid table's strings must lie in
// its block, each ended by its NUL.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "dump/dump.h"
#include "string_table/table_reader.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  string_table::Table table;
  string_table::TableError error;
  const bool valid = string_table::open_table(data, size, &table, &error);

  // Checking the bytes as a file comes to the same verdict.
  static string_table::TableCheck check;
  std::FILE* file = std::tmpfile();
  require(file != nullptr);
  require(std::fwrite(data, 1, size, file) == size);
  require(std::fflush(file) == 0);
  string_table::TableError file_error;
  require(string_table::check_table_file(file, size, &check, &file_error) == valid);
  std::fclose(file);

  if (!valid) {
    require(std::memchr(error.what, 0, sizeof error.what) != nullptr);
    require(error.offset <= size);
    require(file_error.offset == error.offset);
    require(std::strcmp(file_error.what, error.what) == 0);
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
  static std::FILE* sink = std::fopen("/dev/null", "w");
  require(sink != nullptr);
  dump::Refusal refusal;
  require(dump::write_list(table, sink));
  if (dump::check_source(table, "t.tbl", &refusal))
    require(dump::write_source(table, "t.tbl", sink));
  return 0;
}
