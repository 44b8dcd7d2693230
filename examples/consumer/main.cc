// show_string TABLE INDEX: prints string INDEX of a string table file.

#include <textbale/table_reader.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: show_string TABLE INDEX\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::vector<unsigned char> bytes(std::istreambuf_iterator<char>(in), {});
  string_table::Table table;
  string_table::TableError error;
  if (!string_table::open_table(bytes.data(), bytes.size(), &table, &error)) {
    std::fprintf(stderr, "%s: offset %llu: %s\n", argv[1], error.offset, error.what);
    return 1;
  }
  const long index = std::strtol(argv[2], nullptr, 10);
  if (index < 0 || index >= table.string_count) {
    std::fprintf(stderr, "%s: no string %ld among %ld\n", argv[1], index,
                 static_cast<long>(table.string_count));
    return 1;
  }
  const std::string_view string = string_table::table_string(table, static_cast<int>(index));
  std::printf("%ld of %ld: %.*s\n", index, static_cast<long>(table.string_count),
              static_cast<int>(string.size()), string.data());
  return 0;
}
