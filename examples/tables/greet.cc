// greet LANGUAGE NAME: greets NAME from the table of LANGUAGE, en or de,
// linked into the program.

#include <textbale/table_reader.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "messages.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: greet en|de NAME\n");
    return 2;
  }
  const bool german = std::strcmp(argv[1], "de") == 0;
  string_table::Table table;
  string_table::TableError error;
  if (!string_table::open_table(german ? de_tbl : en_tbl, german ? de_tbl_size : en_tbl_size,
                                &table, &error)) {
    std::fprintf(stderr, "file offset %llu: %s\n", error.offset, error.what);
    return 1;
  }
  // The format string comes from the table, checked by textbale-lint
  // --reference against the original; it is printed, not used as one.
  const std::string_view hello = string_table::table_string(table, 0);
  const std::size_t at = hello.find("%s");
  std::printf("%.*s%s%.*s\n", static_cast<int>(at), hello.data(), argv[2],
              static_cast<int>(hello.size() - at - 2), hello.data() + at + 2);
  return 0;
}
