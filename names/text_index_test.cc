// End-to-end tests of textbale-names --text-index: the index it writes of
// an original's built table finds each string by its text and context,
// is rewritten only when its bytes change, and is never written, nor an
// old one touched, for what it refuses.

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "string_table/text_lookup.h"
#include "test_support/process.h"
#include "test_support/tables.h"
#include "textbale/table_reader.h"

namespace {

using test_support::Result;

// Runs textbale-names --text-index on small files in a temporary folder and checks the index
// through the library's own lookup. The fixture builds an original, its names and a table that
// already ends in its layout record. Its find helper opens the table and index from their bytes
// and looks up one text, so a test compares string numbers, not index bytes. One test covers
// lookups, an unchanged run and a changed context; the other runs refused command lines and files
// against an old index that must survive.
class NamesTextIndex : public test_support::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    // Open stands twice, as strings 1 and 3, so its text alone cannot tell them apart; only the
    // contexts in en.names do.
    write("en.txt", "en.tbl\r\n4\r\nFile\r\nOpen\r\nDoor\r\nOpen\r\n");
    write("en.names",
          "#! gettext-contexts\nmenu_file \"menu\"\nmenu_open \"menu\"\ndoor -\ndoor_open -\n");
    write("en.tbl", test_support::table_of({"File", "Open", "Door", "Open"}));
    // The run puts the record behind the four strings, so the table holds five when it is indexed.
    // A failed assertion here keeps the test body from running.
    ASSERT_EQ(names({"--record", "en.tbl", "en.names", "en.txt"}).status, 0);
  }

  // The string that the index in dir finds for the text in context, or -2
  // where the index is refused.
  std::int32_t find(const std::string& index_name, const char* context, const std::string& msgid) {
    // Both byte strings are named locals, so the pointers taken from them below stay valid until
    // the lookup has returned.
    const std::string table_bytes = read("en.tbl");
    const std::string index_bytes = read(index_name);
    string_table::Table table{};
    string_table::TableError error{};
    string_table::TextIndex index{};
    // The order matters: the index is opened against the table, so the table has to open first,
    // and || stops when it does not.
    if (!string_table::open_table(reinterpret_cast<const unsigned char*>(table_bytes.data()),
                                  table_bytes.size(), &table, &error) ||
        !string_table::open_text_index(reinterpret_cast<const unsigned char*>(index_bytes.data()),
                                       index_bytes.size(), table, &index, &error)) {
      return -2;
    }
    // A null context means none and must not reach strlen. It differs from an empty one: for Open,
    // null gives 3 and "" gives -1.
    return string_table::find_by_text(index, table, context,
                                      context != nullptr ? std::strlen(context) : 0, msgid.data(),
                                      msgid.size());
  }
};

TEST_F(NamesTextIndex, WritesAnIndexThatFindsEachStringByItsTextAndContext) {
  const Result result = names({"--text-index", "en.tbl", "en.names", "en.txt", "-o", "en.idx"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(find("en.idx", "menu", "File"), 0);
  EXPECT_EQ(find("en.idx", "menu", "Open"), 1);
  EXPECT_EQ(find("en.idx", nullptr, "Door"), 2);
  EXPECT_EQ(find("en.idx", nullptr, "Open"), 3);
  // File is named only under menu, so a lookup without a context must miss it instead of falling
  // back to the text alone.
  EXPECT_EQ(find("en.idx", nullptr, "File"), -1);
  EXPECT_EQ(find("en.idx", "", "Open"), -1);

  // Left as it is, its time included, while its bytes stay.
  const auto old_time = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
  // Set a day back, so that even a rewrite with the same bytes would show in the file's time.
  std::filesystem::last_write_time(path("en.idx"), old_time);
  const std::string first = read("en.idx");
  ASSERT_EQ(names({"--text-index", "en.tbl", "en.names", "en.txt", "-o", "en.idx"}).status, 0);
  EXPECT_EQ(std::filesystem::last_write_time(path("en.idx")), old_time);
  EXPECT_EQ(read("en.idx"), first);

  // Another context is another index.
  write("en.names",
        "#! gettext-contexts\nmenu_file \"menu\"\nmenu_open \"file menu\"\ndoor -\ndoor_open -\n");
  ASSERT_EQ(names({"--text-index=en.tbl", "en.names", "en.txt", "-o", "en.idx"}).status, 0);
  // The table is the same as before; only the context in the names moved, so string 1 must leave
  // its old key and answer to the new one.
  EXPECT_EQ(find("en.idx", "menu", "Open"), -1);
  EXPECT_EQ(find("en.idx", "file menu", "Open"), 1);
}

TEST_F(NamesTextIndex, WritesNothingForWhatItRefuses) {
  std::filesystem::create_directory(path("folder"));
  // This is a sound table with one string too few, so it opens and is refused only when the index
  // is built, with status 1.
  write("short.tbl", test_support::table_of({"File", "Open", "Door"}));
  write("en.idx", "an old index");
  // Status 2 stands for a command line refused, 1 for a file at fault. An empty err means that the
  // message is not compared, only required to be there.
  const struct {
    std::vector<std::string> args;
    int status;
    std::string err;
  } cases[] = {
      {{"--text-index", "en.tbl", "en.names", "en.txt"},
       2,
       "textbale-names: --text-index writes its index into a file: give -o INDEX\n"
       "Try 'textbale-names --help'.\n"},
      {{"--text-index", "en.tbl", "en.names", "en.txt", "-o", "-"},
       2,
       "textbale-names: --text-index writes its index into a file: give -o INDEX\n"
       "Try 'textbale-names --help'.\n"},
      {{"--text-index", "folder", "en.names", "en.txt", "-o", "en.idx"},
       2,
       "textbale-names: --text-index takes a table file, and folder is a folder\n"
       "Try 'textbale-names --help'.\n"},
      {{"--text-index", "en.tbl", "en.names", "en.txt", "-o", "en.names"},
       2,
       "textbale-names: -o en.names is the names file en.names itself: nothing is written\n"},
      {{"--text-index", "en.tbl", "en.names", "en.txt", "-o", "./en.tbl"},
       2,
       "textbale-names: -o ./en.tbl is --text-index en.tbl itself: nothing is written\n"},
      {{"--text-index", "en.tbl", "--prefix", "ui_", "en.names", "en.txt", "-o", "en.idx"}, 2, ""},
      {{"--text-index", "short.tbl", "en.names", "en.txt", "-o", "en.idx"},
       1,
       "textbale-names: short.tbl: the original does not hold the strings that its names give\n"},
      {{"--text-index", "missing.tbl", "en.names", "en.txt", "-o", "en.idx"},
       1,
       "textbale-names: missing.tbl: No such file or directory\n"},
      {{"--text-index", "en.txt", "en.names", "en.txt", "-o", "en.idx"}, 1, ""},
      {{"--text-index", "en.tbl", "missing.names", "en.txt", "-o", "en.idx"}, 1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[1] + " " + c.args.back());
    const Result result = names(c.args);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.out, "");
    if (!c.err.empty()) {
      EXPECT_EQ(result.err, c.err);
    }
    EXPECT_NE(result.err, "");
    // The cases share this file, so it is checked after each one; a case that wrote to it would
    // fail the later ones too.
    EXPECT_EQ(read("en.idx"), "an old index");
  }
}

}  // namespace
