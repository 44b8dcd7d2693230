// greet LANGUAGE NAME: greets NAME from the table of LANGUAGE, en or de,
// linked into the program, and wishes a nice day. A string that the German
// table leaves empty, not yet translated, comes from the English one.

#include <textbale/table_reader.h>

#include <cstdio>
#include <cstring>
#include <string_view>

#include "messages.h"

namespace {

bool open(const unsigned char* bytes, std::size_t size, string_table::Table* table) {
  string_table::TableError error;
  if (string_table::open_table(bytes, size, table, &error)) return true;
  std::fprintf(stderr, "file offset %llu: %s\n", error.offset, error.what);
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: greet en|de NAME\n");
    return 2;
  }
  const bool german = std::strcmp(argv[1], "de") == 0;
  string_table::Table english;
  string_table::Table chosen;
  if (!open(en_tbl, en_tbl_size, &english) ||
      !open(german ? de_tbl : en_tbl, german ? de_tbl_size : en_tbl_size, &chosen)) {
    return 1;
  }
  // The format string comes from the table, checked in the build by
  // textbale-lint against the original; it is printed, not used as one.
  const std::string_view hello = string_table::translated_string(chosen, english, 0);
  const std::size_t at = hello.find("%s");
  if (at == std::string_view::npos) return 1;
  std::printf("%.*s%s%.*s\n", static_cast<int>(at), hello.data(), argv[2],
              static_cast<int>(hello.size() - at - 2), hello.data() + at + 2);
  const std::string_view wish = string_table::translated_string(chosen, english, 2);
  std::printf("%.*s\n", static_cast<int>(wish.size()), wish.data());
  return 0;
}
