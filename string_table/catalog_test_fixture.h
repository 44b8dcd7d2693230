// A fixture of the catalog's tests: the tables of a program in a folder
// of their own, and the listing of what a catalog gives of them.

#ifndef TEXTBALE_STRING_TABLE_CATALOG_TEST_FIXTURE_H_
#define TEXTBALE_STRING_TABLE_CATALOG_TEST_FIXTURE_H_

#include <cstdint>
#include <memory>
#include <string>

#include "test_support/process.h"
#include "test_support/tables.h"
#include "textbale/catalog.h"

namespace catalog_test {

// The tables of a program: the original in English; German; Austrian
// German, which overrides two strings; French.
class CatalogTables : public test_support::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    write("en.tbl", test_support::table_of({"Hello", "Goodbye", "Yes", "No"}));
    write("de.tbl", test_support::table_of({"Hallo", "Tschuess", "Ja", ""}));
    write("de_AT.tbl", test_support::table_of({"Servus", "Pfiat di"}));
    write("fr.tbl", test_support::table_of({"Bonjour", "Au revoir", "Oui", "Non"}));
  }
  // Each string of the catalog, with the language that gave it, as
  // show_catalog prints them.
  static std::string listing(const string_table::Catalog& catalog) {
    std::string text;
    for (std::int32_t i = 0; i <= string_table::catalog_count(catalog); ++i) {
      text += std::to_string(i) + " " + string_table::catalog_language(catalog, i) + " " +
              std::string(string_table::catalog_string(catalog, i)) + "\n";
    }
    return text;
  }
  std::string open_and_list(const char* languages, const char* pattern = "{lang}.tbl") {
    auto catalog = std::make_unique<string_table::Catalog>();
    string_table::CatalogError error;
    if (!string_table::open_catalog(dir_.string().c_str(), pattern, languages, "en", nullptr, 0,
                                    catalog.get(), &error)) {
      return std::string("error: ") + error.what;
    }
    const std::string text = listing(*catalog);
    string_table::close_catalog(catalog.get());
    return text;
  }
  const std::string english_ = test_support::table_of({"Hello", "Goodbye", "Yes", "No"});
  const string_table::EmbeddedTable embedded_original_[1] = {
      {"en", reinterpret_cast<const unsigned char*>(english_.data()), english_.size()}};
};

}  // namespace catalog_test

#endif  // TEXTBALE_STRING_TABLE_CATALOG_TEST_FIXTURE_H_
