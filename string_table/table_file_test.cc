#include "string_table/table_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "test_support/process.h"
#include "test_support/tables.h"

namespace fs = std::filesystem;

namespace {

using test_support::table_of;

class TableFileLoader : public test_support::TempDirTest {
 protected:
  // Opens the file at name; on success, the strings it holds.
  bool load(const std::string& name, std::vector<std::string>* strings,
            string_table::TableError* error, bool* mapped = nullptr) const {
    string_table::TableFile file;
    if (!string_table::open_table_file(path(name).c_str(), &file, error)) return false;
    strings->clear();
    for (std::int32_t i = 0; i < file.table.string_count; ++i) {
      strings->emplace_back(string_table::table_string(file.table, i));
    }
    if (mapped != nullptr) *mapped = file.mapped;
    string_table::close_table_file(&file);
    return true;
  }
};

TEST_F(TableFileLoader, GivesEveryStringOfAValidTable) {
  const std::vector<std::vector<std::string>> tables = {{},
                                                        {""},
                                                        {"ab", "c"},
                                                        {"Gr\xc3\xbc\xc3\x9f"
                                                         "e",
                                                         "\x01\xff", std::string(70000, 'x')}};
  for (const std::vector<std::string>& strings : tables) {
    SCOPED_TRACE(strings.size());
    write("t.tbl", table_of(strings) + "bytes behind");
    std::vector<std::string> loaded;
    string_table::TableError error;
    bool mapped = false;
    ASSERT_TRUE(load("t.tbl", &loaded, &error, &mapped)) << error.what;
    EXPECT_EQ(loaded, strings);
    EXPECT_TRUE(mapped);
  }
}

// Every file of the fuzz corpus, and hostile headers besides: the same
// verdict and the same error as the reader on the same bytes.
TEST_F(TableFileLoader, RefusesWhatTheReaderRefuses) {
  std::vector<std::string> samples;
  for (const fs::directory_entry& entry :
       fs::directory_iterator(fs::path(TEXTBALE_SOURCE_DIR) / "fuzz" / "corpus" / "reader")) {
    samples.push_back(test_support::read_file(entry.path()));
  }
  const std::string good = table_of({"ab", "c"});
  samples.push_back("");
  samples.push_back(good.substr(0, 7));
  samples.push_back(std::string("\xff\xff\xff\xff\x01\x00\x00\x00", 8) + good.substr(8));
  samples.push_back(std::string("\x0d\x00\x00\x00\xff\xff\xff\xff", 8) + good.substr(8));
  samples.push_back(std::string(8, '\xff'));  // an unfinished build
  samples.push_back(good.substr(0, 20));
  for (const std::string& bytes : samples) {
    SCOPED_TRACE(testing::PrintToString(bytes.substr(0, 24)));
    write("t.tbl", bytes);
    string_table::Table table;
    string_table::TableError expected;
    const bool valid = string_table::open_table(
        reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), &table, &expected);
    std::vector<std::string> loaded;
    string_table::TableError error;
    ASSERT_EQ(load("t.tbl", &loaded, &error), valid);
    if (!valid) {
      EXPECT_EQ(error.offset, expected.offset);
      EXPECT_STREQ(error.what, expected.what);
    }
  }
}

TEST_F(TableFileLoader, ReportsWhatItCannotOpen) {
  std::vector<std::string> loaded;
  string_table::TableError error;
  EXPECT_FALSE(load("missing.tbl", &loaded, &error));
  EXPECT_STREQ(error.what, std::strerror(ENOENT));
  fs::create_directory(path("dir"));
  EXPECT_FALSE(load("dir", &loaded, &error));
  EXPECT_STREQ(error.what, std::strerror(EISDIR));
  // Larger than any table: refused on its size alone, before anything is
  // mapped or read.
  write("huge.tbl", table_of({}));
  fs::resize_file(path("huge.tbl"), string_table::kMaxTableFileSize + 1);
  EXPECT_FALSE(load("huge.tbl", &loaded, &error));
  EXPECT_STREQ(error.what, "the file holds 4294967304 bytes, more than any table can (4294967303)");
}

// What cannot be mapped is read: here a FIFO that another thread fills.
TEST_F(TableFileLoader, ReadsWhatItCannotMap) {
  ASSERT_EQ(mkfifo(path("fifo").c_str(), 0600), 0);
  const std::string table = table_of({"from", "a pipe"});
  std::thread writer([&] {
    const int fd = open(path("fifo").c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::write(fd, table.data(), table.size()), static_cast<ssize_t>(table.size()));
    close(fd);
  });
  std::vector<std::string> loaded;
  string_table::TableError error;
  bool mapped = true;
  EXPECT_TRUE(load("fifo", &loaded, &error, &mapped)) << error.what;
  writer.join();
  EXPECT_EQ(loaded, (std::vector<std::string>{"from", "a pipe"}));
  EXPECT_FALSE(mapped);
}

// The example loader run as a program, on Windows too.
class Loader : public test_support::TempDirTest {
 protected:
  test_support::Result show(const std::string& index) const {
    test_support::Result result =
        test_support::run_program(test_support::show_string_program(), {"t.tbl", index}, dir_);
    // The example is an ordinary program: on Windows its text streams end
    // lines in CR LF.
    if (test_support::windows_programs()) {
      for (std::string* text : {&result.out, &result.err}) {
        for (std::size_t at; (at = text->find("\r\n")) != std::string::npos;) text->erase(at, 1);
      }
    }
    return result;
  }
};

TEST_F(Loader, LoadsATableFileAndRefusesABadOne) {
  write("t.tbl", table_of({"Hello", "world"}) + "tail");
  test_support::Result result = show("1");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "1 of 2: world\n");
  std::string bad = table_of({"Hello", "world"});
  bad[8] = 9;
  write("t.tbl", bad);
  result = show("0");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err,
            "t.tbl: file offset 8: entry 0 is block offset 9, not 4 * string_count = 8\n");
  write("t.tbl", "");
  result = show("0");
  EXPECT_EQ(result.err, "t.tbl: file offset 0: file ends inside the 8-byte header\n");
}

}  // namespace
