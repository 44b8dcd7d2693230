// The catalog's C interface, for C programs and languages that call C:
// the C++ catalog behind it, in memory of its own that the caller
// releases.

#include <cstdio>
#include <cstdlib>
#include <type_traits>

#include "textbale/catalog.h"

// A catalog of its own in memory the caller releases.
struct textbale_catalog {
  string_table::Catalog catalog;
};
static_assert(std::is_trivial_v<textbale_catalog>, "memory from malloc holds a catalog");

extern "C" {

textbale_catalog* textbale_catalog_open(const char* folder, const char* pattern,
                                        const char* languages, const char* original, char* error,
                                        size_t error_size) {
  // Plain memory from malloc, which a C program has already called: the
  // catalog is a struct of plain members, set whole by open_catalog.
  textbale_catalog* opened = static_cast<textbale_catalog*>(std::malloc(sizeof(textbale_catalog)));
  string_table::CatalogError why;
  if (opened == nullptr) {
    std::snprintf(why.what, sizeof why.what, "no memory for a catalog");
  } else if (folder == nullptr || pattern == nullptr || original == nullptr) {
    std::snprintf(why.what, sizeof why.what, "no folder, pattern or original given");
  } else if (string_table::open_catalog(folder, pattern, languages, original, nullptr, 0,
                                        &opened->catalog, &why)) {
    return opened;
  }
  std::free(opened);
  if (error != nullptr && error_size > 0) std::snprintf(error, error_size, "%s", why.what);
  return nullptr;
}

const char* textbale_catalog_string(const textbale_catalog* catalog, unsigned index,
                                    size_t* length) {
  std::string_view string;
  if (index <= 0x7FFFFFFFu) {
    string = string_table::catalog_string(catalog->catalog, static_cast<std::int32_t>(index));
  }
  if (length != nullptr) *length = string.size();
  // Every string of a table is followed by its NUL inside the table.
  return string.data() != nullptr ? string.data() : "";
}

unsigned textbale_catalog_count(const textbale_catalog* catalog) {
  return static_cast<unsigned>(string_table::catalog_count(catalog->catalog));
}

const char* textbale_catalog_language(const textbale_catalog* catalog, unsigned index) {
  const std::int32_t at = index <= 0x7FFFFFFFu ? static_cast<std::int32_t>(index) : -1;
  return string_table::catalog_language(catalog->catalog, at);
}

int textbale_catalog_use_plural_rule(textbale_catalog* catalog, unsigned rule_index) {
  const std::int32_t at = rule_index <= 0x7FFFFFFFu ? static_cast<std::int32_t>(rule_index) : -1;
  return string_table::catalog_use_plural_rule(&catalog->catalog, at) ? 1 : 0;
}

const char* textbale_catalog_plural(const textbale_catalog* catalog, unsigned index,
                                    unsigned long long n, size_t* length) {
  std::string_view string;
  if (index <= 0x7FFFFFFFu) {
    string = string_table::catalog_plural(catalog->catalog, static_cast<std::int32_t>(index),
                                          static_cast<std::uint64_t>(n));
  }
  if (length != nullptr) *length = string.size();
  return string.data() != nullptr ? string.data() : "";
}

const char* textbale_catalog_plural_language(const textbale_catalog* catalog, unsigned index,
                                             unsigned long long n) {
  const std::int32_t at = index <= 0x7FFFFFFFu ? static_cast<std::int32_t>(index) : -1;
  return string_table::catalog_plural_language(catalog->catalog, at, static_cast<std::uint64_t>(n));
}

void textbale_catalog_close(textbale_catalog* catalog) {
  if (catalog == nullptr) return;
  string_table::close_catalog(&catalog->catalog);
  std::free(catalog);
}

}  // extern "C"
