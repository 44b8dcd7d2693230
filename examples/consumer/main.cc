// show_string TABLE INDEX: prints string INDEX of a string table file.

#include <textbale/table_file.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: show_string TABLE INDEX\n");
    return 2;
  }
  string_table::TableFile file;
  string_table::TableError error;
  if (!string_table::open_table_file(argv[1], &file, &error)) {
    std::fprintf(stderr, "%s: file offset %llu: %s\n", argv[1], error.offset, error.what);
    return 1;
  }
  const long index = std::strtol(argv[2], nullptr, 10);
  int status = 0;
  // strtol clamps a number too large for long to its limits, and this range check turns those away
  // too. Past it, index is at least 0 and below string_count, as the lookup needs.
  if (index < 0 || index >= file.table.string_count) {
    std::fprintf(stderr, "%s: no string %ld among %ld\n", argv[1], index,
                 static_cast<long>(file.table.string_count));
    status = 1;
  } else {
    const std::string_view string = string_table::table_string(file.table, static_cast<int>(index));
    // A string_view carries no promise of a closing zero byte, so the size is passed as the
    // precision.
    std::printf("%ld of %ld: %.*s\n", index, static_cast<long>(file.table.string_count),
                static_cast<int>(string.size()), string.data());
  }
  // Reached with a bad index too, so the table is closed either way.
  string_table::close_table_file(&file);
  return status;
}
