// The catalog's lookups by the original's text: gettext(), pgettext(),
// ngettext() and npgettext() as a program calls them, through the C
// interface and the C++ one, with the index the build writes beside the
// original, and eight threads looking strings up at once.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "source/names_loading.h"
#include "source/text_index_writer.h"
#include "string_table/catalog_state.h"
#include "test_support/process.h"
#include "test_support/tables.h"
#include "textbale/catalog.h"

namespace {

// The names behind both tables below, in index order. The second column is the context: - for
// none, "menu", or "" for an empty one, so three strings share the text Open and only the context
// tells them apart. A plural takes six places: open, menu_open, empty_open and save are 0 to 3,
// files is 4 to 9, rule is 10, untranslated 11, one_item 12 and dogs 13 to 18. Inserting a line
// moves every later index, including those the tests write as plain numbers.
constexpr char kNames[] =
    "#! gettext-contexts\n"
    "open          -\n"
    "menu_open     \"menu\"\n"
    "empty_open    \"\"\n"
    "save          -\n"
    "files[plural] -\n"
    "rule[plural-rule] -\n"
    "untranslated  -\n"
    "one_item      -\n"
    "dogs[plural]  -\n";

// One string for each of the 19 places that kNames lays out. The plural rule has two forms, so
// each plural fills the first two of its six places and leaves the other four empty.
const std::vector<std::string> kEnglish = {"Open",
                                           "Open",
                                           "Open",
                                           "Save",
                                           "%d file",
                                           "%d files",
                                           "",
                                           "",
                                           "",
                                           "",
                                           "nplurals=2; plural=(n != 1);",
                                           "Untranslated",
                                           "One item",
                                           "%d dog",
                                           "%d dogs",
                                           "",
                                           "",
                                           "",
                                           ""};
// Same places as kEnglish. An empty string here means untranslated, so the chain goes on to the
// English table: Save at 3, Untranslated at 11 and the whole dogs plural from 13 are left out on
// purpose of the cases that expect the argument back.
const std::vector<std::string> kGerman = {"Oeffnen",
                                          "Menue oeffnen",
                                          "Leer oeffnen",
                                          "",
                                          "%d Datei",
                                          "%d Dateien",
                                          "",
                                          "",
                                          "",
                                          "",
                                          "nplurals=2; plural=(n != 1);",
                                          "",
                                          "Ein Ding",
                                          "",
                                          "",
                                          "",
                                          "",
                                          "",
                                          ""};

// The arguments given back: the call's own msgid or msgid_plural.
constexpr const char* kMsgid = "\x01msgid";
// Both markers are recognized by their address, not their text, so a case must name the constant
// itself; an equal literal would be taken for a translation to compare.
constexpr const char* kMsgidPlural = "\x01msgid_plural";

// Selects the function under test; c_lookup and cxx_lookup each map it to their own interface, so
// a new value needs a branch in both.
enum class Call { kGettext, kPgettext, kNgettext, kNpgettext };

// One call and its expected result. The calls without a plural ignore msgid_plural and n, which
// their cases set to nullptr and 0.
struct LookupCase {
  Call call;
  const char* context;  // for pgettext and npgettext; nullptr for none
  const char* msgid;
  const char* msgid_plural;
  unsigned long long n;
  const char* wanted;  // a translation, kMsgid or kMsgidPlural
};

// Where a translation is wanted, the index finds the original's string and the German table
// supplies the text. With "%d file", "some files" and n = 5, the singular finds index 4, the rule
// n != 1 picks the second form, and "%d Dateien" comes back. Where German has nothing, the
// catalog's own rule plays no part: n == 1 returns msgid and any other n msgid_plural, so "%d dog"
// with n = 3 gives back "%d dogs". The case with the largest 64-bit n would show a count that was
// narrowed on the way.
const LookupCase kCases[] = {
    {Call::kGettext, nullptr, "Open", nullptr, 0, "Oeffnen"},
    {Call::kGettext, nullptr, "Save", nullptr, 0, kMsgid},  // German leaves it empty
    {Call::kGettext, nullptr, "Untranslated", nullptr, 0, kMsgid},
    {Call::kGettext, nullptr, "Absent", nullptr, 0, kMsgid},
    {Call::kGettext, nullptr, "", nullptr, 0, kMsgid},
    {Call::kGettext, nullptr, "open", nullptr, 0, kMsgid},  // a name is no text
    {Call::kGettext, nullptr, "menu\004Open", nullptr, 0, "Menue oeffnen"},
    {Call::kGettext, nullptr, "\004Open", nullptr, 0, "Leer oeffnen"},
    {Call::kGettext, nullptr, "menu\004Absent", nullptr, 0, kMsgid},  // the key itself
    {Call::kGettext, nullptr, "door\004Open", nullptr, 0, kMsgid},
    {Call::kGettext, nullptr, "%d file", nullptr, 0, "%d Datei"},  // a plural's first form
    {Call::kGettext, nullptr, "%d files", nullptr, 0, kMsgid},
    {Call::kGettext, nullptr, "nplurals=2; plural=(n != 1);", nullptr, 0, kMsgid},
    {Call::kPgettext, nullptr, "Open", nullptr, 0, "Oeffnen"},
    {Call::kPgettext, "menu", "Open", nullptr, 0, "Menue oeffnen"},
    {Call::kPgettext, "", "Open", nullptr, 0, "Leer oeffnen"},  // empty is not none
    {Call::kPgettext, "door", "Open", nullptr, 0, kMsgid},
    {Call::kPgettext, "menu", "Save", nullptr, 0, kMsgid},
    {Call::kNgettext, nullptr, "%d file", "%d files", 1, "%d Datei"},
    {Call::kNgettext, nullptr, "%d file", "%d files", 2, "%d Dateien"},
    {Call::kNgettext, nullptr, "%d file", "%d files", 0, "%d Dateien"},
    {Call::kNgettext, nullptr, "%d file", "%d files", 18446744073709551615ull, "%d Dateien"},
    {Call::kNgettext, nullptr, "%d file", "some files", 5, "%d Dateien"},  // the singular decides
    {Call::kNgettext, nullptr, "%d dog", "%d dogs", 1, kMsgid},            // untranslated plural
    {Call::kNgettext, nullptr, "%d dog", "%d dogs", 3, kMsgidPlural},
    {Call::kNgettext, nullptr, "One item", "Items", 1, "Ein Ding"},  // a plain string
    {Call::kNgettext, nullptr, "One item", "Items", 7, "Ein Ding"},  // serves every n
    {Call::kNgettext, nullptr, "Save", "Saves", 1, kMsgid},
    {Call::kNgettext, nullptr, "Save", "Saves", 2, kMsgidPlural},
    {Call::kNgettext, nullptr, "Absent", "Absents", 1, kMsgid},
    {Call::kNgettext, nullptr, "Absent", "Absents", 0, kMsgidPlural},
    {Call::kNgettext, nullptr, "%d files", "%d file", 2, kMsgidPlural},
    {Call::kNgettext, nullptr, "menu\004Open", "Opens", 3, "Menue oeffnen"},
    {Call::kNgettext, nullptr, "menu\004Absent", "Absents", 1, kMsgid},
    {Call::kNpgettext, "menu", "Open", "Opens", 3, "Menue oeffnen"},
    {Call::kNpgettext, nullptr, "%d file", "%d files", 4, "%d Dateien"},
    {Call::kNpgettext, "", "%d file", "%d files", 4, kMsgidPlural},
    {Call::kNpgettext, "door", "Open", "Opens", 1, kMsgid},
};

// Makes the case's call through the C interface. A null catalog is passed on as it is, which one
// of the tests relies on.
const char* c_lookup(const textbale_catalog* catalog, const LookupCase& c) {
  switch (c.call) {
    case Call::kGettext:
      return textbale_catalog_gettext(catalog, c.msgid);
    case Call::kPgettext:
      return textbale_catalog_pgettext(catalog, c.context, c.msgid);
    case Call::kNgettext:
      return textbale_catalog_ngettext(catalog, c.msgid, c.msgid_plural, c.n);
    case Call::kNpgettext:
      return textbale_catalog_npgettext(catalog, c.context, c.msgid, c.msgid_plural, c.n);
  }
  // Reached only if call holds none of the four values, since each branch above returns.
  return nullptr;
}

// The same call through the C++ interface, which takes a reference and so needs an open catalog.
const char* cxx_lookup(const string_table::Catalog& catalog, const LookupCase& c) {
  switch (c.call) {
    case Call::kGettext:
      return string_table::catalog_gettext(catalog, c.msgid);
    case Call::kPgettext:
      return string_table::catalog_pgettext(catalog, c.context, c.msgid);
    case Call::kNgettext:
      return string_table::catalog_ngettext(catalog, c.msgid, c.msgid_plural, c.n);
    case Call::kNpgettext:
      return string_table::catalog_npgettext(catalog, c.context, c.msgid, c.msgid_plural, c.n);
  }
  return nullptr;
}

// Holds what a lookup gave against the case: the translation's text, or
// the very pointer of the argument.
void expect_gives(const char* got, const LookupCase& c, const char* how) {
  // Names the interface, the key and the count, because one loop runs all the cases and a failure
  // would otherwise not say which one it was.
  const std::string where = std::string(how) + " " + c.msgid + " n=" + std::to_string(c.n);
  if (c.wanted == kMsgid) {
    // The cast makes the check print addresses. Equal text at another address must fail here, as
    // the lookup promises to return the caller's own pointer.
    EXPECT_EQ(static_cast<const void*>(got), static_cast<const void*>(c.msgid)) << where;
  } else if (c.wanted == kMsgidPlural) {
    EXPECT_EQ(static_cast<const void*>(got), static_cast<const void*>(c.msgid_plural)) << where;
  } else {
    // Ends only this function, so the calling test goes on with its remaining cases.
    ASSERT_NE(got, nullptr) << where;
    EXPECT_STREQ(got, c.wanted) << where;
  }
}

// The German catalog of the English original, both embedded, and the
// index the build would write beside the original.
class CatalogByText : public test_support::TempDirTest {
 protected:
  // The base class is set up first because index_of writes a names file. The tables must be
  // complete before tables_ is filled: its entries point into english_ and german_, which must not
  // change afterwards.
  void SetUp() override {
    TempDirTest::SetUp();
    english_ = test_support::table_of(kEnglish);
    german_ = test_support::table_of(kGerman);
    index_ = index_of(kNames, english_);
    tables_[0] = {"de", bytes_of(german_), german_.size()};
    tables_[1] = {"en", bytes_of(english_), english_.size()};
  }

