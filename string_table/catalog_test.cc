// The catalog: tables chained by the user's languages, in this process
// through the C++ interface, and as a C program run as a process on real
// files (on Windows too, under Wine).

#include "textbale/catalog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "string_table/catalog_state.h"
#include "string_table/catalog_test_fixture.h"
#include "test_support/process.h"
#include "test_support/tables.h"

namespace fs = std::filesystem;

namespace {

using catalog_test::CatalogTables;
using test_support::table_of;

// The environment variables that name languages, set for one test and put
// back after it.
class LanguageEnvironment {
 public:
  LanguageEnvironment() {
    for (const char* name : kNames) {
      const char* value = std::getenv(name);
      saved_.push_back(value != nullptr ? std::string(value) : std::string("\x01"));
      unset(name);
    }
  }
  ~LanguageEnvironment() {
    for (std::size_t i = 0; i < saved_.size(); ++i) {
      if (saved_[i] == "\x01") {
        unset(kNames[i]);
      } else {
        set(kNames[i], saved_[i].c_str());
      }
    }
  }
  static void set(const char* name, const char* value) {
#ifdef _WIN32
    _putenv_s(name, value);
#else
    setenv(name, value, 1);
#endif
  }
  static void unset(const char* name) {
#ifdef _WIN32
    _putenv_s(name, "");
#else
    unsetenv(name);
#endif
  }

