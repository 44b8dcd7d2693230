// End-to-end tests of textbale-names --record: the record of the names'
// layout ends each table built for the original, and is written into a
// table of the names' count alone, never into what is no table file.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <future>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "names/names_test_fixture.h"
#include "names/record.h"
#include "platform/file_replacement.h"
#include "source/names_loading.h"
#include "string_table/layout_record.h"
#include "test_support/process.h"
#include "test_support/tables.h"

namespace {

using names_test::Names;
using test_support::Result;

// The record of en.names' layout as the table's last string, after a run
// of textbale-names --record on the table in dir; "" when there is none.
std::string record_in(const std::string& table) {
  const std::vector<std::string> strings = test_support::strings_of(table);
  string_table::TableLayout layout;
  if (strings.empty() || !string_table::read_layout_record(strings.back(), &layout) ||
      layout.count != static_cast<std::int32_t>(strings.size()) - 1) {
    return "";
  }
  return strings.back();
}

std::vector<std::string> with(std::vector<std::string> strings, const std::string& last) {
  strings.push_back(last);
  return strings;
}

const std::vector<std::string> kEnglish = {"File", "Open", "Door", "Open"};
const std::vector<std::string> kGerman = {"Datei",
                                          "\xC3\x96"
                                          "ffnen",
                                          "T\xC3\xBCr", "Offen"};

// The original's table and a translation's, built for it, end in one
// record of the names' layout; a table that ends in it already is left
// as it is, also after the original's texts and the names' notes change;
// a name renamed puts another record in the place of the old one.
TEST_F(Names, RecordsTheLayoutAtTheEndOfEachTableOfTheOriginal) {
  write("en.tbl", test_support::table_of(kEnglish));
  write("de.tbl", test_support::table_of(kGerman));
  for (const char* table : {"en.tbl", "de.tbl"}) {
    const Result result = names({"--record", table, "en.names", "en.txt"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
  }
  const std::string record = record_in(read("en.tbl"));
  ASSERT_NE(record, "");
  EXPECT_EQ(read("en.tbl"), test_support::table_of(with(kEnglish, record)));
  EXPECT_EQ(read("de.tbl"), test_support::table_of(with(kGerman, record)));
  string_table::TableLayout layout;
  ASSERT_TRUE(string_table::read_layout_record(record, &layout));
  EXPECT_EQ(layout.count, 4);
  EXPECT_EQ(layout.plural_rule, -1);

  // Left as it is, its time included.
  const auto old_time = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
  std::filesystem::last_write_time(path("de.tbl"), old_time);
  write("en.txt", "en.tbl\r\n4\r\nFile...\r\nOpen...\r\nThe door\r\nOpen it\r\n");
  write("en.names", "menu_file   Another note\n#, c-format\nmenu_open\ndoor\n\ndoor_open\n");
  Result result = names({"--record", "de.tbl", "en.names", "en.txt"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(std::filesystem::last_write_time(path("de.tbl")), old_time);
  EXPECT_EQ(read("de.tbl"), test_support::table_of(with(kGerman, record)));

  // Another layout replaces the record, the table's mode kept.
  if (!test_support::windows_programs()) {
    std::filesystem::permissions(path("de.tbl"), std::filesystem::perms::owner_read |
                                                     std::filesystem::perms::owner_write |
                                                     std::filesystem::perms::group_read);
  }
  write("en.names", "menu_file\nmenu_open\ndoor\ndoor_opened\n");
  result = names({"--record", "de.tbl", "en.names", "en.txt"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  const std::string renamed = record_in(read("de.tbl"));
  EXPECT_NE(renamed, "");
  EXPECT_NE(renamed, record);
  EXPECT_EQ(read("de.tbl"), test_support::table_of(with(kGerman, renamed)));
  if (!test_support::windows_programs()) {
    EXPECT_EQ(std::filesystem::status(path("de.tbl")).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read);
  }
}

// A table of another count than the names give, with or without a
// record, is no table of the original and is left as it is; so is one
// whose last string looks like a record but counts other strings, and
// any table where the names or the original are at fault. A table with
// bytes behind it loses them with the record written.
TEST_F(Names, RecordsOnlyATableOfTheNamesCount) {
  const std::string other_record =
      std::string("\x7F\x1Btextbale-layout 1 ") + std::string(32, 'a') + " 00003 -----";
  const std::string stray_record =
      std::string("\x7F\x1Btextbale-layout 1 ") + std::string(32, 'a') + " 00002 -----";
  const struct {
    const char* table;
    std::vector<std::string> strings;
    const char* err;
  } cases[] = {
      {"three", {"A", "B", "C"}, "textbale-names: de.tbl: holds 3 strings, but en.names names 4\n"},
      {"five",
       {"A", "B", "C", "D", "E"},
       "textbale-names: de.tbl: holds 5 strings, but en.names names 4\n"},
      {"one", {"A"}, "textbale-names: de.tbl: holds 1 string, but en.names names 4\n"},
      {"three and a record",
       {"A", "B", "C", other_record},
       "textbale-names: de.tbl: holds 3 strings and the record of a layout, but en.names names "
       "4\n"},
      {"four and a record of two",
       {"A", "B", "C", "D", stray_record},
       "textbale-names: de.tbl: holds 5 strings, but en.names names 4\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.table);
    write("de.tbl", test_support::table_of(c.strings));
    const Result result = names({"--record", "de.tbl", "en.names", "en.txt"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(read("de.tbl"), test_support::table_of(c.strings));
  }

  // Names or an original at fault: the table is not looked at.
  write("de.tbl", test_support::table_of(kGerman));
  write("short.names", "menu_file\nmenu_open\ndoor\n");
  Result result = names({"--record", "de.tbl", "short.names", "en.txt"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err,
            "short.names:3: error: 3 names for the 4 strings of en.txt: string 3 (line 6) and "
            "the rest have no name [names]\n");
  EXPECT_EQ(names({"--record", "de.tbl", "en.names", "missing.txt"}).status, 1);
  EXPECT_EQ(read("de.tbl"), test_support::table_of(kGerman));

  // No table at all.
  write("broken.tbl", "de.tbl\r\n4\r\n");
  result = names({"--record", "broken.tbl", "en.names", "en.txt"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err.rfind("textbale-names: broken.tbl: file offset 0: block_size ", 0), 0u)
      << result.err;
  EXPECT_EQ(read("broken.tbl"), "de.tbl\r\n4\r\n");
  result = names({"--record", "missing.tbl", "en.names", "en.txt"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err.rfind("textbale-names: missing.tbl: ", 0), 0u) << result.err;
  EXPECT_FALSE(std::filesystem::exists(path("missing.tbl")));

  // A table written over a longer one, as textbale leaves it.
  write("de.tbl", test_support::table_of(kGerman) + "old bytes");
  result = names({"--record", "de.tbl", "en.names", "en.txt"});
  EXPECT_EQ(result.status, 0) << result.err;
  const std::string record = record_in(read("de.tbl"));
  EXPECT_NE(record, "");
  EXPECT_EQ(read("de.tbl"), test_support::table_of(with(kGerman, record)));
}

// What is no table file, or is the names file or the original by another
// name, is refused before anything is opened or written: a FIFO would
// keep the run waiting for a writer.
TEST_F(Names, RefusesARecordOnWhatIsNoTableFile) {
  std::filesystem::create_directory(path("folder"));
  std::vector<std::pair<std::string, std::string>> cases = {
      {"folder",
       "textbale-names: --record takes a table file, and folder is a folder\n"
       "Try 'textbale-names --help'.\n"},
      {"en.names",
       "textbale-names: --record en.names is the names file en.names itself: nothing is "
       "written\n"},
      {"./en.txt",
       "textbale-names: --record ./en.txt is the original en.txt itself: nothing is written\n"},
  };
  if (!test_support::windows_programs()) {
    ASSERT_EQ(host("mkfifo", {"fifo"}).status, 0);
    std::filesystem::create_symlink("en.names", path("names.tbl"));
    std::filesystem::create_hard_link(path("en.txt"), path("original.tbl"));
    cases.push_back({"fifo",
                     "textbale-names: --record takes a table file, and fifo is a FIFO\n"
                     "Try 'textbale-names --help'.\n"});
    cases.push_back({"names.tbl",
                     "textbale-names: --record names.tbl is the names file en.names itself: "
                     "nothing is written\n"});
    cases.push_back({"original.tbl",
                     "textbale-names: --record original.tbl is the original en.txt itself: "
                     "nothing is written\n"});
  }
  const std::string names_file = read("en.names");
  const std::string original = read("en.txt");
  for (const auto& [table, err] : cases) {
    SCOPED_TRACE(table);
    const Result result = names({"--record", table, "en.names", "en.txt"});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, err);
    EXPECT_EQ(read("en.names"), names_file);
    EXPECT_EQ(read("en.txt"), original);
  }
  // Nothing new beside the files of the cases.
  std::set<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
    files.insert(entry.path().filename().string());
  }
  std::set<std::string> expected = {"en.names", "en.txt", "folder"};
  if (!test_support::windows_programs()) expected.insert({"fifo", "names.tbl", "original.tbl"});
  EXPECT_EQ(files, expected);
  // The options of the header go with the header alone.
  EXPECT_EQ(names({"--record", "de.tbl", "--prefix", "ui_", "en.names", "en.txt"}).status, 2);
  EXPECT_EQ(names({"--record", "de.tbl", "en.names"}).status, 2);
}

// A table of the most strings a table holds has no room for a record: it
// stays as it is, which the catalog takes as it takes any table built
// before records, and the run says so without failing.
TEST_F(Names, LeavesAFullTableAsItIsWithAWarning) {
  std::string original = "en.tbl\r\n16381\r\n";
  std::string names_file;
  std::vector<std::string> strings;
  for (int i = 0; i < string_table::kMaxStringCount; ++i) {
    const std::string number = std::to_string(i);
    strings.push_back(std::string(1, 's').append(number));
    original.append(strings.back()).append("\r\n");
    names_file.append(1, 'n').append(number).append("\n");
  }
  write("full.txt", original);
  write("full.names", names_file);
  write("full.tbl", test_support::table_of(strings));
  const Result result = names({"--record", "full.tbl", "full.names", "full.txt"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err,
            "full.tbl: warning: holds 16381 strings, and no record of their layout fits behind "
            "them: the table is left as it is, and taken for any layout\n");
  EXPECT_EQ(read("full.tbl"), test_support::table_of(strings));
}

}  // namespace

namespace {

// A FIFO that takes the table's place once the command line was checked is
// refused at once: the table is read from the very file that is mapped,
// never from a second open that would wait for a writer.
TEST(RecordLayout, RefusesAFifoInTheTablesPlaceWithoutWaiting) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("textbale-record-fifo-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string names = (dir / "en.names").string();
  const std::string original = (dir / "en.txt").string();
  const std::string table = (dir / "en.tbl").string();
  std::FILE* file = std::fopen(names.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  std::fputs("hello\ngoodbye\n", file);
  std::fclose(file);
  file = std::fopen(original.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  std::fputs("en.tbl\r\n2\r\nHello\r\nGoodbye\r\n", file);
  std::fclose(file);
  static source::LoadedNames loaded;
  ASSERT_TRUE(source::load_names("textbale-names", names.c_str(), original.c_str(), 2,
                                 text::kPublicHashKey, &loaded));
  ASSERT_EQ(mkfifo(table.c_str(), 0600), 0);
  platform::OutputPlace place;
  platform::find_output_place(table.c_str(), &place);
  static names::RecordWork work;
  std::future<int> status = std::async(std::launch::async, [&] {
    return names::record_layout("textbale-names", table.c_str(), place, loaded, &work);
  });
  if (status.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
    // A writer lets the waiting open go, so that the test ends.
    const int writer = open(table.c_str(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0) close(writer);
    ADD_FAILURE() << "the record waited on a FIFO for a writer";
  }
  EXPECT_EQ(status.get(), 1);
  platform::release_output_place(&place);
  std::filesystem::remove_all(dir);
}

}  // namespace