  // The index of original as textbale-names writes it from names.
  std::vector<unsigned char> index_of(const std::string& names, const std::string& original) {
    // A second call within one test replaces this file, which is fine because the names are read
    // back before index_of returns.
    write("en.names", names);
    auto loaded = std::make_unique<source::LoadedNames>();
    source::NameFaults faults{&ignore_fault, nullptr, 0};
    int why = 0;
    EXPECT_TRUE(source::read_names_file(path("en.names").string().c_str(),
                                        text::HashKey{0x1234, 0x5678}, loaded.get(), &faults,
                                        &why));
    // The index is written against the opened table, so names and original must describe the same
    // strings in the same order.
    string_table::Table table{};
    string_table::TableError error{};
    EXPECT_TRUE(string_table::open_table(bytes_of(original), original.size(), &table, &error));
    // Room for the largest index there can be; the resize below cuts it to the bytes written, so
    // that index.size() is the true size given to the catalog.
    std::vector<unsigned char> index(string_table::kMaxTextIndexSize);
    std::size_t written = 0;
    source::TextIndexFault fault{};
    EXPECT_TRUE(
        source::write_text_index(table, *loaded, index.data(), index.size(), &written, &fault))
        << fault.what;
    index.resize(written);
    return index;
  }

  // The catalog of languages, through the C interface, with the index
  // taken and the plural rule read as a generated open takes them.
  textbale_catalog* open_c(const char* languages, bool with_index = true) {
    // With no folder and no pattern, only the two embedded tables can be found. The caller closes
    // the catalog, and must check for nullptr, since a failed open is reported here without ending
    // the test.
    char error[512] = "";
    textbale_catalog* catalog = textbale_catalog_open_embedded(
        nullptr, nullptr, languages, "en",
        reinterpret_cast<const textbale_embedded_table*>(tables_), 2, error, sizeof error);
    EXPECT_NE(catalog, nullptr) << error;
    if (catalog == nullptr) return nullptr;
    // 10 is the place of rule[plural-rule] in kNames.
    textbale_catalog_use_plural_rule(catalog, 10);
    if (with_index) {
      EXPECT_EQ(textbale_catalog_use_text_index(catalog, index_.data(), index_.size(), error,
                                                sizeof error),
                1)
          << error;
    }
    return catalog;
  }