 private:
  static constexpr const char* kNames[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
  std::vector<std::string> saved_;
};

const std::string kAustrianChain = "0 de_AT Servus\n1 de_AT Pfiat di\n2 de Ja\n3 fr Non\n4 en \n";
const std::string kOriginalAlone = "0 en Hello\n1 en Goodbye\n2 en Yes\n3 en No\n4 en \n";

TEST(CatalogLanguages, GivesEachFormOfALanguageInGettextsOrder) {
  const struct {
    const char* language;
    std::vector<std::string> forms;
  } cases[] = {
      {"sr_RS.UTF-8@latin", {"sr_RS@latin", "sr@latin", "sr_RS", "sr"}},
      {"de_AT", {"de_AT", "de"}},
      {"de-AT", {"de_AT", "de"}},
      {"de.ISO-8859-1", {"de"}},
      {"ca@valencia", {"ca@valencia", "ca"}},
      {"pt", {"pt"}},
      // No path, and nothing that is no language tag.
      {"../secret", {}},
      {"de/../../x", {}},
      {"", {}},
      {"_AT", {}},
      {"de@", {}},
      {"de_AT_x", {}},
      {"de AT", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    char forms[4][string_table::kMaxLanguageLength + 1];
    const std::size_t count =
        string_table::language_forms(c.language, std::strlen(c.language), forms);
    std::vector<std::string> got(forms, forms + count);
    EXPECT_EQ(got, c.forms);
  }
}

// Each string from the first table of de_AT, de, fr, en that has it.
TEST_F(CatalogTables, TakesEachStringFromTheFirstTableOfTheChainThatHasIt) {
  EXPECT_EQ(open_and_list("de_AT:fr"), kAustrianChain);
  // The user's languages, from the environment.
  LanguageEnvironment environment;
  LanguageEnvironment::set("LANGUAGE", "de_AT:fr");
  LanguageEnvironment::set("LANG", "de_AT.UTF-8");
  EXPECT_EQ(open_and_list(nullptr), kAustrianChain);
  // Without LANGUAGE, the locale; a C locale, or none, the original alone.
  LanguageEnvironment::unset("LANGUAGE");
  LanguageEnvironment::set("LC_MESSAGES", "fr_FR.UTF-8");
  EXPECT_EQ(open_and_list(nullptr), "0 fr Bonjour\n1 fr Au revoir\n2 fr Oui\n3 fr Non\n4 en \n");
  LanguageEnvironment::set("LANGUAGE", "de_AT:fr");
  LanguageEnvironment::set("LC_ALL", "C");
  EXPECT_EQ(open_and_list(nullptr), kOriginalAlone);
  LanguageEnvironment::unset("LC_ALL");
  LanguageEnvironment::unset("LC_MESSAGES");
  LanguageEnvironment::unset("LANG");
  EXPECT_EQ(open_and_list(nullptr), kOriginalAlone);
  // The original's language ends the chain: it has every string.
  EXPECT_EQ(open_and_list("en_GB:de"), kOriginalAlone);
  // A language that names no table's path is passed by.
  EXPECT_EQ(open_and_list("../en:de_AT:fr"), kAustrianChain);
}

// The environment as glibc reads it: LANGUAGE counts under every locale
// but exactly C or POSIX; an entry C or POSIX ends the chain; C.UTF-8 and
// the like name no table, even where one of that name lies in the folder.
TEST_F(CatalogTables, ReadsTheEnvironmentAsGlibcReadsIt) {
  write("C.tbl", table_of({"not", "a", "language"}));
  write("POSIX.tbl", table_of({"not", "a", "language"}));
  const std::string german = "0 de Hallo\n1 de Tschuess\n2 de Ja\n3 en No\n4 en \n";
  const std::string french = "0 fr Bonjour\n1 fr Au revoir\n2 fr Oui\n3 fr Non\n4 en \n";
  const std::string long_junk(5000, 'x');
  const struct {
    const char* lc_all;
    const char* lang;
    std::string language;
    const std::string& listing;
  } cases[] = {
      {nullptr, "C.UTF-8", "de", german},
      {nullptr, "C.utf8", "de", german},
      {"C.UTF-8", "fr_FR.UTF-8", "de", german},
      {nullptr, "C", "de", kOriginalAlone},
      {nullptr, "POSIX", "de", kOriginalAlone},
      {"C", "de_DE.UTF-8", "de", kOriginalAlone},
      {"", "C", "de", kOriginalAlone},
      {nullptr, "C.UTF-8", "", kOriginalAlone},
      {nullptr, "de_DE.UTF-8", "fr:C:de", french},
      {nullptr, "de_DE.UTF-8", "fr:POSIX:de", french},
      {nullptr, "de_DE.UTF-8", "C:de", kOriginalAlone},
      {nullptr, "de_DE.UTF-8", "C.UTF-8:POSIX@x:de", german},
      {nullptr, "de_DE.UTF-8", "::de::", german},
      // Any length: the first languages count, whatever follows them.
      {nullptr, "de_DE.UTF-8", "de:" + long_junk + ":" + long_junk, german},
      {nullptr, "de_DE.UTF-8", long_junk + ":de", german},
  };
  LanguageEnvironment environment;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.lc_all ? c.lc_all : "-") + " " + c.lang + " " +
                 c.language.substr(0, 40));
    if (c.lc_all != nullptr) {
      LanguageEnvironment::set("LC_ALL", c.lc_all);
    } else {
      LanguageEnvironment::unset("LC_ALL");
    }
    LanguageEnvironment::set("LANG", c.lang);
    if (c.language.empty()) {
      LanguageEnvironment::unset("LANGUAGE");
    } else {
      LanguageEnvironment::set("LANGUAGE", c.language.c_str());
    }
    EXPECT_EQ(open_and_list(nullptr), c.listing);
  }
}

