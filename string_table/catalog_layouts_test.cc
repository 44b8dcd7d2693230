// The catalog and the record of the layout a table ends in: translations
// built for another version of the original passed by, the original's
// record never shown as a string, and embedded tables alone read where no
// folder is given.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "string_table/catalog_state.h"
#include "string_table/catalog_test_fixture.h"
#include "string_table/layout_record.h"
#include "test_support/tables.h"
#include "textbale/catalog.h"

namespace fs = std::filesystem;

namespace {

using catalog_test::CatalogTables;
using test_support::table_of;

// A table ending in the record of the layout of version's names: strings
// and then the record, which stands at index strings.size().
std::string recorded_table(std::vector<std::string> strings, std::uint64_t version,
                           std::int32_t plural_rule = -1) {
  const string_table::TableLayout layout{
      {version, ~version}, static_cast<std::int32_t>(strings.size()), plural_rule};
  char record[string_table::kLayoutRecordLength + 1];
  string_table::write_layout_record(layout, record);
  strings.emplace_back(record);
  return table_of(strings);
}

// Each refused table's reason that a catalog keeps, in order.
std::vector<std::string> reasons_of(const string_table::Catalog& catalog) {
  std::vector<std::string> reasons;
  for (std::size_t i = 0; i < string_table::catalog_skipped_count(catalog); ++i) {
    reasons.push_back(std::string(string_table::catalog_skipped_language(catalog, i)) + ": " +
                      string_table::catalog_skipped_reason(catalog, i));
  }
  return reasons;
}

// Where the original ends in a layout record, a translation built for
// another layout is passed by whole, as a refused table, and the chain
// behind it gives its strings; the same layout, or no record on either
// side, is taken as any table. No record is ever looked up as a string,
// nor any index past the original's record.
TEST_F(CatalogTables, PassesByTranslationsBuiltForAnotherVersionOfTheOriginal) {
  const std::string english = recorded_table({"Hello", "Goodbye", "Yes", "No"}, 1);
  const std::string english_plain = table_of({"Hello", "Goodbye", "Yes", "No"});
  const std::string german_plain = table_of({"Hallo", "Tschuess", "Ja", ""});
  const std::string german_now = recorded_table({"Hallo", "Tschuess", "Ja", ""}, 1);
  const std::string german_before = recorded_table({"Hallo", "Tschuess", "Ja", ""}, 2);
  // Two strings of another version, its record at index 2.
  const std::string german_short = recorded_table({"Hallo", "Tschuess"}, 2);
  // A fifth string that no index of the original's layout names.
  const std::string french_plain = table_of({"Bonjour", "Au revoir", "Oui", "Non", "Encore"});
  const std::string french_before = recorded_table({"Bonjour", "Au revoir", "Oui", "Non"}, 3);
  const std::string folder = dir_.string() + "/";
  const struct {
    const char* what;
    const std::string& en;
    const std::string& de;
    const std::string& fr;
    std::string listing;
    std::vector<std::string> reasons;
  } cases[] = {
      {"another version passed by, the chain's order kept",
       english,
       german_before,
       french_plain,
       "0 de_AT Servus\n1 de_AT Pfiat di\n2 fr Oui\n3 fr Non\n4 en \n",
       {"de: " + folder + "de.tbl: built for another version of en.tbl"}},
      {"two of them",
       english,
       german_before,
       french_before,
       "0 de_AT Servus\n1 de_AT Pfiat di\n2 en Yes\n3 en No\n4 en \n",
       {"de: " + folder + "de.tbl: built for another version of en.tbl",
        "fr: " + folder + "fr.tbl: built for another version of en.tbl"}},
      {"the same version",
       english,
       german_now,
       french_plain,
       "0 de_AT Servus\n1 de_AT Pfiat di\n2 de Ja\n3 fr Non\n4 en \n",
       {}},
      {"a translation without a record",
       english,
       german_plain,
       french_plain,
       "0 de_AT Servus\n1 de_AT Pfiat di\n2 de Ja\n3 fr Non\n4 en \n",
       {}},
      {"an original without a record",
       english_plain,
       german_short,
       french_before,
       "0 de_AT Servus\n1 de_AT Pfiat di\n2 fr Oui\n3 fr Non\n4 en \n",
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    write("en.tbl", c.en);
    write("de.tbl", c.de);
    write("fr.tbl", c.fr);
    auto catalog = std::make_unique<string_table::Catalog>();
    string_table::CatalogError error;
    ASSERT_TRUE(string_table::open_catalog(dir_.string().c_str(), "{lang}.tbl", "de_AT:de:fr", "en",
                                           nullptr, 0, catalog.get(), &error))
        << error.what;
    EXPECT_EQ(listing(*catalog), c.listing);
    EXPECT_EQ(reasons_of(*catalog), c.reasons);
    EXPECT_EQ(string_table::catalog_refused_count(*catalog), c.reasons.size());
    EXPECT_EQ(string_table::state_of(*catalog).count, 4 - c.reasons.size());
    EXPECT_EQ(string_table::catalog_count(*catalog), 4);
    string_table::close_catalog(catalog.get());
  }
  // The original's table as the pattern names it, without the folder.
  fs::create_directories(path("lang/en"));
  fs::create_directories(path("lang/de"));
  write("lang/en/app.tbl", english);
  write("lang/de/app.tbl", german_before);
  auto catalog = std::make_unique<string_table::Catalog>();
  string_table::CatalogError error;
  ASSERT_TRUE(string_table::open_catalog(dir_.string().c_str(), "lang/{lang}/app.tbl", "de", "en",
                                         nullptr, 0, catalog.get(), &error));
  EXPECT_EQ(reasons_of(*catalog), std::vector<std::string>{"de: " + folder +
                                                           "lang/de/app.tbl: built for another "
                                                           "version of lang/en/app.tbl"});
  string_table::close_catalog(catalog.get());
}

// The original's record is no string: the count leaves it out, and its
// index, plain or as a plural, gives what a missing string gives; the
// rule's index it names is the program's to use.
TEST_F(CatalogTables, NeverShowsTheOriginalsRecord) {
  const std::string kGerman = test_support::kGermanicRule;
  write("en.tbl", recorded_table({"Title", "%d file", "%d files", "", "", "", "", kGerman}, 1, 7));
  // German of the same version, and a ninth string no index of it names.
  write("de.tbl",
        recorded_table({"Titel", "%d Datei", "%d Dateien", "", "", "", "", kGerman}, 1, 7));
  write("fr.tbl", table_of({"Titre", "%d fichier", "%d fichiers", "", "", "", "", kGerman, "x", "x",
                            "x", "x", "x", "x"}));
  for (const char* languages : {"", "de", "fr"}) {
    SCOPED_TRACE(languages);
    auto catalog = std::make_unique<string_table::Catalog>();
    string_table::CatalogError error;
    ASSERT_TRUE(string_table::open_catalog(dir_.string().c_str(), "{lang}.tbl", languages, "en",
                                           nullptr, 0, catalog.get(), &error));
    EXPECT_EQ(string_table::catalog_count(*catalog), 8);
    std::int32_t rule = 0;
    ASSERT_TRUE(string_table::catalog_recorded_plural_rule(*catalog, &rule));
    EXPECT_EQ(rule, 7);
    EXPECT_TRUE(string_table::catalog_use_plural_rule(catalog.get(), rule));
    EXPECT_EQ(string_table::catalog_string(*catalog, 8), "");
    EXPECT_STREQ(string_table::catalog_language(*catalog, 8), "en");
    for (const std::int32_t index : {3, 8}) {
      for (const std::uint64_t n : {1u, 5u}) {
        EXPECT_EQ(string_table::catalog_plural(*catalog, index, n), "") << index << " " << n;
        EXPECT_STREQ(string_table::catalog_plural_language(*catalog, index, n), "en");
      }
    }
    EXPECT_EQ(string_table::catalog_plural(*catalog, 1, 5), languages[0] == 'd'   ? "%d Dateien"
                                                            : languages[0] == 'f' ? "%d fichiers"
                                                                                  : "%d files");
    string_table::close_catalog(catalog.get());
  }
  // Through C; and an original without a record names no rule.
  textbale_catalog* catalog =
      textbale_catalog_open(dir_.string().c_str(), "{lang}.tbl", "de", "en", nullptr, 0);
  ASSERT_NE(catalog, nullptr);
  unsigned rule = 0;
  EXPECT_EQ(textbale_catalog_recorded_plural_rule(catalog, &rule), 1);
  EXPECT_EQ(rule, 7u);
  EXPECT_EQ(textbale_catalog_count(catalog), 8u);
  EXPECT_STREQ(textbale_catalog_string(catalog, 8, nullptr), "");
  textbale_catalog_close(catalog);
  write("en.tbl", table_of({"Title"}));
  catalog = textbale_catalog_open(dir_.string().c_str(), "{lang}.tbl", "de", "en", nullptr, 0);
  ASSERT_NE(catalog, nullptr);
  rule = 99;
  EXPECT_EQ(textbale_catalog_recorded_plural_rule(catalog, &rule), 0);
  EXPECT_EQ(rule, 99u);
  textbale_catalog_close(catalog);
}

// Without a folder no file is read, not even one of the current folder
// that the pattern names: the embedded tables alone stand in the chain,
// and a language with none is missing, not refused. Through C, with the
// reasons of tables passed by.
TEST_F(CatalogTables, ReadsNoFileWithoutAFolder) {
  const fs::path previous = fs::current_path();
  fs::current_path(dir_);
  const auto bytes = [](const std::string& table) {
    return reinterpret_cast<const unsigned char*>(table.data());
  };
  const std::string english = recorded_table({"Hello", "Goodbye", "Yes", "No"}, 1);
  const std::string austrian = table_of({"", "Baba"});
  const std::string french = recorded_table({"Bonjour", "Au revoir", "Oui", "Non"}, 2);
  const textbale_embedded_table embedded[] = {
      {"en", bytes(english), english.size()},
      {"de_AT", bytes(austrian), austrian.size()},
      {"fr", bytes(french), french.size()},
  };
  const std::string kept = "0 en Hello\n1 de_AT Baba\n2 en Yes\n3 en No\n4 en \n";
  const struct {
    const char* pattern;
    const char* reason;
  } cases[] = {
      {"{lang}.tbl", "the embedded table of fr: built for another version of en.tbl"},
      {nullptr, "the embedded table of fr: built for another version of the embedded table of en"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern != nullptr ? c.pattern : "no pattern");
    char error[512] = "";
    textbale_catalog* catalog = textbale_catalog_open_embedded(
        nullptr, c.pattern, "de_AT:de:fr", "en", embedded, 3, error, sizeof error);
    ASSERT_NE(catalog, nullptr) << error;
    std::string text;
    for (unsigned i = 0; i <= textbale_catalog_count(catalog); ++i) {
      text += std::to_string(i) + " " + textbale_catalog_language(catalog, i) + " " +
              textbale_catalog_string(catalog, i, nullptr) + "\n";
    }
    EXPECT_EQ(text, kept);
    EXPECT_EQ(textbale_catalog_refused_count(catalog), 1u);
    ASSERT_EQ(textbale_catalog_skipped_count(catalog), 1u);
    EXPECT_STREQ(textbale_catalog_skipped_language(catalog, 0), "fr");
    EXPECT_STREQ(textbale_catalog_skipped_reason(catalog, 0), c.reason);
    EXPECT_EQ(textbale_catalog_skipped_language(catalog, 1), nullptr);
    EXPECT_EQ(textbale_catalog_skipped_reason(catalog, 1), nullptr);
    textbale_catalog_close(catalog);
  }
  // In C++ too; an original that is not embedded is an error, whatever
  // the current folder holds.
  auto catalog = std::make_unique<string_table::Catalog>();
  string_table::CatalogError why;
  ASSERT_TRUE(string_table::open_catalog(
      nullptr, "{lang}.tbl", "de_AT:de", "en",
      reinterpret_cast<const string_table::EmbeddedTable*>(embedded), 2, catalog.get(), &why));
  EXPECT_EQ(listing(*catalog), kept);
  EXPECT_EQ(string_table::catalog_refused_count(*catalog), 0u);
  string_table::close_catalog(catalog.get());
  EXPECT_FALSE(string_table::open_catalog(
      nullptr, "{lang}.tbl", "de", "en",
      reinterpret_cast<const string_table::EmbeddedTable*>(embedded) + 1, 2, catalog.get(), &why));
  EXPECT_STREQ(why.what, "en: no table is embedded for it, and no folder given");
  // A folder wants a pattern.
  char error[512] = "";
  EXPECT_EQ(
      textbale_catalog_open_embedded(".", nullptr, "de", "en", embedded, 3, error, sizeof error),
      nullptr);
  EXPECT_STREQ(error, "no pattern or original given");
  // With the folder, the current folder's tables are read as ever.
  textbale_catalog* opened = textbale_catalog_open_embedded(".", "{lang}.tbl", "de", "en", embedded,
                                                            1, error, sizeof error);
  ASSERT_NE(opened, nullptr) << error;
  EXPECT_STREQ(textbale_catalog_string(opened, 0, nullptr), "Hallo");
  textbale_catalog_close(opened);
  fs::current_path(previous);
}

}  // namespace
