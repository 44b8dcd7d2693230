// hello_cxx: each string of the catalog that messages_catalog_open() opens
// for the user's languages, one a line, and the plural's forms for 1 and
// 3, as C++ programs use it.
#include <cstdio>
#include <string_view>

#include "messages_catalog.h"
#include "messages_names.h"

namespace {

void print(std::string_view text) {
  std::printf("%.*s\n", static_cast<int>(text.size()), text.data());
}

}  // namespace

int main() {
  static string_table::Catalog catalog;
  string_table::CatalogError error;
  if (!messages_catalog_open(nullptr, &catalog, &error)) {
    std::fprintf(stderr, "hello_cxx: %s\n", error.what);
    return 1;
  }
  print(string_table::catalog_string(catalog, messages_hello));
  print(string_table::catalog_string(catalog, messages_goodbye));
  print(string_table::catalog_plural(catalog, messages_msg_files, 1));
  print(string_table::catalog_plural(catalog, messages_msg_files, 3));
  string_table::close_catalog(&catalog);
  return 0;
}
