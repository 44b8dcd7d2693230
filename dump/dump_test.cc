// End-to-end tests of textbale-dump, and the round trip through textbale.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>

#include <random>
#include <string>
#include <vector>

#include "test_support/process.h"
#include "test_support/tables.h"

namespace {

using test_support::Result;
using test_support::strings_of;
using test_support::table_of;

class Dump : public test_support::TempDirTest {
 protected:
  Result dump(const std::vector<std::string>& args) const {
    return test_support::run_program(test_support::dump_program(), args, dir_);
  }
  Result build(const std::string& source_name) const {
    return test_support::run_program(test_support::textbale_program(), {source_name}, dir_);
  }
};

TEST_F(Dump, WritesASourceThatNamesTheTable) {
  write("t.tbl", table_of({"", "a\n", " b c ", "\x1a\x80\xff"}) + "earlier bytes");
  Result result = dump({"t.tbl"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "t.tbl\r\n4\r\n\r\na\n b c \r\n\x1a\x80\xff\r\n");
  EXPECT_EQ(result.err, "");

  result = dump({"--target", "other.tbl", "t.tbl"});
  EXPECT_EQ(result.out, "other.tbl\r\n4\r\n\r\na\n b c \r\n\x1a\x80\xff\r\n");
  EXPECT_EQ(dump({"--target=other.tbl", "t.tbl"}).out, result.out);

  write("empty.tbl", table_of({}));
  EXPECT_EQ(dump({"empty.tbl"}).out, "empty.tbl\r\n0\r\n");
}

TEST_F(Dump, ListsStringsReadablyAndChecksQuietly) {
  write("t.tbl", table_of({"", "say \"hi\"\\", "\t\x01\xff\n7", "\a\b\f\r\v~"}));
  Result result = dump({"--list", "t.tbl"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out,
            "# index, block offset, length, string\n"
            "0 16 0 \"\"\n"
            "1 17 9 \"say \\\"hi\\\"\\\\\"\n"
            "2 27 5 \"\\t\\001\\377\\n7\"\n"
            "3 33 6 \"\\a\\b\\f\\r\\v~\"\n");

  result = dump({"--check", "t.tbl"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "");
}

TEST_F(Dump, ReportsABadTableWithItsOffset) {
  std::string bad = table_of({"ab", "c"});
  bad[8] = 9;  // entry 0
  write("bad.tbl", bad);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"bad.tbl"}, {"--list", "bad.tbl"}, {"--check", "bad.tbl"}}) {
    const Result result = dump(args);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err,
              "textbale-dump: bad.tbl: file offset 8: entry 0 is block offset 9, not 4 * "
              "string_count = 8\n");
  }
  const Result result = dump({"--check", "missing.tbl"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "textbale-dump: missing.tbl: No such file or directory\n");
}

TEST_F(Dump, RefusesATableNoSourceCanCarry) {
  const std::pair<std::string, std::string> cases[] = {
      {table_of({"ok", "a\rb"}), "string 1 holds a CR, which ends a source line's string"},
      {table_of({"a\nb"}), "string 0 holds an LF before its end, which ends a source line"},
      {table_of({std::string(16382, 's')}),
       "string 0 is 16382 bytes, too long for a source line of 16383 bytes"},
      {table_of({std::string(16383, 's') + "\n"}),
       "string 0 is 16384 bytes, too long for a source line of 16383 bytes"},
      {table_of(std::vector<std::string>(16382)),
       "the table holds 16382 strings; a source holds at most 16381"},
  };
  for (const auto& [table, what] : cases) {
    SCOPED_TRACE(what);
    write("t.tbl", table);
    const Result result = dump({"t.tbl"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "textbale-dump: t.tbl: " + what + "\n");
    EXPECT_EQ(dump({"--check", "t.tbl"}).status, 0);
  }
  // The longest strings a line carries.
  write("t.tbl", table_of({std::string(16381, 's'), std::string(16382, 't') + "\n"}));
  EXPECT_EQ(dump({"t.tbl"}).status, 0);

  write("a b.tbl", table_of({}));
  EXPECT_EQ(dump({"a b.tbl"}).err,
            "textbale-dump: a b.tbl: the target name holds white space, which a source cannot "
            "carry\n");
  EXPECT_EQ(dump({"--target", "ab.tbl", "a b.tbl"}).status, 0);
  EXPECT_EQ(dump({"--target", std::string(256, 'n'), "a b.tbl"}).err,
            "textbale-dump: a b.tbl: the target name is longer than 255 characters\n");
}

TEST_F(Dump, FollowsTheUsualCommandLineConventions) {
  write("t.tbl", table_of({"x"}));
  const std::vector<std::string> bad_usage[] = {
      {},
      {"--bogus", "t.tbl"},
      {"t.tbl", "t.tbl"},
      {"--list", "--check", "t.tbl"},
      {"--json", "--list", "t.tbl"},
      {"--statistics", "--check", "t.tbl"},
      {"-"},
      {"--target"},
      {"--target", "x", "--list", "t.tbl"},
  };
  for (const std::vector<std::string>& args : bad_usage) {
    SCOPED_TRACE(testing::PrintToString(args));
    const Result result = dump(args);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_TRUE(result.err.starts_with("textbale-dump: ")) << result.err;
    EXPECT_TRUE(result.err.ends_with("\nTry 'textbale-dump --help'.\n")) << result.err;
  }
  Result result = dump({"--help"});
  EXPECT_EQ(result.status, 0);
  EXPECT_TRUE(result.out.starts_with("Usage: textbale-dump [--target NAME] TABLE")) << result.out;
  result = dump({"--version"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "textbale-dump 1.0.0\n");
  // A table whose name looks like an option.
  write("-t.tbl", table_of({"x"}));
  EXPECT_EQ(dump({"--list", "--", "-t.tbl"}).out,
            "# index, block offset, length, string\n0 4 1 \"x\"\n");
}

TEST_F(Dump, ReportsOutputItCannotWrite) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  write("t.tbl", table_of({"x"}));
  const Result result = test_support::run_program(test_support::dump_program(), {"--list", "t.tbl"},
                                                  dir_, nullptr, "/dev/full");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "textbale-dump: standard output: No space left on device\n");
}

// A source of random strings in the forms a source can hold: CR LF line
// ends or LF alone, a last line with no line end, counts in every base.
std::string random_source(std::mt19937& random, std::vector<std::string>* strings) {
  const std::size_t count = random() % 4 == 0 ? random() % 400 : random() % 12;
  const char* const count_forms[] = {"%zu", "0x%zx", "0%zo", "+%zu strings"};
  char count_line[64];
  std::snprintf(count_line, sizeof count_line, count_forms[random() % 4], count);
  std::string source = "  a.tbl the table\r\n" + std::string(count_line) + "\r\n";
  strings->clear();
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t length = random() % 50 == 0 ? 16381 - random() % 3 : random() % 20;
    std::string string(length, ' ');
    for (char& c : string) {
      do c = static_cast<char>(random());
      while (c == '\r' || c == '\n' || c == '\0');
    }
    const auto line_end = random() % 6;
    if (line_end == 0) string += '\n';  // kept in the string
    strings->push_back(string);
    const bool last = i + 1 == count;
    // A last line may end with no line end, unless it is empty.
    const bool bare = last && line_end == 1 && !string.empty();
    source += string + (line_end == 0 || bare ? "" : "\r\n");
  }
  return source;
}