  // Fills a catalog the caller owns and later closes, with the same tables, plural rule and index
  // as open_c, so that both interfaces can be held to the same cases.
  bool open_cxx(const char* languages, string_table::Catalog* catalog) {
    string_table::CatalogError error;
    if (!string_table::open_catalog(nullptr, nullptr, languages, "en", tables_, 2, catalog,
                                    &error)) {
      ADD_FAILURE() << error.what;
      return false;
    }
    string_table::catalog_use_plural_rule(catalog, 10);
    const bool taken =
        string_table::catalog_use_text_index(catalog, index_.data(), index_.size(), &error);
    EXPECT_TRUE(taken) << error.what;
    return taken;
  }

  // The pointer stays valid only while the string lives and is not changed.
  static const unsigned char* bytes_of(const std::string& bytes) {
    return reinterpret_cast<const unsigned char*>(bytes.data());
  }
  // Drops the single fault messages; index_of checks the result of read_names_file instead.
  static void ignore_fault(void*, long, const char*) {}

  std::string english_;
  std::string german_;
  std::vector<unsigned char> index_;
  // Matched by language name, so the order of the two entries does not matter.
  string_table::EmbeddedTable tables_[2];
};

TEST_F(CatalogByText, GivesTheTranslationOfEachTextOrTheArgumentItself) {
  textbale_catalog* catalog = open_c("de");
  ASSERT_NE(catalog, nullptr);
  auto cxx = std::make_unique<string_table::Catalog>();
  ASSERT_TRUE(open_cxx("de", cxx.get()));
  EXPECT_TRUE(string_table::catalog_has_text_index(*cxx));
  for (const LookupCase& c : kCases) {
    expect_gives(c_lookup(catalog, c), c, "C");
    expect_gives(cxx_lookup(*cxx, c), c, "C++");
  }
  string_table::close_catalog(cxx.get());
  textbale_catalog_close(catalog);
}

// The form "en" equals the original's language, which ends the user's list at once. The chain then
// holds the original alone, and a string found there counts as untranslated.
TEST_F(CatalogByText, GivesTheArgumentWhereTheOriginalAloneIsRead) {
  // The user reads the original's language: nothing is translated.
  textbale_catalog* catalog = open_c("en");
  ASSERT_NE(catalog, nullptr);
  for (const LookupCase& c : kCases) {
    // Keeps the case's own argument pointers and replaces only the expected result. The whole ||
    // chain is the condition: a call without a plural, or n = 1, expects msgid, and the rest
    // msgid_plural.
    const LookupCase untranslated{
        c.call,
        c.context,
        c.msgid,
        c.msgid_plural,
        c.n,
        c.call == Call::kGettext || c.call == Call::kPgettext || c.n == 1 ? kMsgid : kMsgidPlural};
    expect_gives(c_lookup(catalog, c), untranslated, "original");
  }
  textbale_catalog_close(catalog);
}

TEST_F(CatalogByText, WithoutAnIndexOrACatalogGivesEveryArgumentBack) {
  textbale_catalog* without = open_c("de", false);
  ASSERT_NE(without, nullptr);
  // An index refused leaves the catalog with none, even after one taken.
  textbale_catalog* refused = open_c("de");
  ASSERT_NE(refused, nullptr);
  // An index that is valid in itself but made for 20 strings, while the open catalog's original
  // has 19.
  const std::vector<unsigned char> other =
      index_of(kNames + std::string("extra  -\n"), test_support::table_of([] {
                 // Copies kEnglish, which is const, to append the string that belongs to the added
                 // name.
                 std::vector<std::string> strings = kEnglish;
                 strings.push_back("Extra");
                 return strings;
               }()));
  char error[512] = "";
  EXPECT_EQ(
      textbale_catalog_use_text_index(refused, other.data(), other.size(), error, sizeof error), 0);
  EXPECT_NE(std::strstr(error, "another string count"), nullptr) << error;
  const unsigned char garbage[40] = {'n', 'o', 'n', 'e'};
  EXPECT_EQ(textbale_catalog_use_text_index(without, garbage, sizeof garbage, error, sizeof error),
            0);
  EXPECT_NE(std::strstr(error, "no text index"), nullptr) << error;
  EXPECT_EQ(
      textbale_catalog_use_text_index(nullptr, index_.data(), index_.size(), error, sizeof error),
      0);
  EXPECT_STREQ(error, "no catalog given");

  for (const LookupCase& c : kCases) {
    const LookupCase untranslated{
        c.call,
        c.context,
        c.msgid,
        c.msgid_plural,
        c.n,
        c.call == Call::kGettext || c.call == Call::kPgettext || c.n == 1 ? kMsgid : kMsgidPlural};
    // Without an index the lookups stop before they search, so even texts that German translates
    // come back as the argument.
    expect_gives(c_lookup(without, untranslated), untranslated, "no index");
    expect_gives(c_lookup(refused, untranslated), untranslated, "refused index");
    expect_gives(c_lookup(nullptr, untranslated), untranslated, "NULL catalog");
  }
  // The lookups by index are untouched.
  EXPECT_STREQ(textbale_catalog_string(refused, 0, nullptr), "Oeffnen");
  textbale_catalog_close(refused);
  textbale_catalog_close(without);
}

// The catalog is opened and given its rule and index before the threads start; from then until
// they are joined it is only looked up in.
TEST_F(CatalogByText, EightThreadsLookStringsUpByTextAndByIndexAtOnce) {
  textbale_catalog* catalog = open_c("de");
  ASSERT_NE(catalog, nullptr);
  constexpr int kThreads = 8;
  constexpr int kRounds = 2000;
  // One counter for each thread, so no two threads write the same element and no lock is needed.
  std::vector<int> wrong(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // t is captured by value because the loop changes it while the threads run; the rest is shared
    // by reference and outlives them.
    threads.emplace_back([&, t] {
      for (int round = 0; round < kRounds; ++round) {
        for (const LookupCase& c : kCases) {
          const char* got = c_lookup(catalog, c);
          // The same three-way check as expect_gives, but counted rather than asserted, leaving
          // the verdict to the main thread.
          const bool right = c.wanted == kMsgid         ? got == c.msgid
                             : c.wanted == kMsgidPlural ? got == c.msgid_plural
                                                        : std::strcmp(got, c.wanted) == 0;
          if (!right) ++wrong[static_cast<std::size_t>(t)];
        }
        // Mixes in lookups by index: 1 is menu_open, and the plural at 4 with n = 2 gives its
        // second form.
        if (std::strcmp(textbale_catalog_string(catalog, 1, nullptr), "Menue oeffnen") != 0 ||
            std::strcmp(textbale_catalog_plural(catalog, 4, 2, nullptr), "%d Dateien") != 0) {
          ++wrong[static_cast<std::size_t>(t)];
        }
      }
    });
  }
  // All threads must have ended before the counters are read and the catalog is closed.
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(wrong[static_cast<std::size_t>(t)], 0) << t;
  textbale_catalog_close(catalog);
}

}  // namespace
