// hello_cxx: each string of the catalog that messages_catalog_open() opens
// for the user's languages, one a line, and the plural's forms for 1 and
// 3, as C++ programs use it; each found by its index and, as gettext()
// calls find it, by its text, which must agree.
#include <cstdio>
#include <string_view>

#include "messages_catalog.h"
#include "messages_names.h"

namespace {

void print(std::string_view text) {
  std::printf("%.*s\n", static_cast<int>(text.size()), text.data());
}

// Whether by_text, which a lookup by text gave, is by_index.
bool agrees(const char* by_text, std::string_view by_index, const char* what) {
  if (by_text == by_index) return true;
  std::fprintf(stderr, "hello_cxx: %s gives '%s' by its text, '%.*s' by its index\n", what, by_text,
               static_cast<int>(by_index.size()), by_index.data());
  return false;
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
  bool agreed = agrees(string_table::catalog_gettext(catalog, "Hello"),
                       string_table::catalog_string(catalog, messages_hello), "Hello") &&
                agrees(string_table::catalog_pgettext(catalog, nullptr, "Goodbye"),
                       string_table::catalog_string(catalog, messages_goodbye), "Goodbye") &&
                agrees(string_table::catalog_ngettext(catalog, "%llu file", "%llu files", 1),
                       string_table::catalog_plural(catalog, messages_msg_files, 1), "%llu file") &&
                agrees(string_table::catalog_ngettext(catalog, "%llu file", "%llu files", 3),
                       string_table::catalog_plural(catalog, messages_msg_files, 3), "%llu files");
  static const char absent[] = "No string of the tables";
  if (string_table::catalog_gettext(catalog, absent) != absent) {
    std::fprintf(stderr, "hello_cxx: a text no table has is not given back as it is\n");
    agreed = false;
  }
  string_table::close_catalog(&catalog);
  return agreed ? 0 : 1;
}