TEST_F(Dump, BuildingWhatItWritesGivesTheSameTable) {
  std::mt19937 random(2026);
  std::vector<std::string> strings;
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE(round);
    write("a.txt", random_source(random, &strings));
    write("a.tbl", "");
    const Result built = build("a.txt");
    ASSERT_EQ(built.status, 0) << built.out;
    const std::string table = read("a.tbl");
    ASSERT_EQ(strings_of(table), strings);

    const Result decompiled = dump({"--target", "b.tbl", "a.tbl"});
    ASSERT_EQ(decompiled.status, 0) << decompiled.err;
    write("b.txt", decompiled.out);
    write("b.tbl", "");
    ASSERT_EQ(build("b.txt").status, 0);
    ASSERT_EQ(read("b.tbl"), table);
  }
}

// A table being built is read once the build is done with it.
TEST_F(Dump, WaitsWhileABuildHoldsTheTable) {
  if (test_support::windows_programs() || !std::filesystem::exists("/proc/locks")) {
    GTEST_SKIP() << "needs flock() and /proc/locks";
  }
  write("t.tbl", table_of({"ab", "c"}));
  const int held = open(path("t.tbl").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  for (const char* mode : {"--check", "--list"}) {
    SCOPED_TRACE(mode);
    const test_support::Started reader =
        test_support::start_program(test_support::dump_program(), {mode, "t.tbl"}, dir_);
    EXPECT_TRUE(test_support::wait_for_lock_waiter(path("t.tbl")));
    // The build finishes while the reader waits.
    const std::string finished = table_of({"ab", "cd"});
    ASSERT_EQ(pwrite(held, finished.data(), finished.size(), 0),
              static_cast<ssize_t>(finished.size()));
    ASSERT_EQ(flock(held, LOCK_UN), 0);
    const Result result = test_support::finish_program(reader);
    EXPECT_EQ(result.status, 0) << result.err;
    ASSERT_EQ(flock(held, LOCK_EX), 0);
  }
  close(held);
}

}  // namespace
