// End-to-end tests: the built program run as a process on real files.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "test_support/process.h"
#include "test_support/shapes.h"
#include "test_support/tables.h"
#include "textbale/string_table.h"

namespace fs = std::filesystem;

namespace {

// Whether the programs load no shared library and run with no sanitizer,
// which reserves more memory than a low limit allows.
#ifdef TEXTBALE_FULLY_STATIC
constexpr bool kFullyStatic = true;
#else
constexpr bool kFullyStatic = false;
#endif

const std::string kExiting = "\n  Exiting!!!!\n";

using test_support::Result;
using test_support::strings_of;
using test_support::table_of;

class Textbale : public test_support::TempDirTest {
 protected:
  Result run(const std::vector<std::string>& args, const std::string* pipe_input = nullptr) const {
    return test_support::run_program(test_support::textbale_program(), args, dir_, pipe_input);
  }
};

std::string bytes_of(std::initializer_list<int> values) {
  std::string bytes;
  for (int value : values) bytes.push_back(static_cast<char>(value));
  return bytes;
}

TEST_F(Textbale, WithoutAnArgumentPrintsUsage) {
  const Result result = run({});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "Usage TEXTBALE.EXE <string source file>" + kExiting);
  EXPECT_EQ(result.err, "");
}

// --help and --version answer where no file has that name; a source of
// that name is built as any other.
TEST_F(Textbale, AnswersHelpAndVersionUnlessASourceHasTheName) {
  Result result = run({"--help"});
  EXPECT_EQ(result.status, 0);
  EXPECT_TRUE(result.out.starts_with("Usage: textbale SOURCE\n")) << result.out;
  result = run({"--version"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "textbale 1.0.0\n");
  write("--help", "out.tbl\r\n1\r\nx\r\n");
  write("out.tbl", "");
  result = run({"--help"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(read("out.tbl"), table_of({"x"}));
  EXPECT_EQ(run({"--bogus"}).out, "Couldn't open --bogus for input" + kExiting);
}

TEST_F(Textbale, BuildsTheWorkedExampleAndIgnoresFurtherArguments) {
  write("src.txt", "out.tbl\r\n3\r\n\r\nx\nyz");
  write("out.tbl", "");
  const Result result = run({"src.txt", "ignored", "src.txt"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(read("out.tbl"),
            bytes_of({0x13, 0, 0,    0, 3, 0, 0, 0,    0x0C, 0, 0,    0,    0x0D, 0,
                      0,    0, 0x10, 0, 0, 0, 0, 0x78, 0x0A, 0, 0x79, 0x7A, 0}));
}

TEST_F(Textbale, BuildsTablesByteForByte) {
  const std::pair<std::string, std::string> cases[] = {
      {"out.tbl\r\n0\r\n", bytes_of({0, 0, 0, 0, 0, 0, 0, 0})},
      {"out.tbl\r\n1\r\n\r\n", bytes_of({5, 0, 0, 0, 1, 0, 0, 0, 4, 0, 0, 0, 0})},
      {"out.tbl\r\n2\r\nab\r\nc\r\n",
       bytes_of({0x0D, 0, 0, 0, 2, 0, 0, 0, 8, 0, 0, 0, 0x0B, 0, 0, 0, 0x61, 0x62, 0, 0x63, 0})},
      // Counts that read as 0.
      {"out.tbl\r\n-0\r\nnot read\r\n", std::string(8, '\0')},
      {"out.tbl\r\n08\r\n", std::string(8, '\0')},
      {"out.tbl\r\n0x\r\n", std::string(8, '\0')},
      // The name ends at white space; the count line's tail is ignored.
      {"  out.tbl  the table\r\n  +2 strings\r\n a b \r\n\x1a\x80\xff\r\nnot read\r\n",
       table_of({" a b ", "\x1a\x80\xff"})},
      // Line ends of LF alone stay in the strings.
      {"out.tbl\n2\none\ntwo\n", table_of({"one\n", "two\n"})},
      // A NUL or a CR inside a line ends its string.
      {std::string("out.tbl\r\n2\r\nab\0cd\r\nef\rgh\r\n", 26), table_of({"ab", "ef"})},
      // The longest lines one read takes.
      {"out.tbl\r\n2\r\n" + std::string(16382, 'p') + "\n" + std::string(16383, 'q'),
       table_of({std::string(16382, 'p') + "\n", std::string(16383, 'q')})},
  };
  for (const auto& [source, table] : cases) {
    SCOPED_TRACE(testing::PrintToString(source.substr(0, 60)));
    write("src.txt", source);
    write("out.tbl", "");
    const Result result = run({"src.txt"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(read("out.tbl"), table);
    EXPECT_EQ(table_of(strings_of(read("out.tbl"))), table);
  }
}

// A source whose line 1 declares PO's escapes carries any byte but NUL in
// a string; every other source reads as it always has.
TEST_F(Textbale, BuildsSourcesWrittenInEscapes) {
  const std::string longest_escaped = [] {
    std::string line;
    for (int i = 0; i < 16381; ++i) line += "\\033";
    return line;
  }();
  const std::pair<std::string, std::string> cases[] = {
      {"out.tbl po-escapes\r\n3\r\na\\nb\r\n\\r\\t\\\\\\\"\"\r\n\\a\\b\\f\\v\\101\\x42\\x4a2\r\n",
       table_of({"a\nb", "\r\t\\\"\"", "\a\b\f\vABJ2"})},
      // LF and CR LF end a line alike, the last line may have neither, and
      // blanks may stand around the word.
      {"out.tbl \t po-escapes \r\n3\nx\\n\r\ny\nz", table_of({"x\n", "y", "z"})},
      // Three octal digits keep their low eight bits, as msgfmt does.
      {"out.tbl po-escapes\r\n1\r\n\\777\\1a\r\n", table_of({"\xff\x01"
                                                             "a"})},
      // Anything but the one word is the plain reading, which ignores it.
      {"out.tbl po-escapes!\r\n1\r\na\\n\r\n", table_of({"a\\n"})},
      {"out.tbl PO-escapes\r\n1\r\na\\n\r\n", table_of({"a\\n"})},
      {"out.tbl po-escapes more\r\n1\r\na\\n\r\n", table_of({"a\\n"})},
      {std::string("out.tbl\0 po-escapes\r\n1\r\na\\n\r\n", 29), table_of({"a\\n"})},
      // The longest string, each byte an escape, and plain.
      {"out.tbl po-escapes\r\n2\r\n" + longest_escaped + "\r\n" + std::string(16381, 'x') + "\n",
       table_of({std::string(16381, '\033'), std::string(16381, 'x')})},
  };
  for (const auto& [source, table] : cases) {
    SCOPED_TRACE(testing::PrintToString(source.substr(0, 60)));
    write("src.txt", source);
    write("out.tbl", "");
    const Result result = run({"src.txt"});
    EXPECT_EQ(result.status, 0) << result.out;
    EXPECT_EQ(read("out.tbl"), table);
    // A pipe, copied as it is read, gives the same table.
    if (!test_support::windows_programs()) {
      write("out.tbl", "");
      EXPECT_EQ(run({"/dev/stdin"}, &source).status, 0);
      EXPECT_EQ(read("out.tbl"), table);
    }
  }
}

TEST_F(Textbale, RefusesEscapedStringsItCannotRead) {
  const std::string head = "out.tbl po-escapes\r\n2\r\nok\r\n";
  const std::pair<std::string, std::string> cases[] = {
      {head + "a\\q\r\n", "src.txt:4: unknown escape \\q at byte 2: write \\\\ for a backslash"},
      {head + "a\\x\r\n", "src.txt:4: unknown escape \\x at byte 2: write \\\\ for a backslash"},
      {head + "ab\\\r\n", "src.txt:4: a backslash ends the string at byte 3: write \\\\ for one"},
      {head + "a\\0\r\n", "src.txt:4: a NUL at byte 2: no string can hold one"},
      {head + "a\\x00\r\n", "src.txt:4: a NUL at byte 2: no string can hold one"},
      {head + std::string("a\0b\r\n", 5), "src.txt:4: a NUL at byte 2: no string can hold one"},
      {head + "a\rb\r\n",
       "src.txt:4: a line break inside the string at byte 2: write it as \\r or \\n"},
      {head + "a\r\r\n",
       "src.txt:4: a line break inside the string at byte 2: write it as \\r or \\n"},
      {head + std::string(16382, 's') + "\r\n", "src.txt:4: string longer than 16381 bytes"},
      {head + std::string(16381, 's') + "\\n\r\n", "src.txt:4: string longer than 16381 bytes"},
      {head + std::string(65525, 's') + "\r\n", "src.txt:4: line longer than 65526 bytes"},
      // Line 2 is read as in any source.
      {"out.tbl po-escapes\r\n" + std::string(16383, '1') + "\r\n",
       "src.txt:2: line longer than 16383 bytes"},
  };
  for (const auto& [source, message] : cases) {
    SCOPED_TRACE(message);
    write("src.txt", source);
    write("out.tbl", "earlier bytes");
    const Result result = run({"src.txt"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, message + kExiting);
    EXPECT_EQ(read("out.tbl"), "earlier bytes");
  }
}

TEST_F(Textbale, WritesOverALongerFileWithoutTruncatingIt) {
  write("src.txt", "out.tbl\r\n2\r\nab\r\nc\r\n");
  write("out.tbl", std::string(64, 'Q'));
  ASSERT_EQ(run({"src.txt"}).status, 0);
  EXPECT_EQ(read("out.tbl"), table_of({"ab", "c"}) + std::string(64 - 21, 'Q'));
}

TEST_F(Textbale, BuildsTheLargestTable) {
  std::mt19937 random(3);
  std::vector<std::string> strings;
  std::string source = "big.tbl\r\n16381\r\n";
  for (int i = 0; i < string_table::kMaxStringCount; ++i) {
    std::string string(i % 2000 == 0 ? 16381 : random() % 30, 'a');
    for (char& c : string) c = static_cast<char>(' ' + random() % 95);
    strings.push_back(string);
    source += string + "\r\n";
  }
  write("src.txt", source);
  write("big.tbl", "");
  const Result result = run({"src.txt"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(strings_of(read("big.tbl")), strings);
  EXPECT_EQ(read("big.tbl"), table_of(strings));
}

// Sources of the sizes users reach, whose strings change shape as they go,
// built by the program and compared with the table laid out field by field.
// Some have LF-alone line ends, which stay in their strings, and some end
// without a line end.
TEST_F(Textbale, BuildsLargeSourcesOfChangingShapesAsTheModelLaysThemOut) {
  std::vector<std::vector<std::string>> sources = {test_support::pieces_fill_while_staging()};
  for (unsigned seed = 100; seed < 124; ++seed) {
    sources.push_back(test_support::shaped_strings(seed, 300 + (seed % 12) * 400, 16381));
  }
  for (std::size_t s = 0; s < sources.size(); ++s) {
    SCOPED_TRACE(testing::Message() << "source " << s);
    std::vector<std::string> strings = sources[s];
    const bool lf_alone = s % 3 == 1;
    const bool open_end = s % 2 == 1;
    std::string source = "out.tbl\r\n" + std::to_string(strings.size()) + "\r\n";
    for (std::size_t i = 0; i < strings.size(); ++i) {
      source += strings[i];
      if (open_end && i + 1 == strings.size()) break;
      // A string of 16,381 bytes holds no more than its line end.
      if (lf_alone && i % 5 != 0 && strings[i].size() < 16382) {
        source += '\n';
        strings[i] += '\n';
      } else {
        source += "\r\n";
      }
    }
    write("src.txt", source);
    write("out.tbl", "");
    const Result result = run({"src.txt"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "");
    const std::string table = read("out.tbl");
    ASSERT_TRUE(table == table_of(strings)) << "the table differs from the model";
    ASSERT_EQ(strings_of(table), strings);
  }
}

// Every source fault stops the run with its message before the table file
// is touched.
TEST_F(Textbale, RefusesABadSourceAndLeavesTheTableAlone) {
  const std::string longest(16383, 'L');
  const std::pair<std::string, std::string> cases[] = {
      {"", "src.txt:1: no target name"},
      {"\r\n0\r\n", "src.txt:1: no target name"},
      {" \t \r\n0\r\n", "src.txt:1: no target name"},
      {std::string("\0out.tbl\r\n0\r\n", 13), "src.txt:1: no target name"},
      {std::string(256, 'n') + "\r\n0\r\n", "src.txt:1: target name longer than 255 characters"},
      {longest + "\r\n0\r\n", "src.txt:1: line longer than 16383 bytes"},
      {std::string(20000, ' ') + "\r\n0\r\n", "src.txt:1: line longer than 16383 bytes"},
      {"out.tbl", "src.txt:2: no string count"},
      {"out.tbl\r\n", "src.txt:2: no string count"},
      {"out.tbl\r\n\r\n", "src.txt:2: no string count"},
      {"out.tbl\r\n+\r\n", "src.txt:2: no string count"},
      {"out.tbl\r\nmany\r\nx\r\n", "src.txt:2: no string count"},
      {"out.tbl\r\n16382\r\n", "src.txt:2: string count must be 0 to 16381"},
      {"out.tbl\r\n70000\r\n", "src.txt:2: string count must be 0 to 16381"},
      {"out.tbl\r\n65535\r\n", "src.txt:2: string count must be 0 to 16381"},
      {"out.tbl\r\n-1\r\n", "src.txt:2: string count must be 0 to 16381"},
      {"out.tbl\r\n4294967297\r\n", "src.txt:2: string count must be 0 to 16381"},
      {"out.tbl\r\n1" + longest + "\r\n", "src.txt:2: line longer than 16383 bytes"},
      {"out.tbl\r\n1\r\n", "src.txt:3: file ends after 0 of 1 strings"},
      {"out.tbl\r\n3\r\none\r\ntwo\r\n", "src.txt:5: file ends after 2 of 3 strings"},
      {"out.tbl\r\n2\r\nab\r\n" + longest + "\n", "src.txt:4: line longer than 16383 bytes"},
      {"out.tbl\r\n2\r\nab\r\n" + longest.substr(1) + "\r\n",
       "src.txt:4: line longer than 16383 bytes"},
  };
  for (const auto& [source, message] : cases) {
    SCOPED_TRACE(message);
    write("src.txt", source);
    write("out.tbl", "earlier bytes");
    const Result result = run({"src.txt"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, message + kExiting);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(read("out.tbl"), "earlier bytes");
  }
}

TEST_F(Textbale, ReportsASourceItCannotOpenByItsNameAsGiven) {
  fs::create_directory(path("dir"));
  for (const std::string name : {"missing.txt", "%s%n%x.txt", "dir"}) {
    const Result result = run({name});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "Couldn't open " + name + " for input" + kExiting);
    EXPECT_EQ(result.err, "");
  }
}

TEST_F(Textbale, NeverCreatesTheTarget) {
  fs::create_directory(path("dir"));
  for (const std::string name : {"missing.tbl", "%s%n.tbl", "dir", "no/such/dir.tbl"}) {
    // The target is opened before the strings are read, so their fault
    // stays unseen.
    write("src.txt", name + "\r\n2\r\nonly one\r\n");
    const Result result = run({"src.txt"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "Couldn't open " + name + " to write" + kExiting);
    EXPECT_FALSE(fs::exists(path("missing.tbl")));
  }
}

TEST_F(Textbale, RefusesToWriteOverItsOwnSource) {
  write("self.txt", "");
  fs::create_hard_link(path("self.txt"), path("hard.txt"));
  fs::create_symlink("self.txt", path("soft.txt"));
  for (const std::string name : {"self.txt", "./self.txt", "hard.txt", "soft.txt"}) {
    SCOPED_TRACE(name);
    for (const std::string argument : {"self.txt", "soft.txt"}) {
      // Found before the string lines, one of which this source lacks.
      const std::string self = name + "\r\n2\r\nstring\r\n";
      write("self.txt", self);
      const Result result = run({argument});
      EXPECT_EQ(result.status, 1);
      EXPECT_EQ(result.out, argument + ":1: target is the source file itself" + kExiting);
      EXPECT_EQ(read("self.txt"), self);
    }
  }
}

TEST_F(Textbale, ReportsATableItCannotWrite) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  write("src.txt", "/dev/full\r\n2\r\nab\r\nc\r\n");
  const Result result = run({"src.txt"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "Couldn't write /dev/full" + kExiting);
  EXPECT_EQ(result.err, "");
}

TEST_F(Textbale, ReportsASourceItCannotRead) {
  // Opens, but reading at its start fails.
  if (!fs::exists("/proc/self/mem")) GTEST_SKIP() << "no /proc/self/mem";
  const Result result = run({"/proc/self/mem"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "Couldn't read /proc/self/mem" + kExiting);
}

TEST_F(Textbale, BuildsFromAPipeInOnePass) {
  if (test_support::windows_programs()) GTEST_SKIP() << "Windows has no path for a pipe";
  std::string source = "out.tbl\r\n5000\r\n";
  std::vector<std::string> strings;
  for (int i = 0; i < 5000; ++i) {
    strings.push_back(
        std::string(static_cast<std::size_t>(i % 97), static_cast<char>('a' + i % 26)));
    source += strings.back() + "\r\n";
  }
  write("out.tbl", "");
  Result result = run({"/dev/stdin"}, &source);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(strings_of(read("out.tbl")), strings);
  EXPECT_EQ(read("out.tbl"), table_of(strings));

  // A bad line late in a pipe is found before the table is touched.
  const std::string earlier = read("out.tbl");
  std::string short_source = source;
  short_source.replace(0, std::string("out.tbl\r\n5000").size(), "out.tbl\r\n5001");
  result = run({"/dev/stdin"}, &short_source);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "/dev/stdin:5003: file ends after 5000 of 5001 strings" + kExiting);
  EXPECT_TRUE(read("out.tbl") == earlier);

  // The copy a pipe is built from, by the name of its descriptor, is the
  // source too: with 0 to 2 alone open at the start, the source is opened
  // on 3 and the copy on 4.
  if (fs::exists("/proc/self/fd")) {
    const std::string into_copy = "/proc/self/fd/4\r\n1\r\nx\r\n";
    result = test_support::run_host_program(
        "/bin/sh",
        {"-c", "exec \"$0\" /dev/stdin 3<&- 4<&- 5<&- 6<&- 7<&- 8<&- 9<&-",
         test_support::textbale_program()},
        dir_, &into_copy);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "/dev/stdin:1: target is the source file itself" + kExiting);
  }
}

// A program started with its standard streams closed would open its files
// on their numbers and write its messages into them.
TEST_F(Textbale, EveryProgramKeepsItsMessagesOutOfItsFilesWithTheStandardStreamsClosed) {
  if (test_support::windows_programs()) GTEST_SKIP() << "POSIX descriptors";
  write("bad.txt", "tab.tbl\r\n5\r\nonly\r\none\r\n");
  const std::string table = table_of({"old", "table"});
  write("tab.tbl", table);
  const struct {
    std::string program;
    std::vector<std::string> args;
    int status;
  } runs[] = {
      {test_support::textbale_program(), {"bad.txt"}, 1},
      {test_support::lint_program(), {"bad.txt"}, 1},
      {test_support::lint_program(), {"--reference", "bad.txt", "bad.txt"}, 1},
      {test_support::dump_program(), {"--list", "tab.tbl"}, 0},
      {test_support::dump_program(), {"tab.tbl"}, 0},
  };
  for (const auto& [program, args, status] : runs) {
    SCOPED_TRACE(program + " " + args.back());
    std::vector<std::string> words{"-c", "exec \"$0\" \"$@\" <&- >&- 2>&-", program};
    words.insert(words.end(), args.begin(), args.end());
    const Result result = test_support::run_host_program("/bin/sh", words, dir_);
    EXPECT_EQ(result.status, status);
    EXPECT_TRUE(read("tab.tbl") == table);
    EXPECT_EQ(read("bad.txt"), "tab.tbl\r\n5\r\nonly\r\none\r\n");
  }
}

// Under a limit on memory too low for a program's fixed work area it says
// so, where it cannot load at all the system ends it before it starts.
TEST_F(Textbale, EveryProgramSaysSoWhenItCannotHaveItsMemory) {
  if (test_support::windows_programs() || !kFullyStatic) {
    GTEST_SKIP() << "a POSIX limit, on programs linked statically";
  }
  write("bad.txt", "tab.tbl\r\n5\r\nonly\r\none\r\n");
  write("tab.tbl", "");
  // Each with the status its scheme gives a run that could not be done:
  // textbale-dump and textbale-po alike, the lint's trouble.
  const struct {
    std::string program;
    std::vector<std::string> args;
    std::string message;
    int status;
    int most_kib;  // above the program's work area
  } programs[] = {
      {test_support::textbale_program(),
       {"bad.txt"},
       "Couldn't get the memory to run" + kExiting,
       1,
       4000},
      {test_support::lint_program(),
       {"bad.txt"},
       "textbale-lint: not enough memory to run\n",
       2,
       4000},
      {test_support::dump_program(),
       {"tab.tbl"},
       "textbale-dump: not enough memory to run\n",
       1,
       4000},
      {test_support::po_program(),
       {"template", "bad.txt"},
       "textbale-po: not enough memory to run\n",
       1,
       9000},
  };
  for (const auto& [program, args, message, status, most_kib] : programs) {
    SCOPED_TRACE(program);
    int said = 0;
    for (int kib = 400; kib <= most_kib; kib += kib < 4000 ? 50 : 500) {
      std::vector<std::string> shell_args = {
          "-c", "ulimit -v " + std::to_string(kib) + " && exec \"$0\" \"$@\"", program};
      shell_args.insert(shell_args.end(), args.begin(), args.end());
      const Result result = test_support::run_host_program("/bin/sh", shell_args, dir_);
      // Either it never started, or it ran and said what happened.
      if (result.status == -1) {
        EXPECT_EQ(result.out + result.err, "") << kib;
      } else {
        EXPECT_NE(result.out + result.err, "") << kib;
        if (result.out + result.err == message) {
          ++said;
          EXPECT_EQ(result.status, status) << kib;
        }
      }
    }
    EXPECT_GT(said, 0);
  }
}

// A file that cannot be opened reads the same in every program but
// textbale, whose messages are its own: the program, the file, the
// system's reason, and the status of its scheme.
TEST_F(Textbale, EveryCompanionNamesAFileItCannotOpenWithTheSystemsReason) {
  write("en.txt", "tab.tbl\r\n1\r\nx\r\n");
  const std::string reason = "No such file or directory";
  const struct {
    std::string program;
    std::vector<std::string> args;
    std::string name;
    int status;
  } programs[] = {
      {test_support::dump_program(), {"missing.tbl"}, "textbale-dump", 1},
      {test_support::lint_program(), {"missing.tbl"}, "textbale-lint", 2},
      {test_support::po_program(), {"template", "missing.tbl"}, "textbale-po", 1},
      {test_support::po_program(),
       {"import", "--reference", "en.txt", "--target", "de.tbl", "missing.tbl"},
       "textbale-po",
       1},
  };
  for (const auto& [program, args, name, status] : programs) {
    SCOPED_TRACE(program);
    const Result result = test_support::run_program(program, args, dir_);
    EXPECT_EQ(result.status, status);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, name + ": missing.tbl: " + reason + "\n");
  }
}

// Whatever stops a build once it writes leaves a table that every reader
// refuses: here the process's file size limit.
TEST_F(Textbale, ReportsATableThatOutgrowsTheFileSizeLimit) {
  if (test_support::windows_programs()) GTEST_SKIP() << "a POSIX limit";
  write("src.txt",
        "out.tbl\r\n2\r\n" + std::string(5000, 'a') + "\r\n" + std::string(5000, 'b') + "\r\n");
  write("out.tbl", table_of({"old"}));
  // The limit, in blocks of at most 1024 bytes, is set in the child alone.
  const Result result = test_support::run_program(
      "/bin/sh",
      {"-c", "ulimit -f 1 && exec \"$0\" \"$@\"", test_support::textbale_program(), "src.txt"},
      dir_);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "Couldn't write out.tbl" + kExiting);
  const std::string table = read("out.tbl");
  ASSERT_GE(table.size(), 8u);
  EXPECT_EQ(table.substr(0, 8), std::string(8, '\xff'));
}

// A second build of a table waits until the first is done with it.
TEST_F(Textbale, WaitsWhileAnotherProcessHoldsTheTable) {
  if (test_support::windows_programs() || !fs::exists("/proc/locks")) {
    GTEST_SKIP() << "needs flock() and /proc/locks";
  }
  write("src.txt", "out.tbl\r\n2\r\nab\r\nc\r\n");
  write("out.tbl", "earlier bytes");
  const int held = open(path("out.tbl").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  const test_support::Started build =
      test_support::start_program(test_support::textbale_program(), {"src.txt"}, dir_);
  EXPECT_TRUE(test_support::wait_for_lock_waiter(path("out.tbl")));
  EXPECT_EQ(read("out.tbl"), "earlier bytes");
  close(held);
  const Result result = test_support::finish_program(build);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(read("out.tbl"), table_of({"ab", "c"}));
}

// Windows programs take paths as Windows users write them. Drive Z: is
// where Wine puts the root of the Unix file system.
TEST_F(Textbale, TakesWindowsPaths) {
  if (!test_support::windows_programs()) GTEST_SKIP() << "for Windows programs";
  std::string drive_dir = "Z:" + dir_.string();
  for (char& c : drive_dir) c = c == '/' ? '\\' : c;
  fs::create_directory(path("sub"));

  const std::pair<std::string, std::string> builds[] = {
      {"sub\\src.txt", "sub\\out.tbl"},
      {"sub/src.txt", "sub/out.tbl"},
      {"sub\\src.txt", "SUB\\OUT.TBL"},
      {drive_dir + "\\sub\\src.txt", drive_dir + "\\sub\\out.tbl"},
  };
  for (const auto& [argument, target] : builds) {
    SCOPED_TRACE(argument + " " + target);
    write("sub/src.txt", target + "\r\n2\r\nab\r\n\x1a\r\n");
    write("sub/out.tbl", "");
    const Result result = run({argument});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(read("sub/out.tbl"), table_of({"ab", "\x1a"}));
  }

  // The same file, by other names.
  fs::create_hard_link(path("sub/src.txt"), path("sub/hard.txt"));
  const std::string other_names[] = {"SUB\\SRC.TXT", "sub\\..\\sub\\src.txt", "sub/hard.txt",
                                     drive_dir + "\\sub\\src.txt"};
  for (const std::string& target : other_names) {
    SCOPED_TRACE(target);
    const std::string source = target + "\r\n1\r\nstring\r\n";
    write("sub/src.txt", source);
    const Result result = run({"sub\\src.txt"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "sub\\src.txt:1: target is the source file itself" + kExiting);
    EXPECT_EQ(read("sub/src.txt"), source);
  }

  write("sub/src.txt", "sub\\missing.tbl\r\n0\r\n");
  const Result result = run({"sub\\src.txt"});
  EXPECT_EQ(result.out, "Couldn't open sub\\missing.tbl to write" + kExiting);
  EXPECT_FALSE(fs::exists(path("sub/missing.tbl")));
}

}  // namespace