// Whatever the environment names, the catalog tries each form once, keeps
// the first few reasons in its own bounds and counts the rest, and reads
// no byte outside its memory (run under AddressSanitizer).
TEST_F(CatalogTables, StaysInItsBoundsUnderAnyLanguageList) {
  write("de.tbl", "not a table");
  std::string repeated;
  for (int i = 0; i < 1000; ++i) repeated += "de:de_AT:";
  auto catalog = std::make_unique<string_table::Catalog>();
  string_table::CatalogError error;
  ASSERT_TRUE(string_table::open_catalog(dir_.string().c_str(), "{lang}.tbl", repeated.c_str(),
                                         "en", nullptr, 0, catalog.get(), &error));
  EXPECT_EQ(listing(*catalog), "0 de_AT Servus\n1 de_AT Pfiat di\n2 en Yes\n3 en No\n4 en \n");
  EXPECT_EQ(string_table::state_of(*catalog).count, 2u);
  EXPECT_EQ(string_table::catalog_refused_count(*catalog), 1u);
  ASSERT_EQ(string_table::catalog_skipped_count(*catalog), 1u);
  string_table::close_catalog(catalog.get());

  // Forty refused languages: four reasons kept, forty counted; the chain
  // never passes its sixteen tables however many languages exist.
  // Names built by appending, which GCC 12's restrict check does not
  // misread as it does "b" + std::to_string(i).
  const auto numbered = [](const char* prefix, int i) {
    std::string name(prefix);
    name += std::to_string(i);
    return name;
  };
  std::string many;
  for (int i = 0; i < 40; ++i) {
    write(numbered("b", i) + ".tbl", "broken");
    write(numbered("g", i) + ".tbl", table_of({numbered("G", i)}));
    many += numbered("b", i) + ":" + numbered("g", i) + ":";
  }
  ASSERT_TRUE(string_table::open_catalog(dir_.string().c_str(), "{lang}.tbl", many.c_str(), "en",
                                         nullptr, 0, catalog.get(), &error));
  EXPECT_EQ(string_table::state_of(*catalog).count, string_table::kMaxCatalogTables);
  EXPECT_EQ(string_table::catalog_skipped_count(*catalog), string_table::kMaxSkippedTables);
  EXPECT_EQ(string_table::catalog_refused_count(*catalog), 15u);
  EXPECT_EQ(std::string(string_table::catalog_string(*catalog, 0)), "G0");
  EXPECT_STREQ(string_table::catalog_skipped_language(*catalog, 3), "b3");
  EXPECT_EQ(string_table::catalog_skipped_language(*catalog, 4), nullptr);
  EXPECT_EQ(string_table::catalog_skipped_reason(*catalog, 4), nullptr);
  string_table::close_catalog(catalog.get());

  // A path too long for the system: a refused table with that reason; the
  // original's is the open's error.
  const std::string deep(3000, 'd');
  ASSERT_TRUE(string_table::open_catalog(dir_.string().c_str(), (deep + "{lang}" + deep).c_str(),
                                         "fr", "en", embedded_original_, 1, catalog.get(), &error));
  ASSERT_EQ(string_table::catalog_skipped_count(*catalog), 1u);
  EXPECT_STREQ(string_table::catalog_skipped_reason(*catalog, 0),
               "fr: the path of its table is longer than 4095 bytes");
  string_table::close_catalog(catalog.get());
  EXPECT_FALSE(string_table::open_catalog(dir_.string().c_str(), (deep + "{lang}" + deep).c_str(),
                                          "fr", "en", nullptr, 0, catalog.get(), &error));
  EXPECT_STREQ(error.what, "en: the path of its table is longer than 4095 bytes");

  // A refused table in a long folder: its reason cut short in the
  // catalog's bounds.
  const std::string folder = "long/" + std::string(200, 'f') + "/" + std::string(200, 'g');
  fs::create_directories(path(folder));
  write(folder + "/fr.tbl", "broken");
  ASSERT_TRUE(string_table::open_catalog(path(folder).string().c_str(), "{lang}.tbl", "fr", "en",
                                         embedded_original_, 1, catalog.get(), &error));
  ASSERT_EQ(string_table::catalog_skipped_count(*catalog), 1u);
  const std::string reason = string_table::catalog_skipped_reason(*catalog, 0);
  EXPECT_EQ(reason.size(), string_table::kMaxSkippedReason);
  EXPECT_EQ(reason.substr(reason.size() - 3), "...");
  string_table::close_catalog(catalog.get());
}

