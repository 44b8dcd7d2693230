// End-to-end tests of textbale-lint, and of its agreement with textbale.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "string_table/layout_record.h"
#include "test_support/process.h"
#include "test_support/tables.h"

namespace {

using test_support::Result;

using test_support::lint_program;

class Lint : public test_support::TempDirTest {};

TEST_F(Lint, SaysNothingOfACleanSource) {
  // The table file must exist, as textbale never creates one and a missing one is an error. Empty,
  // it is also never longer than the table the source makes, which would be a warning.
  write("out.tbl", "");
  // In turn: no strings, an empty second string, a last line without a line end, and blanks around
  // the name and the count. The last source's stray bytes pass because --utf8 is not given.
  const std::string clean[] = {
      "out.tbl\r\n0\r\n",
      "out.tbl\r\n2\r\nab\r\n\r\n",
      "out.tbl\r\n1\r\nlast line with no line end",
      "  out.tbl\r\n  3 \r\n  spaces kept  \r\n\x1a\x80\xff\r\ntab\there\r\n",
  };
  for (const std::string& source : clean) {
    SCOPED_TRACE(testing::PrintToString(source));
    write("src.txt", source);
    const Result result = lint({"src.txt"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
  }
  EXPECT_EQ(lint({"--json", "src.txt"}).out, "[]\n");
}

// One source for each trap, with the exact lines it gives.
TEST_F(Lint, WarnsOfEachTrap) {
  write("out.tbl", "");
  const std::pair<std::string, std::string> cases[] = {
      {"out.tbl\n2\nalpha\nbeta\n",
       "src.txt:3: warning: string lines end in LF alone, not CR LF, so each string keeps its LF "
       "(this line and 1 more); save the file with CR LF line ends (for git, '*.txt text "
       "eol=crlf' in .gitattributes) [lf-line-ends]\n"},
      {"out.tbl\r\n3\r\na\r\nb\nc\n",
       "src.txt:4: warning: this line ends in LF alone where 1 others end in CR LF, so its string "
       "keeps the LF (this line and 1 more like it) [mixed-line-ends]\n"},
      {"\xef\xbb\xbfout.tbl\r\n0\r\n",
       "src.txt:1: warning: the file starts with a UTF-8 byte order mark, which textbale takes as "
       "part of the table file's name [byte-order-mark]\n"
       "src.txt:1: error: Couldn't open \xef\xbb\xbfout.tbl to write: No such file or directory; "
       "the name starts with the file's byte order mark: save the source without it "
       "[table-file]\n"},
      {"out.tbl\r\n010\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n",
       "src.txt:2: warning: the count \"010\" is not plain decimal and is read as 8: a leading 0 "
       "makes it octal [count-form]\n"},
      {"out.tbl\r\n09\r\n",
       "src.txt:2: warning: the count \"09\" is not plain decimal and is read as 0: a leading 0 "
       "makes it octal; the text behind the number is ignored [count-form]\n"},
      {"out.tbl\r\n0 strings\r\n",
       "src.txt:2: warning: the count \"0 strings\" is not plain decimal and is read as 0: the "
       "text behind the number is ignored [count-form]\n"},
      {"out.tbl\r\n0x1\r\nx\r\n",
       "src.txt:2: warning: the count \"0x1\" is not plain decimal and is read as 1: 0x makes it "
       "hexadecimal [count-form]\n"},
      {"out.tbl\r\n+1 strings\r\nx\r\n",
       "src.txt:2: warning: the count \"+1 strings\" is not plain decimal and is read as 1: it has "
       "a sign; the text behind the number is ignored [count-form]\n"},
      {"out.tbl  the greetings\r\n0\r\n",
       "src.txt:1: warning: text behind the target name is ignored: \"the greetings\" "
       "[target-trailing-text]\n"},
      // Quoted as the dump lists a string: UTF-8 as it is, controls and
      // stray bytes escaped, cut short before a character, not inside it.
      {"out.tbl  Gr\xc3\xbc\xc3\x9f"
       "e\t\x1b[2J \xff \"x\"\r\n0\r\n",
       "src.txt:1: warning: text behind the target name is ignored: \"Gr\xc3\xbc\xc3\x9f"
       "e\\t\\033[2J \\377 \\\"x\\\"\" [target-trailing-text]\n"},
      {"out.tbl  " + std::string(39, 'a') + "\xc3\xbc and more\r\n0\r\n",
       "src.txt:1: warning: text behind the target name is ignored: \"" + std::string(39, 'a') +
           "\"... [target-trailing-text]\n"},
      {"out.tbl\r\n1\r\nx\r\ny\r\nz\r\n",
       "src.txt:4: warning: 2 lines after the last of the 1 counted strings are not read: is the "
       "count too small? [lines-after-count]\n"},
      {std::string("out.tbl\r\n2\r\nab\rcd\r\nx\0yz\r\n", 24),
       "src.txt:3: warning: a CR at column 3 ends the string; the 2 bytes after it are dropped "
       "[cut-string]\n"
       "src.txt:4: warning: a NUL at column 2 ends the string; the 2 bytes after it are dropped "
       "[cut-string]\n"},
  };
  for (const auto& [source, expected] : cases) {
    SCOPED_TRACE(testing::PrintToString(source));
    write("src.txt", source);
    const Result result = lint({"src.txt"});
    EXPECT_EQ(result.out, expected);
    // The status follows from the expected text: 1 if it holds an error, 0 for warnings alone.
    EXPECT_EQ(result.status, expected.find(": error: ") != std::string::npos ? 1 : 0);
  }
  // Strings that are not UTF-8, when asked.
  write("src.txt",
        "out.tbl\r\n2\r\nGr\xc3\xbc\xc3\x9f"
        "e\r\nbad \xff\r\n");
  EXPECT_EQ(lint({"src.txt"}).out, "");
  EXPECT_EQ(lint({"--utf8", "src.txt"}).out,
            "src.txt:4: warning: the string is not valid UTF-8: byte 0xff at column 5 [utf8]\n");
}

TEST_F(Lint, LooksForTheTableFileAsTextbaleDoes) {
  // The lint runs in the parent of sub, so sub.tbl is beside the source but not in the working
  // directory, where the name is looked up.
  std::filesystem::create_directory(path("sub"));
  write("sub/src.txt", "sub.tbl\r\n0\r\n");
  write("sub/sub.tbl", "");
  Result result = lint({"sub/src.txt"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(
      result.out,
      "sub/src.txt:1: error: Couldn't open sub.tbl to write: No such file or directory; "
      "textbale writes over a table file but never creates one, so make it first: " +
          std::string(test_support::windows_programs() ? "type nul > " : ": > ") +
          "sub.tbl [table-file]\n"
          "sub/src.txt:1: warning: textbale looks for sub.tbl from the working directory, where "
          "it does not exist; sub/sub.tbl beside the source does [table-location]\n");
  // A build that makes the table asks for the source's own content alone.
  result = lint({"--no-table-file", "sub/src.txt"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "");
  // The lint never creates or changes a file.
  EXPECT_FALSE(std::filesystem::exists(path("sub.tbl")));
  EXPECT_EQ(read("sub/sub.tbl"), "");

  write("sub/src.txt", "sub\r\n0\r\n");
  result = lint({"sub/src.txt"});
  EXPECT_EQ(result.out,
            "sub/src.txt:1: error: Couldn't open sub to write: Is a directory [table-file]\n"
            "sub/src.txt:1: warning: textbale takes sub from the working directory; there is no "
            "sub/sub beside the source [table-location]\n");
  // At 12 bytes the file is longer than the 8-byte table it would make, yet no length warning
  // joins the error.
  write("src.txt", "src.txt\r\n0\r\n");
  result = lint({"src.txt"});
  EXPECT_EQ(result.out, "src.txt:1: error: target is the source file itself [same-file]\n");
}

// Every source textbale refuses gives an error with textbale's own first
// line; every source it builds gives none.
TEST_F(Lint, AgreesWithTextbale) {
  const std::string longest(16383, 'L');
  const std::string sources[] = {
      "",
      "\r\n0\r\n",
      " \t \r\n0\r\n",
      std::string("\0out.tbl\r\n0\r\n", 13),
      std::string(256, 'n') + "\r\n0\r\n",
      longest + "\r\n0\r\n",
      "out.tbl",
      "out.tbl\r\n",
      "out.tbl\r\n+\r\n",
      "out.tbl\r\nmany\r\nx\r\n",
      "out.tbl\r\n16382\r\n",
      "out.tbl\r\n-1\r\n",
      "out.tbl\r\n1" + longest + "\r\n",
      "out.tbl\r\n1\r\n",
      "out.tbl\r\n3\r\none\r\ntwo\r\n",
      "out.tbl\r\n2\r\nab\r\n" + longest + "\n",
      "missing.tbl\r\n1\r\nx\r\n",
      "src.txt\r\n1\r\nx\r\n",
      "out.tbl\r\n2\r\nab\r\nc\r\n",
      "out.tbl\n08\n",
      "out.tbl\r\n2\r\n" + std::string(16382, 'p') + "\n" + std::string(16383, 'q'),
      // Sources in escapes.
      "out.tbl po-escapes\r\n2\r\na\\nb\n\\\"c\\\"\r\n",
      "out.tbl po-escapes\r\n2\r\nok\r\nbad \\q\r\n",
      "out.tbl po-escapes\r\n1\r\na\\\r\n",
      "out.tbl po-escapes\r\n1\r\na\\x00\r\n",
      "out.tbl po-escapes\r\n2\r\na\rb\r\nc\r\n",
      "out.tbl po-escapes\r\n1\r\n" + std::string(16382, 's') + "\r\n",
      "out.tbl po-escapes\r\n1\r\n" + std::string(65525, 's') + "\r\n",
      "out.tbl po-escapes\r\n1\r\n" + std::string(16381, 's') + "\\n\n",
  };
  for (const std::string& source : sources) {
    SCOPED_TRACE(testing::PrintToString(source.substr(0, 40)));
    write("src.txt", source);
    write("out.tbl", "earlier");
    const Result built =
        test_support::run_program(test_support::textbale_program(), {"src.txt"}, dir_);
    const Result linted = lint({"src.txt"});
    write("src.txt", source);
    EXPECT_EQ(linted.status, built.status);
    if (built.status == 0) {
      EXPECT_EQ(linted.out.find(": error: "), std::string::npos) << linted.out;
      continue;
    }
    // textbale's first line, as SOURCE:LINE: text, or the text alone for
    // the table file, which is line 1.
    std::string first = built.out.substr(0, built.out.find('\n'));
    std::string where = "src.txt:1";
    if (first.starts_with("src.txt:")) {
      const std::size_t colon = first.find(": ");
      where = first.substr(0, colon);
      first = first.substr(colon + 2);
    }
    const std::size_t error = linted.out.find(": error: ");
    ASSERT_NE(error, std::string::npos) << linted.out;
    const std::size_t line_start = linted.out.rfind('\n', error) + 1;
    EXPECT_EQ(linted.out.substr(line_start, error - line_start), where);
    EXPECT_EQ(linted.out.substr(error + 9, first.size()), first);
  }
}

// A source in escapes: its line ends are alike whether CR LF or LF, its
// strings are checked as the bytes they stand for, and a declaration that
// misses its word is named as such.
TEST_F(Lint, ReadsASourceInEscapes) {
  write("out.tbl", "");
  write("en.txt", "out.tbl po-escapes\r\n3\r\nOpen %s\\n\nLine\\none\r\nabc\r\n");
  const std::pair<std::string, std::string> cases[] = {
      {"out.tbl po-escapes\r\n3\r\n\\303\\266ffne %s\\n\r\nZeile\\neins\nxyz\n", ""},
      {"out.tbl po-escapes\r\n3\r\n\\377 %d\\n\r\nZeile\r\nxyz\r\n",
       "de.txt:3: error: conversions \"%d\" differ from \"%s\" in en.txt [format]\n"},
      {"out.tbl PO-Escapes\r\n3\r\na %s\\n\r\nb\r\nxyz\r\n",
       "de.txt:1: warning: text behind the target name is ignored: \"PO-Escapes\"; a source in "
       "PO's escapes says po-escapes alone behind the name, so this one is read plain "
       "[target-trailing-text]\n"
       "de.txt:3: warning: en.txt's string ends in an LF where this one does not "
       "[trailing-lf]\n"},
  };
  for (const auto& [source, expected] : cases) {
    SCOPED_TRACE(source);
    write("de.txt", source);
    const Result result = lint({"--reference", "en.txt", "de.txt"});
    EXPECT_EQ(result.out, expected);
  }
}

// FIFOs, pipes and endless input, each run by a shell script under a time
// limit, and under a file size limit (in blocks of 512 or 1024 bytes) that
// a lint copying its input on without end would meet.
TEST_F(Lint, ReadsFifosPipesAndEndlessInputOnceAndInBounds) {
  if (test_support::windows_programs()) GTEST_SKIP() << "POSIX FIFOs and devices";
  write("out.tbl", "");
  write("en.txt", "out.tbl\r\n2\r\n%d items\r\nhello\r\n");
  // One string more than en.txt and a different conversion in the first: both errors come out only
  // if the original's count and its strings were read.
  write("de.txt", "out.tbl\r\n3\r\n%s Dinge\r\nhallo\r\nx\r\n");
  const auto translation_errors = [](const std::string& reference) {
    return "de.txt:2: error: 3 strings where " + reference + " has 2 [count-drift]\n" +
           "de.txt:3: error: conversions \"%s\" differ from \"%d\" in " + reference + " [format]\n";
  };
  // exec puts the lint in the shell's place, so the status seen is the lint's own. Backslashes are
  // doubled for the shell's printf to turn into line ends. A FIFO's writer runs in the background,
  // since opening one end waits for the other. The zeros hold no line end, so they are a line too
  // long among the strings, but count as one line behind them.
  const struct {
    const char* what;
    std::string script;  // $L is the lint
    int status;
    std::string out;
  } cases[] = {
      {"a table file that is a FIFO",
       "mkfifo t.tbl; printf 't.tbl\\r\\n0\\r\\n' > s.txt; exec \"$L\" s.txt", 1,
       "s.txt:1: error: the table file t.tbl is a FIFO, where textbale cannot write a table: it "
       "stops with \"Couldn't write t.tbl\" [table-file]\n"},
      {"a table file that is the null device",
       "ln -s /dev/null t.tbl; printf 't.tbl\\r\\n0\\r\\n' > s.txt; exec \"$L\" s.txt", 0,
       "s.txt:1: warning: the table file t.tbl is a device: textbale writes the table into it, and "
       "no program can load it from there [table-device]\n"},
      {"a FIFO source whose writer is done",
       "mkfifo src; printf 'out.tbl\\r\\n1\\r\\nx' > src & exec \"$L\" src", 0, ""},
      {"a FIFO reference", "mkfifo ref; cat en.txt > ref & exec \"$L\" --reference ref de.txt", 1,
       translation_errors("ref")},
      {"a reference from a pipe", "cat en.txt | exec \"$L\" --reference /dev/stdin de.txt", 1,
       translation_errors("/dev/stdin")},
      {"endless input with no line end", "exec \"$L\" /dev/zero", 1,
       "/dev/zero:1: error: line longer than 16383 bytes [line-length]\n"},
      {"endless lines among the strings",
       "{ printf 'out.tbl\\r\\n2\\r\\nok\\r\\n'; cat /dev/zero; } 2>/dev/null | "
       "exec \"$L\" /dev/stdin",
       1, "/dev/stdin:4: error: line longer than 16383 bytes [line-length]\n"},
      {"endless input behind the strings",
       "{ printf 'out.tbl\\r\\n0\\r\\n'; cat /dev/zero; } 2>/dev/null | exec \"$L\" /dev/stdin", 0,
       "/dev/stdin:3: warning: 1 line after the last of the 0 counted strings is not read: is the "
       "count too small? [lines-after-count]\n"},
      // The copy of a pipe source, by the name of its descriptor, is the
      // source too: with 0 to 2 alone open, the copy is 4.
      {"a table that is the copy of a pipe source",
       "printf '/proc/self/fd/4\\r\\n0\\r\\n' | exec \"$L\" /dev/stdin 3<&- 4<&- 5<&- 6<&- "
       "7<&- 8<&- 9<&-",
       1, "/dev/stdin:1: error: target is the source file itself [same-file]\n"},
      // A pipe has no folder: no table is looked for beside it.
      {"a source piped through /dev/stdin",
       "printf 'out.tbl\\r\\n0\\r\\n' | exec \"$L\" /dev/stdin", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // mkfifo and ln fail on a name that is taken, and t.tbl is made by two cases. Removing a link
    // leaves the device it points to alone.
    for (const char* fifo : {"t.tbl", "src", "ref"}) std::filesystem::remove(path(fifo));
    write("case.sh", "L=$1\n" + c.script + "\n");
    // After -c the next argument becomes $0, which hands the lint's path on to case.sh. The limit
    // of 40000 blocks is at least 20,480,000 bytes, above the 16 MiB (16,777,216 bytes) that the
    // lint copies behind the strings, so a bounded copy fits and an endless one does not. timeout
    // stops a hanging lint with status 124, which no case expects.
    const Result result = test_support::run_host_program(
        "/bin/sh", {"-c", "ulimit -f 40000; exec timeout 20 sh case.sh \"$0\"", lint_program()},
        dir_);
    EXPECT_EQ(result.status, c.status) << result.err;
    EXPECT_EQ(result.out, c.out);
  }
}

TEST_F(Lint, FollowsTheUsualConventions) {
  write("out.tbl", "");
  // The y is one line more than the count, which gives a single warning, lines-after-count, for
  // the options below to act on.
  write("src.txt", "out.tbl\r\n1\r\nx\r\ny\r\n");
  Result result = lint({"src.txt"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(lint({"--strict", "src.txt"}).status, 1);
  result = lint({"--ignore", "lines-after-count", "--strict", "src.txt"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "");
  // Usage errors: no source, an unknown option, an unknown warning, a name that belongs to an
  // error and so cannot be ignored, and an option without its value.
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{},
                                             {"--bogus", "src.txt"},
                                             {"--ignore", "no-such-warning", "src.txt"},
                                             {"--ignore", "file-ends", "src.txt"},
                                             {"--reference"}}) {
    SCOPED_TRACE(testing::PrintToString(args));
    result = lint(args);
    // 2 sets a command line that cannot be used apart from 1, a source with errors.
    EXPECT_EQ(result.status, 2);
    EXPECT_TRUE(result.err.ends_with("\nTry 'textbale-lint --help'.\n")) << result.err;
  }
  result = lint({"missing.txt"});
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.err, "textbale-lint: missing.txt: No such file or directory\n");
  EXPECT_EQ(lint({"--help"}).status, 0);
  EXPECT_EQ(lint({"-h"}).out, lint({"--help"}).out);
  EXPECT_EQ(lint({"--version"}).out, "textbale-lint 1.0.0\n");
  // Values as --name=value and --name value; -- ends the options.
  write("-x.txt", "out.tbl\r\n1\r\nx\r\n");
  EXPECT_EQ(lint({"--ignore=lines-after-count", "--strict", "src.txt"}).status, 0);
  EXPECT_EQ(lint({"--strict", "--", "-x.txt"}).status, 0);
  EXPECT_EQ(lint({"--strict=yes", "src.txt"}).err,
            "textbale-lint: strict takes no value\nTry 'textbale-lint --help'.\n");
}

}  // namespace

namespace {

// A table file longer than the table its source makes keeps an older
// table's bytes behind the new one, as textbale never truncates.
TEST_F(Lint, WarnsOfATableFileLongerThanItsTable) {
  write("src.txt", "out.tbl\r\n2\r\nab\r\n\r\n");
  // 8 bytes of header, 8 of offsets, "ab" and two NULs: 20 bytes.
  write("out.tbl", std::string(20, 'x'));
  // The new table covers a file of its own size in full, so only a longer one is a finding.
  EXPECT_EQ(lint({"src.txt"}).out, "");
  write("out.tbl", std::string(21, 'x'));
  const Result result = lint({"src.txt"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out,
            std::string("src.txt:1: warning: the table file out.tbl is 21 bytes, longer than the "
                        "20 of the table this source makes: textbale writes over it and never "
                        "truncates, so the last 1 bytes of an older table stay behind the new "
                        "one; empty it first: ") +
                (test_support::windows_programs() ? "type nul > " : ": > ") +
                "out.tbl [table-tail]\n");
  EXPECT_EQ(lint({"--no-table-file", "src.txt"}).out, "");
}

// A table built with names holds the record of their layout behind the
// strings its source makes: that record, whole and counting the source's
// strings, is the table's own, and no older table's tail; anything else
// of its length is.
TEST_F(Lint, TakesTheRecordOfALayoutAsTheTablesOwn) {
  write("src.txt", "out.tbl\r\n2\r\nab\r\n\r\n");
  write("src.names", "ab\nempty\n");
  write("out.tbl", "");
  ASSERT_EQ(test_support::run_program(test_support::textbale_program(), {"src.txt"}, dir_).status,
            0);
  ASSERT_EQ(names({"--record", "out.tbl", "src.names", "src.txt"}).status, 0);
  ASSERT_EQ(read("out.tbl").size(), 20u + 69u);
  EXPECT_EQ(lint({"src.txt"}).out, "");

  const auto record_of = [](std::int32_t count) {
    const string_table::TableLayout layout{{1, 2}, count, -1};
    char record[string_table::kLayoutRecordLength + 1];
    string_table::write_layout_record(layout, record);
    return std::string(record);
  };
  std::string broken = record_of(2);
  broken[40] = 'x';  // no hexadecimal digit
  const struct {
    const char* what;
    std::string table;
  } tails[] = {
      {"a record of another count", test_support::table_of({"ab", "", record_of(1)})},
      {"a record broken inside", test_support::table_of({"ab", "", broken})},
      {"a string as long as a record", test_support::table_of({"ab", "", std::string(64, 'r')})},
      {"a record, and a byte behind the block",
       test_support::table_of({"a", "", record_of(2)}) + "x"},
      {"the strings of an older table",
       test_support::table_of({"ab", "", "", std::string(59, 'o')})},
  };
  for (const auto& tail : tails) {
    SCOPED_TRACE(tail.what);
    ASSERT_EQ(tail.table.size(), 89u);
    write("out.tbl", tail.table);
    EXPECT_NE(lint({"src.txt"}).out.find("out.tbl is 89 bytes, longer than the 20 of the table"),
              std::string::npos);
  }
}

// A translation that textbale-po import wrote is linted at its PO file's
// lines, and a string that took the fallback is no finding of its own.
TEST_F(Lint, ShowsATranslationsFindingsAtItsPoLines) {
  write("en.txt", "out.tbl\r\n4\r\n%d files\r\n%s here\r\nOK\r\nCancel\r\n");
  write("de.po",
        "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
        "msgid \"%d files\"\nmsgstr \"%s Dateien\"\n\n"
        "msgid \"%s here\"\nmsgstr \" %s hier\"\n\n"
        "#, fuzzy\nmsgid \"OK\"\nmsgstr \"Gut\"\n");
  const Result imported =
      test_support::run_program(test_support::po_program(),
                                {"import", "--reference", "en.txt", "de.po", "--target", "out.tbl",
                                 "-o", "de.txt", "--lines", "de.lines"},
                                dir_);
  ASSERT_EQ(imported.status, 0) << imported.err;
  // The PO file's name, then one line number for each string in the order of en.txt; 0 marks one
  // that took the fallback.
  EXPECT_EQ(read("de.lines"), "de.po\n4\n7\n0\n0\n");
  const Result result =
      lint({"--no-table-file", "--reference", "en.txt", "--po-lines", "de.lines", "de.txt"});
  EXPECT_EQ(result.status, 1);
  // OK and Cancel hold the original's text in de.txt, yet give no untranslated warning, as their
  // line is 0.
  EXPECT_EQ(result.out,
            "de.po:4: error: conversions \"%s\" differ from \"%d\" in en.txt [format]\n"
            "de.po:7: warning: the white space at the start differs from en.txt's (1 and 0 "
            "spaces or tabs) [surrounding-space]\n");
  EXPECT_EQ(lint({"--po-lines", "de.lines", "de.txt"}).status, 2);
  write("bad.lines", "de.po\nx\n");
  EXPECT_EQ(lint({"--reference", "en.txt", "--po-lines", "bad.lines", "de.txt"}).status, 2);
}

// What a user sees decides: a PO entry that translates OK as OK is a
// translation; a regional string left empty or untranslated is no fault
// where a table of its base language has it, and with --complete one that
// no table has is an error at the original's line.
TEST_F(Lint, JudgesRegionalTranslationsByWhatTheUserSees) {
  write("en.txt", "out.tbl\r\n4\r\n%d files\r\nOK\r\nCancel\r\nHelp\r\n");
  write("de.txt", "de.tbl\r\n4\r\n%d Dateien\r\nOK\r\nAbbrechen\r\n\r\n");
  // The last string is empty, which counts as not having it: an empty string in a base table gives
  // the user nothing to see.
  write("de.tbl", test_support::table_of({"%d Dateien", "OK", "Abbrechen", ""}));
  write("de_AT.po",
        "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
        "msgid \"OK\"\nmsgstr \"OK\"\n\n"
        "msgid \"Cancel\"\nmsgstr \"\"\n");
  const Result imported = test_support::run_program(
      test_support::po_program(),
      {"import", "--reference", "en.txt", "de_AT.po", "--target", "out.tbl", "--fallback", "empty",
       "-o", "de_AT.txt", "--lines", "de_AT.lines"},
      dir_);
  ASSERT_EQ(imported.status, 0) << imported.err;
  ASSERT_EQ(read("de_AT.lines"), "de_AT.po\n0\n4\n0\n0\n");
  // --strict is among the shared options so that a status of 0 proves there was no warning either.
  const std::vector<std::string> po_args = {"--no-table-file", "--strict",   "--reference",
                                            "en.txt",          "--po-lines", "de_AT.lines"};
  const auto with = [&](std::vector<std::string> args) {
    args.insert(args.begin(), po_args.begin(), po_args.end());
    args.push_back("de_AT.txt");
    return lint(args);
  };
  Result result = with({});
  EXPECT_EQ(result.status, 0) << result.out;
  result = with({"--complete"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out,
            "en.txt:3: error: de_AT.po leaves this string untranslated [incomplete]\n"
            "en.txt:5: error: de_AT.po leaves this string untranslated [incomplete]\n"
            "en.txt:6: error: de_AT.po leaves this string untranslated [incomplete]\n");
  result = with({"--complete", "--base-table", "de.tbl"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out,
            "en.txt:6: error: de_AT.po leaves this string untranslated, and no table of a more "
            "general language has it [incomplete]\n");

  // A plain regional source: an empty string that de.tbl has is no
  // warning, one that it lacks still is; an identical one still warns.
  write("de_CH.txt", "out.tbl\r\n4\r\n\r\nOK\r\n\r\n\r\n");
  result =
      lint({"--no-table-file", "--reference", "en.txt", "--base-table", "de.tbl", "de_CH.txt"});
  EXPECT_EQ(result.out,
            "de_CH.txt:4: warning: the string is the same as in en.txt: not translated? "
            "[untranslated]\n"
            "de_CH.txt:6: warning: the string is empty where en.txt has one "
            "[empty-translation]\n");
  // Without --po-lines nothing tells which strings took the fallback, so --complete is refused
  // here as a usage error.
  EXPECT_EQ(lint({"--reference", "en.txt", "--complete", "de_CH.txt"}).status, 2);
  write("broken.tbl", "no table");
  EXPECT_EQ(lint({"--reference", "en.txt", "--base-table", "broken.tbl", "de_CH.txt"}).status, 2);
}

// --complete takes a plural whole, as the catalog does: there when the PO
// file gives every form of its own rule, or a base table has every form of
// its; the slots past a rule's forms are empty by design. A plural that
// neither has is one error, at the original's line of its first form. A
// string empty in the original, which no entry can give, lacks nothing.
TEST_F(Lint, JudgesAPluralWholeForComplete) {
  constexpr char kFrench[] = "nplurals=2; plural=(n > 1);";
  write("en.txt", test_support::source_of("out.tbl", {"Title", "%d file", "%d files", "", "", "",
                                                      "", test_support::kGermanicRule, ""}));
  write("en.names", "title\nmsg_files[plural]\nrule[plural-rule]\nspacer\n");
  const auto po_file = [](const std::string& rule, const std::string& plural) {
    return "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
           "\"Plural-Forms: " +
           rule + "\\n\"\n\nmsgctxt \"title\"\nmsgid \"Title\"\nmsgstr \"Titre\"\n\n" + plural +
           "msgctxt \"msg_files\"\nmsgid \"%d file\"\nmsgid_plural \"%d files\"\n";
  };
  const std::string french =
      po_file(kFrench, "") + "msgstr[0] \"%d fichier\"\nmsgstr[1] \"%d fichiers\"\n";
  const std::string fuzzy =
      po_file(kFrench, "#, fuzzy\n") + "msgstr[0] \"%d fichier\"\nmsgstr[1] \"%d fichiers\"\n";
  const std::string russian = po_file(test_support::kRussianRule, "") +
                              "msgstr[0] \"%d файл\"\nmsgstr[1] \"%d файла\"\n"
                              "msgstr[2] \"%d файлов\"\n";
  const std::string whole =
      test_support::table_of({"Titre", "%d fichier", "%d fichiers", "", "", "", "", kFrench, ""});
  const std::string one_form =
      test_support::table_of({"Titre", "%d fichier", "", "", "", "", "", kFrench, ""});
  const std::string no_rule =
      test_support::table_of({"Titre", "%d fichier", "%d fichiers", "", "", "", "", "", ""});
  const std::string untranslated =
      "en.txt:4: error: fr.po leaves this plural untranslated [incomplete]\n";
  const std::string nowhere =
      "en.txt:4: error: fr.po leaves this plural untranslated, and no table of a more general "
      "language has it whole [incomplete]\n";
  struct Case {
    const char* what;
    std::string po;
    std::string base;  // the base table, if any
    std::string out;
  };
  const Case cases[] = {
      {"French, both forms", french, "", ""},
      {"Russian, all three", russian, "", ""},
      {"fuzzy", fuzzy, "", untranslated},
      {"fuzzy, the base whole", fuzzy, whole, ""},
      {"fuzzy, the base's one form", fuzzy, one_form, nowhere},
      {"fuzzy, the base with no rule", fuzzy, no_rule, nowhere},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write("fr.po", c.po);
    const Result imported = test_support::run_program(
        test_support::po_program(),
        {"import", "--reference", "en.txt", "--names", "en.names", "fr.po", "--target", "out.tbl",
         "--fallback", "empty", "-o", "fr.txt", "--lines", "fr.lines"},
        dir_);
    ASSERT_EQ(imported.status, 0) << imported.err;
    std::vector<std::string> args = {"--no-table-file", "--reference", "en.txt",   "--names",
                                     "en.names",        "--po-lines",  "fr.lines", "--complete"};
    if (!c.base.empty()) {
      write("base.tbl", c.base);
      args.insert(args.end(), {"--base-table", "base.tbl"});
    }
    args.push_back("fr.txt");
    const Result result = lint(args);
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.status, c.out.empty() ? 0 : 1) << result.err;
  }
}

// With names, a base table built for another layout of them, which the
// catalog passes by, gives no string: a warning names it, and --complete
// finds what only it had. One built for the names' own layout counts.
TEST_F(Lint, PassesByABaseTableOfAnotherLayout) {
  write("en.txt", "en.tbl\r\n3\r\nOK\r\nCancel\r\nHelp\r\n");
  write("en.names", "ok\ncancel\nhelp\n");
  write("renamed.names", "ok\nabort\nhelp\n");
  write("de.txt", "de.tbl\r\n3\r\nOK\r\nAbbrechen\r\nHilfe\r\n");
  write("de_AT.po",
        "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
        "msgctxt \"ok\"\nmsgid \"OK\"\nmsgstr \"OK\"\n\n"
        "msgctxt \"help\"\nmsgid \"Help\"\nmsgstr \"Hülfe\"\n");
  const Result imported = test_support::run_program(
      test_support::po_program(),
      {"import", "--reference", "en.txt", "--names", "en.names", "de_AT.po", "--target", "out.tbl",
       "--fallback", "empty", "-o", "de_AT.txt", "--lines", "de_AT.lines"},
      dir_);
  ASSERT_EQ(imported.status, 0) << imported.err;
  // As without a base table, which none is that counts.
  const std::string untranslated =
      "en.txt:4: error: de_AT.po leaves this string untranslated [incomplete]\n";
  const struct {
    const char* names;  // the names de.tbl's record is written for
    std::string out;
  } cases[] = {
      {"en.names", ""},
      {"renamed.names",
       "de_AT.txt:1: warning: the base table de.tbl ends in the record of another layout than "
       "en.names gives: it was built for another version of the original, which the catalog "
       "passes by, so none of its strings counts here [base-table-layout]\n" +
           untranslated},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.names);
    write("de.tbl", "");
    ASSERT_EQ(test_support::run_program(test_support::textbale_program(), {"de.txt"}, dir_).status,
              0);
    ASSERT_EQ(names({"--record", "de.tbl", c.names, "en.txt"}).status, 0);
    const Result result =
        lint({"--no-table-file", "--reference", "en.txt", "--names", "en.names", "--po-lines",
              "de_AT.lines", "--complete", "--base-table", "de.tbl", "de_AT.txt"});
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.status, c.out.empty() ? 0 : 1) << result.err;
  }
}

// A names file is checked line by line, and its count against the
// original's: the one given with --reference, or each source.
TEST_F(Lint, ChecksANamesFileAgainstItsOriginal) {
  // Open occurs twice and is translated in two ways; names go by position, so each gets its own.
  write("en.txt", "en.tbl\r\n4\r\nFile\r\nOpen\r\nDoor\r\nOpen\r\n");
  write("de.txt", "de.tbl\r\n4\r\nDatei\r\nÖffnen\r\nTür\r\nAufmachen\r\n");
  // Four names for four strings: the # line, the blank line and the text behind menu_file take no
  // part in the count.
  write("good.names",
        "# The menu\r\nmenu_file  The File menu\r\nmenu_open\r\n\r\ndoor\r\ndoor_open\r\n");
  Result result = lint({"--no-table-file", "--names", "good.names", "en.txt"});
  EXPECT_EQ(result.status, 0) << result.out << result.err;
  EXPECT_EQ(result.out, "");

  // Four lines for four strings, so no count error joins in. Of two equal names the later one gets
  // the error.
  write("bad.names", "menu_file\nint\n2nd\nmenu_file\n");
  result = lint({"--no-table-file", "--names", "bad.names", "en.txt"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out,
            "bad.names:2: error: the name int is a keyword of C or C++ [names]\n"
            "bad.names:3: error: the name \"2nd\" is no identifier: a letter or _, then letters, "
            "digits and _ [names]\n"
            "bad.names:4: error: the name menu_file is given at line 1 already [names]\n");

  write("short.names", "menu_file\nmenu_open\n# end\n");
  // With --reference the count is held against en.txt alone, so the error comes once and de.txt
  // adds none.
  result = lint({"--no-table-file", "--names", "short.names", "--reference", "en.txt", "de.txt"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out,
            "short.names:3: error: 2 names for the 4 strings of en.txt: string 2 (line 5) and the "
            "rest have no name [names]\n");
  write("long.names", "a\nb\nc\nd\ne\nf\n");
  // Without --reference each source is its own original, so the same names fail once for each.
  result = lint({"--no-table-file", "--names", "long.names", "en.txt", "de.txt"});
  EXPECT_EQ(result.out,
            "long.names:5: error: 6 names for the 4 strings of en.txt: this name and 1 more name "
            "no string [names]\n"
            "long.names:5: error: 6 names for the 4 strings of de.txt: this name and 1 more name "
            "no string [names]\n");

  result = lint({"--names", "missing.names", "en.txt"});
  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.err.find("missing.names"), std::string::npos);
}

}  // namespace
