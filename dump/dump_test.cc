// End-to-end tests of textbale-dump, and the round trip through textbale.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include <random>
#include <string>
#include <vector>

#include "string_table/layout_record.h"
#include "test_support/collisions.h"
#include "test_support/process.h"
#include "test_support/tables.h"

namespace {

using test_support::Result;
using test_support::strings_of;
using test_support::table_of;

class Dump : public test_support::TempDirTest {
 protected:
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
      {table_of({"a\nb", std::string(16382, 't') + "\n"}),
       "string 1 is 16383 bytes, too long for a source in escapes, whose strings hold 16381"},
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

// A string with a CR, or an LF before its end, stands on its line in PO's
// escapes, which the source then declares; a table that needs none keeps
// the plain form.
TEST_F(Dump, DecompilesStringsWithLineBreaksInEscapes) {
  const std::string bytes_but_nul = [] {
    std::string all;
    for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
    return all;
  }();
  const struct {
    std::vector<std::string> strings;
    std::string source;
  } cases[] = {
      {{"ok", "a\rb"}, "t.tbl po-escapes\r\n2\r\nok\r\na\\rb\r\n"},
      {{"a\nb\n", "\"q\" \\ \t\x1b"},
       "t.tbl po-escapes\r\n2\r\na\\nb\\n\r\n\\\"q\\\" \\\\ \\t\x1b\r\n"},
      {{"a\\n \"plain\"", "ends in LF\n"}, "t.tbl\r\n2\r\na\\n \"plain\"\r\nends in LF\n"},
  };
  for (const auto& [strings, source] : cases) {
    SCOPED_TRACE(source);
    write("t.tbl", table_of(strings));
    const Result result = dump({"t.tbl"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, source);
  }
  // Every byte but NUL, and the longest strings, come back whole.
  for (const std::vector<std::string>& strings :
       {std::vector<std::string>{bytes_but_nul, "\n\r\n"},
        std::vector<std::string>{"\r", std::string(16381, '\n'), std::string(16381, 'x')}}) {
    write("a.tbl", table_of(strings));
    const Result decompiled = dump({"--target", "b.tbl", "a.tbl"});
    ASSERT_EQ(decompiled.status, 0) << decompiled.err;
    write("b.txt", decompiled.out);
    write("b.tbl", "");
    const Result rebuilt = build("b.txt");
    ASSERT_EQ(rebuilt.status, 0) << rebuilt.out;
    EXPECT_EQ(read("b.tbl"), read("a.tbl"));
  }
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
      {"--embed", "not an id", "t.tbl"},
      // Names that do not compile in some mode of some compiler.
      {"--embed", "int", "t.tbl"},
      {"--embed", "__LINE__", "t.tbl"},
      {"--embed", "_Pragma", "t.tbl"},
      {"--embed", "unix", "t.tbl"},
      {"--embed", "t_tbl", "--list", "t.tbl"},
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
  EXPECT_EQ(dump({"-h"}).out, result.out);
  result = dump({"--version"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "textbale-dump 1.0.0\n");
  EXPECT_EQ(dump({"--embed=t_tbl", "t.tbl"}).out, dump({"--embed", "t_tbl", "t.tbl"}).out);
  // The array of 1.tbl, as the build names it: __ and a digit is no one's.
  EXPECT_EQ(dump({"--embed", "__1_tbl", "t.tbl"}).status, 0);
  EXPECT_EQ(dump({"--list=x", "t.tbl"}).status, 2);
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
    ASSERT_EQ(built.status, 0) << built.out << built.err;
    const std::string table = read("a.tbl");
    ASSERT_EQ(strings_of(table), strings);

    const Result decompiled = dump({"--target", "b.tbl", "a.tbl"});
    ASSERT_EQ(decompiled.status, 0) << decompiled.out << decompiled.err;
    write("b.txt", decompiled.out);
    write("b.tbl", "");
    const Result rebuilt = build("b.txt");
    ASSERT_EQ(rebuilt.status, 0) << rebuilt.out << rebuilt.err;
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

// Rebuilds a table from textbale-dump's JSON alone, with Python's own JSON
// parser: every string from "text" or "hex", the offsets from the lengths.
const char kRebuild[] = R"(
import json, struct, sys
document = json.load(open(sys.argv[1], encoding="utf-8"))
strings = []
for i, entry in enumerate(document["strings"]):
    assert entry["index"] == i
    data = entry["text"].encode("utf-8") if "text" in entry else bytes.fromhex(entry["hex"])
    assert len(data) == entry["length"]
    strings.append(data)
offset = 4 * len(strings)
entries = b""
for data in strings:
    entries += struct.pack("<I", offset)
    offset += len(data) + 1
block = entries + b"".join(data + b"\0" for data in strings)
assert document["string_count"] == len(strings) and document["block_size"] == len(block)
header = struct.pack("<Ii", len(block), len(strings))
open(sys.argv[2], "wb").write(header + block)
print(document["trailing_bytes"])
)";

TEST_F(Dump, JsonCarriesTheWholeTable) {
  std::mt19937 random(17);
  const std::string pieces[] = {"plain",
                                "\"quoted\" \\",
                                "Gr\xc3\xbc\xc3\x9f"
                                "e",
                                "\xe2\x80\xae",
                                "\xc2\x9b",
                                "\x01\x1b\x7f",
                                "\xff",
                                "\xc3",
                                "\xed\xa0\x80",
                                "\n\r\t",
                                "\xf0\x9f\x98\x80"};
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    std::vector<std::string> strings;
    const std::size_t count = random() % 60;
    for (std::size_t i = 0; i < count; ++i) {
      std::string string;
      for (std::size_t n = random() % 6; n > 0; --n) string += pieces[random() % std::size(pieces)];
      strings.push_back(string);
    }
    // Longer than a window holds, in one round.
    if (round == 3) strings.push_back(std::string(300000, 'w') + "\xe2\x82\xac");
    const std::string table = table_of(strings);
    write("t.tbl", table + "tail");
    const Result result = dump({"--json", "t.tbl"});
    ASSERT_EQ(result.status, 0) << result.err;
    write("t.json", result.out);
    const Result rebuilt = test_support::run_host_program(
        "python3", {"-c", kRebuild, path("t.json").string(), path("rebuilt.tbl").string()}, dir_);
    ASSERT_EQ(rebuilt.status, 0) << rebuilt.err;
    EXPECT_EQ(rebuilt.out, "4\n");
    EXPECT_TRUE(read("rebuilt.tbl") == table);
  }
  write("empty.tbl", table_of({}));
  EXPECT_EQ(dump({"--json", "empty.tbl"}).out,
            "{\"string_count\": 0, \"block_size\": 0, \"trailing_bytes\": 0, \"strings\": [], "
            "\"layout_record\": null}\n");
}

TEST_F(Dump, CountsWhatATableHolds) {
  write("t.tbl", table_of({"a", "", "bb", "a", "a", "", "ccc", "bb"}) + "xyz");
  Result result = dump({"--statistics", "t.tbl"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out,
            "strings: 8\n"
            "block size: 50 bytes\n"
            "empty strings: 2\n"
            "longest string: index 6, 3 bytes\n"
            "strings that occur more than once: 3\n"
            "entries that repeat an earlier string: 4\n"
            "first repeated strings: 0 and 3 \"a\"; 1 and 5 \"\"; 2 and 7 \"bb\"\n"
            "bytes behind the table: 3\n"
            "record of the layout: none\n");
  result = dump({"--statistics", "--json", "t.tbl"});
  EXPECT_EQ(result.out,
            "{\"string_count\": 8, \"block_size\": 50, \"empty_strings\": 2, \"longest_string\": "
            "{\"index\": 6, \"length\": 3}, \"repeated_strings\": 3, \"repeated_entries\": 4, "
            "\"first_repeats\": [{\"index\": 0, \"again\": 3, \"length\": 1, \"text\": \"a\"}, "
            "{\"index\": 1, \"again\": 5, \"length\": 0, \"text\": \"\"}, {\"index\": 2, "
            "\"again\": 7, \"length\": 2, \"text\": \"bb\"}], \"trailing_bytes\": 3, "
            "\"layout_record\": null}\n");
  // Strings that hash alike are no repeats unless their bytes agree, read
  // from a file or from a pipe.
  const auto [x, y] = test_support::colliding_strings();
  write("alike.tbl", table_of({x, y, x}));
  const std::string alike = read("alike.tbl");
  result = dump({"--statistics", "alike.tbl"});
  EXPECT_NE(result.out.find("strings that occur more than once: 1\n"
                            "entries that repeat an earlier string: 1\n"
                            "first repeated strings: 0 and 2 "),
            std::string::npos)
      << result.out;
  if (!test_support::windows_programs()) {
    const Result piped = test_support::run_program(test_support::dump_program(),
                                                   {"--statistics", "-"}, dir_, &alike);
    EXPECT_EQ(piped.out.substr(0, piped.out.find("bytes behind")),
              result.out.substr(0, result.out.find("bytes behind")));
  }
  // A long string is shown by its start, escaped as in a listing.
  std::string long_string(46, 'x');
  long_string[0] = '\t';
  write("long.tbl", table_of({long_string, "y", long_string}));
  result = dump({"--statistics", "long.tbl"});
  EXPECT_NE(
      result.out.find("first repeated strings: 0 and 2 \"\\t" + std::string(39, 'x') + "\"...\n"),
      std::string::npos)
      << result.out;
  write("empty.tbl", table_of({}));
  EXPECT_EQ(dump({"--json", "--statistics", "empty.tbl"}).out,
            "{\"string_count\": 0, \"block_size\": 0, \"empty_strings\": 0, \"longest_string\": "
            "null, \"repeated_strings\": 0, \"repeated_entries\": 0, \"first_repeats\": [], "
            "\"trailing_bytes\": 0, \"layout_record\": null}\n");
}

// A listing shows the rows before a fault found part-way, then the fault;
// a source is refused before any of it is written.
TEST_F(Dump, ListsUpToAFaultFoundPartWay) {
  std::string bad = table_of({"ab", "cd", "ef"});
  bad[8 + 12 + 5] = 'X';  // the NUL of string 1
  write("bad.tbl", bad);
  const std::string fault =
      "textbale-dump: bad.tbl: file offset 16: entry 2 is block offset 18, but string 1 ends at "
      "21\n";
  Result result = dump({"--list", "bad.tbl"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "# index, block offset, length, string\n0 12 2 \"ab\"\n");
  EXPECT_EQ(result.err, fault);
  result = dump({"bad.tbl"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, fault);
  EXPECT_EQ(dump({"--check", "bad.tbl"}).err, fault);
  EXPECT_EQ(dump({"--statistics", "bad.tbl"}).err, fault);
}

// A table of an older program, in a legacy code page, listed in UTF-8.
TEST_F(Dump, ShowsAStringsCodePageInUtf8) {
  // "\x81ber" is "über" in CP437.
  write("t.tbl", table_of({"\x81"
                           "ber",
                           "plain", "\xcf\xf0\xe8"}));
  Result result = dump({"--list", "--charset", "CP437", "t.tbl"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out,
            "# index, block offset, length, string\n0 12 4 \"\xc3\xbc"
            "ber\"\n1 17 5 \"plain\"\n"
            "2 23 3 \"\xe2\x95\xa7\xe2\x89\xa1\xce\xa6\"\n");
  write("r.tbl", table_of({"\xcf\xf0\xe8"}));
  result = dump({"--json", "--charset=CP1251", "r.tbl"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("\"text\": \"\xd0\x9f\xd1\x80\xd0\xb8\"}"), std::string::npos)
      << result.out;
  // What does not convert is shown as its bytes: here a byte that is no
  // part of UTF-8, to every system's converter.
  write("u.tbl", table_of({"bad \xff"}));
  result = dump({"--json", "--charset", "UTF-8", "u.tbl"});
  EXPECT_NE(result.out.find("\"hex\": \"62616420ff\"}"), std::string::npos) << result.out;
  EXPECT_EQ(dump({"--charset", "CP437", "t.tbl"}).status, 2);
  EXPECT_EQ(dump({"--list", "--charset", "NO-SUCH-PAGE", "t.tbl"}).status, 2);
}

// Standard input, as - or as a path, in every mode; what cannot be read
// twice is copied to a temporary file as far as the table goes.
TEST_F(Dump, ReadsStandardInput) {
  if (test_support::windows_programs()) GTEST_SKIP() << "Windows has no /dev/stdin";
  const std::string table = table_of({"one",
                                      "Gr\xc3\xbc\xc3\x9f"
                                      "e",
                                      ""});
  write("t.tbl", table);
  const auto piped = [&](const std::vector<std::string>& args, const std::string& input) {
    return test_support::run_program(test_support::dump_program(), args, dir_, &input);
  };
  for (const std::string mode : {"--list", "--json", "--check", "--statistics"}) {
    SCOPED_TRACE(mode);
    Result from_file = dump({mode, "t.tbl"});
    Result from_pipe = piped({mode, "-"}, table + "more bytes");
    EXPECT_EQ(from_pipe.status, 0) << from_pipe.err;
    if (mode == "--json") {
      // What lies behind the table in a pipe is not read.
      const std::size_t at = from_file.out.find("\"trailing_bytes\": 0");
      from_file.out.replace(at, std::strlen("\"trailing_bytes\": 0"), "\"trailing_bytes\": null");
    }
    if (mode == "--statistics") {
      from_file.out.replace(from_file.out.find("table: 0"), std::strlen("table: 0"),
                            "table: not known: the input is not read past the table");
    }
    EXPECT_EQ(from_pipe.out, from_file.out);
    EXPECT_EQ(piped({mode, "/dev/stdin"}, table).out, from_pipe.out);
  }
  Result result = piped({"--target", "t.tbl", "-"}, table);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, dump({"t.tbl"}).out);
  // A source read from standard input has no name of its own.
  EXPECT_EQ(piped({"-"}, table).status, 2);
  result = piped({"--check", "-"}, table.substr(0, 20));
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err,
            "textbale-dump: standard input: file offset 0: block_size 25 runs past the end of the "
            "file: the block would end at file offset 33, the file ends at 20\n");
}

// Endless or enormous input ends soon, in little memory: at the header that
// no table can have, or at the end of the table it describes.
TEST_F(Dump, StopsAtTheTablesEndWhateverFollows) {
  if (test_support::windows_programs()) GTEST_SKIP() << "POSIX devices";
  const std::string dump_program = test_support::dump_program();
  // Far below the input's size; loose enough for a build with sanitizers.
  const long kMostKib = 96 * 1024;
  const auto limited = [&](const std::string& command) {
    const Result result =
        test_support::run_host_program("/bin/sh", {"-c", command, dump_program}, dir_);
    EXPECT_LT(result.peak_kib, kMostKib) << command;
    return result;
  };
  Result result = limited("yes 2>/dev/null | exec \"$0\" --check -");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err,
            "textbale-dump: standard input: file offset 0: block_size 175704697 leaves no room "
            "for the offset table of 175704697 entries\n");
  // A header that a table can have, and a fault right behind it: found
  // there, with the copy of the input far below what the header claims.
  // Copying on would pass the file size limit (blocks of 512 or 1024
  // bytes) and stop the program.
  for (const std::string mode : {"--check", "--list", "--json", "--statistics", "--target t.tbl"}) {
    result = limited(
        "ulimit -f 2048; printf '\\360\\377\\377\\377\\001\\0\\0\\0\\004\\0\\0\\0' "
        "| cat - /dev/zero 2>/dev/null | exec \"$0\" " +
        mode + " -");
    EXPECT_EQ(result.status, 1) << mode;
    EXPECT_NE(result.err.find("textbale-dump: standard input: file offset 13: the last string "
                              "ends at block offset 5, before the end of the block at "
                              "4294967280\n"),
              std::string::npos)
        << mode << result.err;
  }
  // Zero bytes make an empty table; nothing behind it is read.
  result = limited("exec \"$0\" --statistics --json /dev/zero");
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out,
            "{\"string_count\": 0, \"block_size\": 0, \"empty_strings\": 0, \"longest_string\": "
            "null, \"repeated_strings\": 0, \"repeated_entries\": 0, \"first_repeats\": [], "
            "\"trailing_bytes\": null, \"layout_record\": null}\n");
  // A 5 GiB sparse file that holds an empty table.
  write("big.tbl", table_of({}));
  std::filesystem::resize_file(path("big.tbl"), 5ull << 30);
  for (const std::string mode : {"--list", "--json", "--check"}) {
    result = limited("exec \"$0\" " + mode + " big.tbl");
    EXPECT_EQ(result.status, 0) << mode << result.err;
  }
  result = limited("exec \"$0\" --statistics big.tbl");
  EXPECT_NE(result.out.find("bytes behind the table: 5368709112\n"), std::string::npos)
      << result.out;
}

// The record of a layout, as a table's string.
std::string record_of(std::int32_t count, std::int32_t plural_rule) {
  string_table::TableLayout layout{
      {0x0123456789abcdefull, 0xfedcba9876543210ull}, count, plural_rule};
  char record[string_table::kLayoutRecordLength + 1];
  string_table::write_layout_record(layout, record);
  return record;
}

// A table built with names ends in the record of their layout: every mode
// keeps it as a string, so that its source builds the table again byte for
// byte, and the listing, the JSON and the statistics say what it is.
TEST_F(Dump, TellsTheRecordOfTheLayout) {
  write("en.txt", "t.tbl\r\n3\r\nOne\r\nTwo\r\nThree\r\n");
  write("en.names", "one\ntwo\nthree\n");
  write("t.tbl", "");  // textbale writes over a table, and makes none
  ASSERT_EQ(build("en.txt").status, 0);
  const Result recorded = names({"--record", "t.tbl", "en.names", "en.txt"});
  ASSERT_EQ(recorded.status, 0) << recorded.err;
  const std::string table = read("t.tbl");

  Result result = dump({"--list", "t.tbl"});
  EXPECT_EQ(result.status, 0) << result.err;
  const std::string row = "3 30 64 \"\\177\\033textbale-layout 1 ";
  const std::size_t at = result.out.find(row);
  ASSERT_NE(at, std::string::npos) << result.out;
  EXPECT_EQ(result.out.substr(0, at),
            "# index, block offset, length, string\n"
            "0 16 3 \"One\"\n1 20 3 \"Two\"\n2 24 5 \"Three\"\n");
  EXPECT_EQ(result.out.substr(at + row.size() + 32),
            " 00003 -----\"\n"
            "# the last string is the record of the layout of 3 named strings, no plural rule\n");
  result = dump({"--json", "t.tbl"});
  EXPECT_NE(result.out.find("\"length\": 64, \"text\": \"\\u007f\\u001btextbale-layout 1 "),
            std::string::npos)
      << result.out;
  EXPECT_NE(result.out.find("\n], \"layout_record\": {\"count\": 3, \"plural_rule\": null}}\n"),
            std::string::npos)
      << result.out;
  result = dump({"--statistics", "t.tbl"});
  EXPECT_NE(result.out.find("\nrecord of the layout: 3 named strings, no plural rule\n"),
            std::string::npos)
      << result.out;
  EXPECT_NE(dump({"--statistics", "--json", "t.tbl"})
                .out.find(", \"layout_record\": {\"count\": 3, \"plural_rule\": null}}\n"),
            std::string::npos);
  // The record is a string of the table, which its source builds again.
  result = dump({"t.tbl"});
  ASSERT_EQ(result.status, 0) << result.err;
  write("back.txt", result.out);
  write("t.tbl", "");
  ASSERT_EQ(build("back.txt").status, 0);
  EXPECT_TRUE(read("t.tbl") == table);

  // A rule's index, from a file or a pipe, which is read again from its copy.
  write("rule.tbl", table_of({"a", "nplurals=1; plural=0;", record_of(2, 1)}) + "tail");
  const char kRuleComment[] =
      "# the last string is the record of the layout of 2 named strings, plural rule at 1\n";
  result = dump({"--list", "rule.tbl"});
  EXPECT_NE(result.out.find(kRuleComment), std::string::npos) << result.out;
  EXPECT_NE(dump({"--json", "rule.tbl"})
                .out.find("\"layout_record\": {\"count\": 2, \"plural_rule\": 1}}\n"),
            std::string::npos);
  EXPECT_NE(dump({"--statistics", "rule.tbl"})
                .out.find("record of the layout: 2 named strings, plural "
                          "rule at 1\n"),
            std::string::npos);
  if (!test_support::windows_programs()) {
    const std::string piped_table = read("rule.tbl");
    const Result piped = test_support::run_program(test_support::dump_program(), {"--list", "-"},
                                                   dir_, &piped_table);
    EXPECT_EQ(piped.out, result.out);
  }

  // Strings that merely look like a record are none: a record of another
  // count, or not last, one cut short or with a byte more, or broken
  // inside.
  std::string broken = record_of(1, -1);
  broken[30] = 'g';  // not a hexadecimal digit
  const std::vector<std::string> look_alike[] = {
      {"a", record_of(2, -1)},          {"a", record_of(0, -1)},
      {record_of(0, -1), "a"},          {"a", record_of(1, -1).substr(0, 63)},
      {"a", record_of(1, -1) + " "},    {"a", broken},
      {record_of(0, -1).substr(0, 20)},
  };
  for (const std::vector<std::string>& strings : look_alike) {
    SCOPED_TRACE(strings.back());
    write("like.tbl", table_of(strings));
    result = dump({"--list", "like.tbl"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out.find("# the last string"), std::string::npos) << result.out;
    EXPECT_NE(dump({"--json", "like.tbl"}).out.find("], \"layout_record\": null}\n"),
              std::string::npos);
    EXPECT_NE(dump({"--statistics", "like.tbl"}).out.find("\nrecord of the layout: none\n"),
              std::string::npos);
  }
  // Its own count makes the record of a table of one string whole.
  write("one.tbl", table_of({record_of(0, -1)}));
  EXPECT_NE(dump({"--list", "one.tbl"})
                .out.find("# the last string is the record of the layout of 0 named strings"),
            std::string::npos);
}

}  // namespace