#ifndef _WIN32
// A FIFO, a device or a folder where a table should be is refused at once:
// the catalog never waits for a writer or reads an endless file.
TEST_F(CatalogTables, RefusesWhatIsNoRegularFileWithoutWaiting) {
  fs::remove(path("de.tbl"));
  ASSERT_EQ(mkfifo(path("de.tbl").string().c_str(), 0600), 0);
  fs::remove(path("fr.tbl"));
  fs::create_directory(path("fr.tbl"));
  auto catalog = std::make_unique<string_table::Catalog>();
  string_table::CatalogError error;
  ASSERT_TRUE(string_table::open_catalog(dir_.string().c_str(), "{lang}.tbl", "de_AT:fr", "en",
                                         nullptr, 0, catalog.get(), &error));
  EXPECT_EQ(listing(*catalog), "0 de_AT Servus\n1 de_AT Pfiat di\n2 en Yes\n3 en No\n4 en \n");
  ASSERT_EQ(string_table::catalog_skipped_count(*catalog), 2u);
  const std::string fifo = string_table::catalog_skipped_reason(*catalog, 0);
  EXPECT_NE(fifo.find("de.tbl: not a regular file"), std::string::npos) << fifo;
  const std::string folder = string_table::catalog_skipped_reason(*catalog, 1);
  EXPECT_NE(folder.find("fr.tbl: Is a directory"), std::string::npos) << folder;
  string_table::close_catalog(catalog.get());
  // A device by the pattern: /dev/zero never ends, /dev/null is empty.
  EXPECT_FALSE(string_table::open_catalog("/dev", "{lang}", "null", "zero", nullptr, 0,
                                          catalog.get(), &error));
  EXPECT_STREQ(error.what, "/dev/zero: not a regular file");
}
#endif

// A table whose header is sound is opened at once; a string of it that
// fails its check is missing from it, and the next table gives it. The
// loader, which checks the whole table, still refuses the file.
TEST_F(CatalogTables, TakesAStringThatFailsItsCheckFromTheNextTable) {
  std::string german = table_of({"Hallo", "Tschuess", "Ja", "Nein"});
  // String 0's entry points into the offset table, string 1 and the last
  // lose their NULs.
  german[8] = 4;
  german[8 + 16 + 6 + 8] = 'X';
  german[german.size() - 1] = 'X';
  write("de.tbl", german);
  auto catalog = std::make_unique<string_table::Catalog>();
  string_table::CatalogError error;
  ASSERT_TRUE(string_table::open_catalog(dir_.string().c_str(), "{lang}.tbl", "de:fr", "en",
                                         nullptr, 0, catalog.get(), &error));
  EXPECT_EQ(listing(*catalog), "0 fr Bonjour\n1 fr Au revoir\n2 de Ja\n3 fr Non\n4 en \n");
  string_table::close_catalog(catalog.get());
  string_table::TableFile file;
  string_table::TableError table_error;
  EXPECT_FALSE(string_table::open_table_file(path("de.tbl").string().c_str(), &file, &table_error));
}

// Lookups from many threads at once give what one thread gives.
TEST_F(CatalogTables, GivesEveryThreadTheSameStrings) {
  auto catalog = std::make_unique<string_table::Catalog>();
  string_table::CatalogError error;
  ASSERT_TRUE(string_table::open_catalog(dir_.string().c_str(), "{lang}.tbl", "de_AT:fr", "en",
                                         nullptr, 0, catalog.get(), &error));
  const std::string expected = listing(*catalog);
  std::vector<std::thread> threads;
  std::vector<int> agreed(8, 0);
  for (std::size_t t = 0; t < agreed.size(); ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < 2000; ++round) agreed[t] += listing(*catalog) == expected;
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int count : agreed) EXPECT_EQ(count, 2000);
  string_table::close_catalog(catalog.get());
}

