#include "textbale/table_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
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
}

// A table written over a file larger than any table is a table like any
// other: the bytes behind the largest block are neither mapped nor read.
TEST_F(TableFileLoader, LoadsATableWrittenOverAFileLargerThanAnyTable) {
  write("huge.tbl", table_of({"ab", "c"}));
  fs::resize_file(path("huge.tbl"), string_table::kMaxTableFileSize + 1);
  std::vector<std::string> loaded;
  string_table::TableError error;
  ASSERT_TRUE(load("huge.tbl", &loaded, &error)) << error.what;
  EXPECT_EQ(loaded, (std::vector<std::string>{"ab", "c"}));
}

// Writes bytes over the start of the file at path, in place, as a build
// does: the same file, not cut short.
void write_in_place(const fs::path& path, const std::string& bytes) {
  const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(pwrite(fd, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
  close(fd);
}

// A table rebuilt in place while it is open: every lookup still lies inside
// the block that was checked, whatever the entries now say.
TEST_F(TableFileLoader, KeepsEveryLookupInsideTheTableWhenTheFileChangesUnderIt) {
  std::vector<std::string> strings;
  for (std::size_t i = 0; i < 3000; ++i) strings.push_back(std::string(1 + i % 50, 'a'));
  std::string other_lengths;
  for (int i = 0; i < 3000; ++i) other_lengths += static_cast<char>('0' + i % 7);
  std::vector<std::string> others;
  for (char c : other_lengths) others.push_back(std::string(static_cast<std::size_t>(c - '0'), c));
  const std::string rebuilt[] = {
      table_of({"x", "y", "z"}),   // fewer strings over many
      table_of(others),            // as many, of other lengths
      std::string(50000, '\xff'),  // entries no table has
  };
  for (const std::string& bytes : rebuilt) {
    SCOPED_TRACE(bytes.size());
    write("t.tbl", table_of(strings));
    string_table::TableFile file;
    string_table::TableError error;
    ASSERT_TRUE(string_table::open_table_file(path("t.tbl").c_str(), &file, &error));
    ASSERT_TRUE(file.mapped);
    write_in_place(path("t.tbl"), bytes);
    const char* block = reinterpret_cast<const char*>(file.table.block);
    for (std::int32_t i = 0; i < file.table.string_count; ++i) {
      const std::string_view string = string_table::table_string(file.table, i);
      if (string.empty()) continue;
      ASSERT_GE(string.data(), block) << i;
      ASSERT_LT(string.data() + string.size(), block + file.table.block_size) << i;
    }
    string_table::close_table_file(&file);
  }
}

// The loader waits while a build holds the table, and then checks the
// finished table, not the unfinished one it would have found.
TEST_F(TableFileLoader, WaitsWhileABuildHoldsTheTable) {
  if (!fs::exists("/proc/locks")) GTEST_SKIP() << "needs /proc/locks";
  write("t.tbl", std::string(8, '\xff') + table_of({"new"}).substr(8));
  const int held = open(path("t.tbl").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  std::vector<std::string> loaded;
  string_table::TableError error;
  bool loaded_ok = false;
  std::thread reader([&] { loaded_ok = load("t.tbl", &loaded, &error); });
  EXPECT_TRUE(test_support::wait_for_lock_waiter(path("t.tbl")));
  write_in_place(path("t.tbl"), table_of({"new"}));
  close(held);
  reader.join();
  EXPECT_TRUE(loaded_ok) << error.what;
  EXPECT_EQ(loaded, (std::vector<std::string>{"new"}));
}

// Fills the FIFO at path from another thread with bytes and then with
// more_bytes of padding until the reader closes it; written counts what went in.
std::thread fill_fifo(const fs::path& path, const std::string& bytes, std::size_t more_bytes,
                      std::size_t* written) {
  return std::thread([path, bytes, more_bytes, written] {
    const int fd = open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    const std::string chunk(4096, 'y');
    std::string all = bytes;
    *written = 0;
    for (std::size_t sent = 0; sent < bytes.size() + more_bytes;) {
      const std::string_view next =
          sent < all.size() ? std::string_view(all).substr(sent) : std::string_view(chunk);
      const ssize_t got = ::write(fd, next.data(), next.size());
      if (got <= 0) break;
      sent += static_cast<std::size_t>(got);
      *written = sent;
    }
    close(fd);
  });
}

// From a pipe the header is checked first, and no more is read than it
// says the table holds.
TEST_F(TableFileLoader, ReadsAPipeNoFurtherThanItsHeaderSays) {
  signal(SIGPIPE, SIG_IGN);
  ASSERT_EQ(mkfifo(path("fifo").c_str(), 0600), 0);
  constexpr std::size_t kMore = 64 << 20;
  const std::string table = table_of({"from", "a pipe"});
  std::size_t written = 0;
  std::thread writer = fill_fifo(path("fifo"), table, kMore, &written);
  std::vector<std::string> loaded;
  string_table::TableError error;
  EXPECT_TRUE(load("fifo", &loaded, &error)) << error.what;
  writer.join();
  EXPECT_EQ(loaded, (std::vector<std::string>{"from", "a pipe"}));
  EXPECT_LT(written, table.size() + kMore);

  // Endless text: no table has its header, which is refused at once.
  writer = fill_fifo(path("fifo"), "", kMore, &written);
  EXPECT_FALSE(load("fifo", &loaded, &error));
  writer.join();
  EXPECT_EQ(error.offset, 0u);
  EXPECT_STREQ(error.what,
               "block_size 2038004089 leaves no room for the offset table of 2038004089 entries");
  EXPECT_LT(written, kMore);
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
