// The build driver run in this process, where a test can change the source
// between the check pass and the build pass as another program might.

#include "tool/build.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "test_support/process.h"
#include "test_support/tables.h"
#include "textbale/table_reader.h"

namespace fs = std::filesystem;

namespace {

using test_support::read_file;
using test_support::write_file;

// What the test does to the source between the passes.
void (*change_source)(const fs::path& source) = nullptr;

void between_passes(const char* source_path) { change_source(source_path); }

class BuildDriver : public test_support::TempDirTest {
 protected:
  // Runs a build of src.txt in the test's directory; returns its exit
  // status and fills out with what it printed.
  int run_build(std::string* out) {
    const fs::path previous = fs::current_path();
    fs::current_path(dir_);
    auto build = std::make_unique<tool::Build>();
    build->between_passes = change_source != nullptr ? between_passes : nullptr;
    std::FILE* messages = std::tmpfile();
    char program[] = "textbale";
    char source[] = "src.txt";
    char* argv[] = {program, source, nullptr};
    const int status = tool::run(2, argv, build.get(), messages);
    std::rewind(messages);
    out->clear();
    for (int c; (c = std::fgetc(messages)) != EOF;) out->push_back(static_cast<char>(c));
    std::fclose(messages);
    fs::current_path(previous);
    return status;
  }
};

std::string source_of(int count) {
  std::string source = "out.tbl\r\n" + std::to_string(count) + "\r\n";
  for (int i = 0; i < count; ++i) source += "string " + std::to_string(i) + " of the table\r\n";
  return source;
}

// A build whose source changes between the passes stops, and leaves a table
// file that every reader refuses, whatever it held before.
TEST_F(BuildDriver, StopsWhenTheSourceChangesBetweenThePasses) {
  struct Case {
    const char* what;
    void (*change)(const fs::path& source);
    const char* message;
  };
  const Case cases[] = {
      {"cut short inside line 1024",
       [](const fs::path& source) {
         const std::string bytes = read_file(source);
         fs::resize_file(source, bytes.find("string 1021 ") + 3);
       },
       "src.txt:1024: file changed while it was read\n"},
      {"a line end overwritten in place",
       [](const fs::path& source) {
         std::string bytes = read_file(source);
         bytes[bytes.find("string 700 ") - 1] = 'x';
         write_file(source, bytes);
       },
       "src.txt:702: file changed while it was read\n"},
      {"a CR LF put inside a line in place",
       [](const fs::path& source) {
         std::string bytes = read_file(source);
         bytes.replace(bytes.find("string 900 ") + 3, 2, "\r\n");
         write_file(source, bytes);
       },
       "src.txt:903: file changed while it was read\n"},
      {"grown", [](const fs::path& source) { write_file(source, read_file(source) + "more\r\n"); },
       "src.txt:2002: file changed while it was read\n"},
      // Only the file's time shows this one; it is set apart from the
      // first, as a file system with a coarse clock might not.
      {"the same length, another time",
       [](const fs::path& source) {
         std::string bytes = read_file(source);
         bytes[bytes.find("string 5 ")] = 'S';
         const fs::file_time_type time = fs::last_write_time(source);
         write_file(source, bytes);
         fs::last_write_time(source, time + std::chrono::seconds(1));
       },
       "src.txt:2002: file changed while it was read\n"},
      // Written in place with its time put back, as touch -r, rsync -t or
      // cp -p do: the status-change time still moves.
      {"the same length, the modification time put back",
       [](const fs::path& source) {
         std::string bytes = read_file(source);
         bytes[bytes.find("string 1999 ")] = 'S';
         const fs::file_time_type time = fs::last_write_time(source);
         write_file(source, bytes);
         fs::last_write_time(source, time);
       },
       "src.txt:2002: file changed while it was read\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write("src.txt", source_of(2000));
    const std::string earlier = test_support::table_of({"an", "earlier", "table"});
    write("out.tbl", earlier);
    change_source = c.change;
    std::string out;
    EXPECT_EQ(run_build(&out), 1);
    EXPECT_EQ(out, std::string(c.message) + "  Exiting!!!!\n");
    const std::string table = read("out.tbl");
    ASSERT_GE(table.size(), 8u);
    EXPECT_EQ(table.substr(0, 8), std::string(8, '\xff'));
    string_table::Table opened;
    string_table::TableError error;
    EXPECT_FALSE(string_table::open_table(reinterpret_cast<const unsigned char*>(table.data()),
                                          table.size(), &opened, &error));
  }
  change_source = nullptr;
}

TEST_F(BuildDriver, BuildsAnUnchangedSourceInTwoPasses) {
  change_source = [](const fs::path&) {};
  write("src.txt", source_of(2000));
  write("out.tbl", "");
  std::string out;
  EXPECT_EQ(run_build(&out), 0);
  EXPECT_EQ(out, "");
  std::vector<std::string> strings;
  for (int i = 0; i < 2000; ++i) strings.push_back("string " + std::to_string(i) + " of the table");
  EXPECT_EQ(read("out.tbl"), test_support::table_of(strings));
  change_source = nullptr;
}

}  // namespace