// A table of the chain that is missing, or refused, is skipped, with the
// reason for a refused one kept; a missing original is an error.
TEST_F(CatalogTables, SkipsTablesItCannotTakeAndNeedsTheOriginal) {
  fs::remove(path("de.tbl"));
  write("fr.tbl", "not a table");
  auto catalog = std::make_unique<string_table::Catalog>();
  string_table::CatalogError error;
  ASSERT_TRUE(string_table::open_catalog(dir_.string().c_str(), "{lang}.tbl", "de_AT:fr", "en",
                                         nullptr, 0, catalog.get(), &error));
  EXPECT_EQ(listing(*catalog), "0 de_AT Servus\n1 de_AT Pfiat di\n2 en Yes\n3 en No\n4 en \n");
  ASSERT_EQ(string_table::catalog_skipped_count(*catalog), 1u);
  EXPECT_STREQ(string_table::catalog_skipped_language(*catalog, 0), "fr");
  const std::string reason = string_table::catalog_skipped_reason(*catalog, 0);
  EXPECT_NE(reason.find("fr.tbl: "), std::string::npos) << reason;
  string_table::close_catalog(catalog.get());
  fs::remove(path("en.tbl"));
  EXPECT_FALSE(string_table::open_catalog(dir_.string().c_str(), "{lang}.tbl", "de_AT", "en",
                                          nullptr, 0, catalog.get(), &error));
  EXPECT_NE(std::string(error.what).find("en.tbl: "), std::string::npos) << error.what;
  EXPECT_EQ(string_table::state_of(*catalog).count, 0u);
}

// Tables in folders of their own, and tables embedded in the program in
// place of files.
TEST_F(CatalogTables, FindsTablesByPatternOrEmbeddedInTheProgram) {
  for (const char* language : {"en", "de", "de_AT"}) {
    fs::create_directories(path(std::string("lang/") + language));
    fs::copy_file(path(std::string(language) + ".tbl"),
                  path(std::string("lang/") + language + "/app.tbl"));
  }
  EXPECT_EQ(open_and_list("de_AT", "lang/{lang}/app.tbl"),
            "0 de_AT Servus\n1 de_AT Pfiat di\n2 de Ja\n3 en No\n4 en \n");
  const std::string english = table_of({"Hello", "Goodbye", "Yes", "No"});
  const std::string austrian = table_of({"", "Baba"});
  const auto bytes = [](const std::string& table) {
    return reinterpret_cast<const unsigned char*>(table.data());
  };
  const string_table::EmbeddedTable embedded[] = {
      {"en", bytes(english), english.size()},
      {"de_AT", bytes(austrian), austrian.size()},
  };
  auto catalog = std::make_unique<string_table::Catalog>();
  string_table::CatalogError error;
  ASSERT_TRUE(string_table::open_catalog("no-such-folder", "{lang}.tbl", "de_AT", "en", embedded, 2,
                                         catalog.get(), &error))
      << error.what;
  EXPECT_EQ(listing(*catalog), "0 en Hello\n1 de_AT Baba\n2 en Yes\n3 en No\n4 en \n");
  string_table::close_catalog(catalog.get());
}

// A table rebuilt in place while the catalog has it open gives, as the
// loader promises, views inside the table it checked: the old strings or
// the new ones.
TEST_F(CatalogTables, GivesViewsInsideItsTablesWhileOneIsRebuiltInPlace) {
  auto catalog = std::make_unique<string_table::Catalog>();
  string_table::CatalogError error;
  ASSERT_TRUE(string_table::open_catalog(dir_.string().c_str(), "{lang}.tbl", "de", "en", nullptr,
                                         0, catalog.get(), &error));
  write("de.txt", "de.tbl\r\n4\r\nHallo\r\nServus\r\nJo\r\n\r\n");
  ASSERT_EQ(test_support::run_program(test_support::textbale_program(), {"de.txt"}, dir_).status,
            0);
  const string_table::CatalogTable& german = string_table::state_of(*catalog).tables[0];
  for (std::int32_t i = 0; i < 4; ++i) {
    const std::string_view string = string_table::catalog_string(*catalog, i);
    const bool inside = string.data() >= reinterpret_cast<const char*>(german.file.bytes) &&
                        string.data() + string.size() <=
                            reinterpret_cast<const char*>(german.file.bytes) + german.file.size;
    const bool original = string == "No";
    EXPECT_TRUE(inside || original) << i;
  }
  EXPECT_TRUE(string_table::catalog_string(*catalog, 2) == "Ja" ||
              string_table::catalog_string(*catalog, 2) == "Jo");
  string_table::close_catalog(catalog.get());
}

