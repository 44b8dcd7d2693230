// greet LANGUAGES NAME: greets NAME in the first of the colon list
// LANGUAGES (as LANGUAGE holds it: de_AT:de, or "" for the user's own) that
// has each string, from the tables linked into the program, and wishes a
// nice day. The Austrian table says hello its own way and leaves the rest
// to the German one; a string that the German table leaves empty, not yet
// translated, comes from the English original.

#include <cstdio>
#include <string_view>

#include "messages_catalog.h"
#include "messages_names.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: greet LANGUAGES NAME\n");
    return 2;
  }
  // Every table is embedded (EMBED): the program reads no file.
  static string_table::Catalog catalog;
  string_table::CatalogError error;
  const char* languages = argv[1][0] != 0 ? argv[1] : nullptr;
  if (!messages_catalog_open(languages, &catalog, &error)) {
    std::fprintf(stderr, "%s\n", error.what);
    return 1;
  }
  // The format string comes from the table, checked in the build by
  // textbale-lint against the original; it is printed, not used as one.
  const std::string_view hello = string_table::catalog_string(catalog, messages_hello);
  const std::size_t at = hello.find("%s");
  if (at == std::string_view::npos) return 1;
  std::printf("%.*s%s%.*s\n", static_cast<int>(at), hello.data(), argv[2],
              static_cast<int>(hello.size() - at - 2), hello.data() + at + 2);
  const std::string_view wish = string_table::catalog_string(catalog, messages_nice_day);
  std::printf("%.*s\n", static_cast<int>(wish.size()), wish.data());
  string_table::close_catalog(&catalog);
  return 0;
}