// Plurals: each table's forms by its own rule, a table whose rule or forms
// fall short passed by whole, the original last by its rule or n != 1.
TEST_F(CatalogTables, GivesEachPluralFromOneLanguageByItsRule) {
  const std::string kGerman = test_support::kGermanicRule;
  write("en.tbl", table_of({"Title", "%d file", "%d files", "", "", "", "", kGerman}));
  write("de.tbl", table_of({"Titel", "%d Datei", "%d Dateien", "", "", "", "", kGerman}));
  // Austrian German has the singular alone: its plural is partial.
  write("de_AT.tbl", table_of({"Titl", "%d Dateierl", "", "", "", "", "", kGerman}));
  write("ru.tbl", table_of({"Заголовок", "%d файл", "%d файла", "%d файлов", "", "", "",
                            test_support::kRussianRule}));
  // Selects a form past its nplurals for some counts; divides by zero.
  write("xx.tbl", table_of({"", "x0", "x1", "", "", "", "", "nplurals=2; plural=n%3;"}));
  write("yy.tbl", table_of({"", "y0", "y1", "", "", "", "", "nplurals=2; plural=n/(n-5);"}));
  write("zz.tbl", table_of({"", "z0", "z1", "", "", "", "", "nplurals=2; plural=n>1 ? 1 : 0 "}));
  // Cornish's six forms by CLDR's rule, the longest msginit writes.
  write("kw.tbl",
        table_of({"", "k0", "k1", "k2", "k3", "k4", "k5",
                  "nplurals=6; plural=(n==0 ? 0 : n==1 ? 1 : n%100==2 || n%100==22 || n%100==42 "
                  "|| n%100==62 || n%100==82 || (n%1000==0 && ((n%100000>=1000 && "
                  "n%100000<=20000) || n%100000==40000 || n%100000==60000 || n%100000==80000)) "
                  "|| (n!=0 && n%1000000==100000) ? 2 : n%100==3 || n%100==23 || n%100==43 || "
                  "n%100==63 || n%100==83 ? 3 : n!=1 && (n%100==1 || n%100==21 || n%100==41 || "
                  "n%100==61 || n%100==81) ? 4 : 5);"}));
  struct Case {
    const char* languages;
    std::uint64_t n;
    const char* form;
    const char* language;
  };
  const Case cases[] = {
      {"de_AT", 1, "%d Datei", "de"},
      {"de_AT", 5, "%d Dateien", "de"},
      {"de_AT:ru", 1, "%d Datei", "de"},
      {"ru:de", 1, "%d файл", "ru"},
      {"ru", 21, "%d файл", "ru"},
      {"ru", 22, "%d файла", "ru"},
      {"ru", 5, "%d файлов", "ru"},
      {"ru", 11, "%d файлов", "ru"},
      {"ru", 111, "%d файлов", "ru"},
      // Not the singular, as a count cut to 32 bits (1) would take.
      {"ru", (std::uint64_t{1} << 32) + 1, "%d файлов", "ru"},
      {"", (std::uint64_t{1} << 32) + 1, "%d files", "en"},
      {"ru", UINT64_MAX, "%d файлов", "ru"},
      {"xx:de", 1, "%d Datei", "de"},
      {"yy:de", 2, "%d Dateien", "de"},
      {"zz", 0, "z0", "zz"},
      {"zz", 7, "z1", "zz"},
      {"kw", 0, "k0", "kw"},
      {"kw", 1000, "k2", "kw"},
      {"kw", 43, "k3", "kw"},
      {"kw", 101, "k4", "kw"},
      {"kw", 5, "k5", "kw"},
      {"", 0, "%d files", "en"},
      {"", 1, "%d file", "en"},
      {"", UINT64_MAX, "%d files", "en"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.languages) + " n=" + std::to_string(c.n));
    auto catalog = std::make_unique<string_table::Catalog>();
    string_table::CatalogError error;
    ASSERT_TRUE(string_table::open_catalog(dir_.string().c_str(), "{lang}.tbl", c.languages, "en",
                                           nullptr, 0, catalog.get(), &error));
    EXPECT_TRUE(string_table::catalog_use_plural_rule(catalog.get(), 7));
    EXPECT_EQ(string_table::catalog_plural(*catalog, 1, c.n), c.form);
    EXPECT_STREQ(string_table::catalog_plural_language(*catalog, 1, c.n), c.language);
    string_table::close_catalog(catalog.get());
  }
}

// The original's own rule must select between its two strings; otherwise
// it takes n != 1. Lookups before the rules are read, and at indices no
// plural fits, stay inside the tables.
TEST_F(CatalogTables, TakesNOtherThanOneWhereTheOriginalsRuleIsUnusable) {
  write("de.tbl",
        table_of({"", "%d Datei", "%d Dateien", "", "", "", "", test_support::kGermanicRule}));
  // Nested 5,000 deep, as a source line holds it: refused, not a crash.
  const std::string deep =
      "nplurals=2; plural=" + std::string(5000, '(') + "n != 1" + std::string(5000, ')') + ";";
  const std::string rules[] = {"", "nplurals=1; plural=0;", "nplurals=3; plural=n%3;",
                               "nplurals=2; plural=(n != 1", deep};
  for (const std::string& rule : rules) {
    SCOPED_TRACE(rule);
    write("en.tbl", table_of({"", "%d file", "%d files", "", "", "", "", rule}));
    textbale_catalog* catalog =
        textbale_catalog_open(dir_.string().c_str(), "{lang}.tbl", "fr:de", "en", nullptr, 0);
    ASSERT_NE(catalog, nullptr);
    EXPECT_STREQ(textbale_catalog_plural(catalog, 1, 1, nullptr), "%d file");
    EXPECT_STREQ(textbale_catalog_plural_language(catalog, 1, 2), "en");
    EXPECT_EQ(textbale_catalog_use_plural_rule(catalog, 7), 0);
    std::size_t length = 0;
    EXPECT_STREQ(textbale_catalog_plural(catalog, 1, 0, &length), "%d Dateien");
    EXPECT_EQ(length, 10u);
    EXPECT_STREQ(textbale_catalog_plural(catalog, 1, 1, nullptr), "%d Datei");
    for (unsigned index : {3u, 6u, 7u, 8u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}) {
      EXPECT_NE(textbale_catalog_plural(catalog, index, 5, nullptr), nullptr);
      EXPECT_NE(textbale_catalog_plural_language(catalog, index, 5), nullptr);
    }
    EXPECT_EQ(textbale_catalog_use_plural_rule(catalog, 0xFFFFFFFFu), 0);
    EXPECT_STREQ(textbale_catalog_plural(catalog, 1, 1, nullptr), "%d file");
    textbale_catalog_close(catalog);
  }
}

// The C interface, in a C program run as a process: the same chain from
// the environment or from a list, on every system.
class CatalogProgram : public CatalogTables {};

TEST_F(CatalogProgram, ServesCProgramsFromTheUsersLanguages) {
  // A C program's standard output on Windows ends its lines in CR LF.
  const auto show = [this](const std::vector<std::string>& args) {
    test_support::Result result =
        test_support::run_program(test_support::show_catalog_program(), args, dir_);
    std::string lines;
    for (char c : result.out) {
      if (c != '\r') lines += c;
    }
    result.out = lines;
    return result;
  };
  const std::string folder = ".";
  LanguageEnvironment environment;
  LanguageEnvironment::set("LANGUAGE", "de_AT:fr");
  LanguageEnvironment::set("LANG", "de_AT.UTF-8");
  test_support::Result result = show({folder, "{lang}.tbl", "en"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, kAustrianChain);
  EXPECT_EQ(show({folder, "{lang}.tbl", "en", "fr:de"}).out,
            "0 fr Bonjour\n1 fr Au revoir\n2 fr Oui\n3 fr Non\n4 en \n");
  LanguageEnvironment::set("LANG", "C");
  EXPECT_EQ(show({folder, "{lang}.tbl", "en"}).out, kOriginalAlone);
  result = show({folder, "{lang}.tbl", "xx"});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("xx.tbl: "), std::string::npos) << result.err;
}

}  // namespace
