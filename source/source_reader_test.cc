/*
 * Tests how the lines of a string source are split off and taken apart. The parsing functions run
 * over tables of lines held in memory, since they only look at bytes and need no file. The
 * ReadLine tests go through ReaderOnFile instead, which writes bytes to a temporary file and reads
 * it back line by line until a status other than kLine; the lines and that last status are then
 * compared. Inputs with a NUL inside are built with an explicit length, because a bare literal
 * would be cut at its first NUL.
 */
#include "source/source_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using source::CountStatus;
using source::kMaxLineBytes;
using source::Line;
using source::NameStatus;
using source::ReadStatus;

// The functions under test only look at a line's bytes.
Line line_of(const std::string& text) { return Line{const_cast<char*>(text.data()), text.size()}; }

// Copies by length, as a line has no NUL behind it and may hold NULs of its own.
std::string text_of(Line line) { return std::string(line.bytes, line.length); }

struct NameCase {
  std::string line;
  NameStatus status;
  // Compared only when status is kOk; the other cases leave it empty.
  std::string name;
};

TEST(TakeTargetName, TakesTheFirstWordOfTheLine) {
  // The pair of 255 and 256 characters sits on both sides of kMaxTargetNameLength. White space
  // before the name does not count towards it, and a NUL in front of the name hides it, so that
  // line is kMissing.
  const NameCase cases[] = {
      {"out.tbl\r\n", NameStatus::kOk, "out.tbl"},
      {"   out.tbl  the rest is a comment\r\n", NameStatus::kOk, "out.tbl"},
      {"\t\v\fdir/x.tbl\tmore", NameStatus::kOk, "dir/x.tbl"},
      {"out.tbl", NameStatus::kOk, "out.tbl"},
      {"a\rb\r\n", NameStatus::kOk, "a"},
      {std::string("ab\0cd", 5), NameStatus::kOk, "ab"},
      {"\x80\xff.tbl\n", NameStatus::kOk, "\x80\xff.tbl"},
      {std::string(255, 'n') + "\r\n", NameStatus::kOk, std::string(255, 'n')},
      {"\r\n", NameStatus::kMissing, ""},
      {" \t\v\f\r\n", NameStatus::kMissing, ""},
      {"", NameStatus::kMissing, ""},
      {std::string("\0out.tbl\r\n", 10), NameStatus::kMissing, ""},
      {std::string("  \0out.tbl\r\n", 12), NameStatus::kMissing, ""},
      {std::string(256, 'n') + "\r\n", NameStatus::kTooLong, ""},
      {std::string(" ").append(300, 'n'), NameStatus::kTooLong, ""},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.line));
    char name[source::kTargetNameSize];
    // ASSERT ends the whole test at a wrong status, so name is not read below unless it was
    // filled.
    ASSERT_EQ(source::take_target_name(line_of(c.line), name), c.status);
    if (c.status == NameStatus::kOk) {
      EXPECT_EQ(std::string(name), c.name);
    }
  }
}

struct CountCase {
  std::string line;
  CountStatus status;
  std::int32_t count;
};

TEST(TakeStringCount, ScansAnIntegerInAnyOfThreeBases) {
  // A leading 0 selects octal: 017 is 1 * 8 + 7 = 15, and 08 stops at the 8 with the value 0.
  // 4294967297 is 2^32 + 1, which would pass as 1 if the value wrapped in 32 bits before the range
  // check. The literal with a NUL before 12 is split, since \012 in one piece would be an LF.
  const CountCase cases[] = {
      {"12\r\n", CountStatus::kOk, 12},
      {"0x1C\r\n", CountStatus::kOk, 28},
      {"0X1c", CountStatus::kOk, 28},
      {"017\r\n", CountStatus::kOk, 15},
      {"  +3 strings follow\r\n", CountStatus::kOk, 3},
      {"\t\v\f 7", CountStatus::kOk, 7},
      {"08\r\n", CountStatus::kOk, 0},
      {"09", CountStatus::kOk, 0},
      {"0x\r\n", CountStatus::kOk, 0},
      {"0xg", CountStatus::kOk, 0},
      {"-0\r\n", CountStatus::kOk, 0},
      {"-0x0", CountStatus::kOk, 0},
      {"1e3", CountStatus::kOk, 1},
      {"00000000000000000000000012", CountStatus::kOk, 10},
      {"16381\r\n", CountStatus::kOk, 16381},
      {"0x3ffd", CountStatus::kOk, 16381},
      {"037775", CountStatus::kOk, 16381},
      {"3\n", CountStatus::kOk, 3},
      {std::string("5\0"
                   "9",
                   3),
       CountStatus::kOk, 5},
      {"16382\r\n", CountStatus::kOutOfRange, 0},
      {"70000\r\n", CountStatus::kOutOfRange, 0},
      {"65535\r\n", CountStatus::kOutOfRange, 0},
      {"-1\r\n", CountStatus::kOutOfRange, 0},
      {"4294967297\r\n", CountStatus::kOutOfRange, 0},
      {"99999999999999999999999999", CountStatus::kOutOfRange, 0},
      {"-0x10", CountStatus::kOutOfRange, 0},
      {"0xFFFFFFFFFFFFFFFF", CountStatus::kOutOfRange, 0},
      {"", CountStatus::kMissing, 0},
      {"\r\n", CountStatus::kMissing, 0},
      {"+\r\n", CountStatus::kMissing, 0},
      {"-", CountStatus::kMissing, 0},
      {"+-3", CountStatus::kMissing, 0},
      {"x12", CountStatus::kMissing, 0},
      {"twelve\r\n", CountStatus::kMissing, 0},
      {std::string("\0"
                   "12",
                   3),
       CountStatus::kMissing, 0},
  };
  for (const CountCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.line));
    // No case expects -99, so a kOk that stores no count fails the comparison.
    std::int32_t count = -99;
    ASSERT_EQ(source::take_string_count(line_of(c.line), &count), c.status);
    if (c.status == CountStatus::kOk) {
      EXPECT_EQ(count, c.count);
    }
  }
}

// Where the number lies and how it is written, for the lint's warnings;
// out of range, the digits still run to their end.
TEST(TakeStringCount, SaysHowTheCountIsWritten) {
  struct FormCase {
    std::string line;
    unsigned base;
    bool sign;
    std::size_t first, digits, end;
  };
  // In "  +0x1F rest" the sign is at offset 2, the first digit behind 0x at 5, and the digits end
  // at 7. "0x" with no hexadecimal digit behind it is the octal number 0, ending at 1.
  const FormCase cases[] = {
      {"12\r\n", 10, false, 0, 0, 2}, {"  +0x1F rest\r\n", 16, true, 2, 5, 7},
      {"010\r\n", 8, false, 0, 0, 3}, {"09\r\n", 8, false, 0, 0, 1},
      {"0\r\n", 8, false, 0, 0, 1},   {"0x\r\n", 8, false, 0, 0, 1},
      {"-7", 10, true, 0, 1, 2},      {"123456789012 strings", 10, false, 0, 0, 12},
      {"\tx12", 10, false, 1, 1, 1},
  };
  for (const FormCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.line));
    std::int32_t count = 0;
    source::CountForm form;
    // The status is left unchecked, because form is also expected to be filled where the count is
    // missing or out of range, as for "\tx12" and "-7".
    source::take_string_count(line_of(c.line), &count, &form);
    EXPECT_EQ(form.base, c.base);
    EXPECT_EQ(form.sign, c.sign);
    EXPECT_EQ(form.first, c.first);
    EXPECT_EQ(form.digits, c.digits);
    EXPECT_EQ(form.end, c.end);
  }
  // Two spaces and seven characters of name give 9. A line of white space alone gives its full
  // length, 3.
  const std::pair<std::string, std::size_t> names[] = {
      {"  out.tbl  tail\r\n", 9}, {std::string("a\0b c", 5), 1}, {" \r\n", 3}};
  for (const auto& [line, end] : names) {
    EXPECT_EQ(source::target_name_end(line_of(line)), end) << testing::PrintToString(line);
  }
}

TEST(TakeString, CutsAtTheFirstCrOrNul) {
  // Only a CR or NUL cuts, so the LF of "x\n" stays part of the string, and so do spaces at either
  // end.
  const std::pair<std::string, std::string> cases[] = {
      {"abc\r\n", "abc"},
      {"x\n", "x\n"},
      {"yz", "yz"},
      {"\r\n", ""},
      {"", ""},
      {"  both ends  \r\n", "  both ends  "},
      {std::string("a\0b\r\n", 5), "a"},
      {"a\rb\r\n", "a"},
      {"\x1a\x80\xfe\xff\t\r\n", "\x1a\x80\xfe\xff\t"},
  };
  for (const auto& [line, string] : cases) {
    SCOPED_TRACE(testing::PrintToString(line));
    EXPECT_EQ(text_of(source::take_string(line_of(line))), string);
  }
}

// A reader over a temporary file holding the given bytes.
struct ReaderOnFile {
  platform::File file;
  // On the heap, as the reader holds its buffer of more than 256 KiB within itself. The unique_ptr
  // also keeps this struct from being copied, so the file is closed once.
  std::unique_ptr<source::Reader> reader = std::make_unique<source::Reader>();

  explicit ReaderOnFile(const std::string& bytes) : file(platform::open_temporary()) {
    EXPECT_TRUE(platform::write_all(file, bytes.data(), bytes.size()));
    // The reader starts at the file's present position, which the write has left behind the last
    // byte; without the seek it would find no lines.
    EXPECT_TRUE(platform::seek_to(file, 0));
    source::start_rereading(reader.get(), file);
  }
  ~ReaderOnFile() { platform::close_file(file); }

  // Reads lines to the end, or to the first read that gives none.
  std::vector<std::string> lines(ReadStatus* last) {
    std::vector<std::string> result;
    Line line;
    while ((*last = source::read_line(reader.get(), &line)) == ReadStatus::kLine) {
      // Copied at once, because the next read_line ends the line's validity.
      result.push_back(text_of(line));
    }
    return result;
  }
};

TEST(ReadLine, SplitsBehindEachLf) {
  // The 26 bytes are 5 + 4 + 1 + 2 + 10 + 4, one term for each expected line.
  ReaderOnFile file(std::string("one\r\ntwo\n\n\r\nnul\0in\r\x1a\xff\nlast", 26));
  ReadStatus last;
  const std::vector<std::string> expected = {
      "one\r\n", "two\n", "\n", "\r\n", std::string("nul\0in\r\x1a\xff\n", 10), "last"};
  EXPECT_EQ(file.lines(&last), expected);
  EXPECT_EQ(last, ReadStatus::kEndOfFile);
  EXPECT_EQ(file.reader->consumed, 26u);
}

TEST(ReadLine, EmptyFileHasNoLine) {
  ReaderOnFile file("");
  ReadStatus last;
  EXPECT_TRUE(file.lines(&last).empty());
  EXPECT_EQ(last, ReadStatus::kEndOfFile);
}

TEST(ReadLine, RefusesALineLongerThanOneRead) {
  struct Case {
    std::string bytes;
    std::vector<std::size_t> lengths;  // of the lines read before the last status
    ReadStatus last;
  };
  const std::string longest(kMaxLineBytes, 'a');
  // The limit counts the line end: 16381 characters with CR LF make 16383 bytes and pass, while
  // 16382 with CR LF make 16384 and fail. Exactly 16383 bytes without an LF still form a line when
  // the file ends there.
  const Case cases[] = {
      {longest, {kMaxLineBytes}, ReadStatus::kEndOfFile},
      {longest.substr(1) + "\n", {kMaxLineBytes}, ReadStatus::kEndOfFile},
      {longest.substr(2) + "\r\n", {kMaxLineBytes}, ReadStatus::kEndOfFile},
      {"x\r\n" + longest + "\n", {3}, ReadStatus::kLineTooLong},
      {longest + "b", {}, ReadStatus::kLineTooLong},
      {longest.substr(1) + "\r\n", {}, ReadStatus::kLineTooLong},
      {std::string(20000, 'c') + "\r\n", {}, ReadStatus::kLineTooLong},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes.size());
    ReaderOnFile file(c.bytes);
    ReadStatus last;
    std::vector<std::size_t> lengths;
    for (const std::string& line : file.lines(&last)) lengths.push_back(line.size());
    EXPECT_EQ(lengths, c.lengths);
    EXPECT_EQ(last, c.last);
  }
}

TEST(ReadLine, LinesComeBackWholeAcrossManyRefills) {
  // The fixed seed gives the same lines on every run, so a failure can be repeated.
  std::mt19937 random(7);
  std::vector<std::string> expected;
  std::string bytes;
  while (bytes.size() < 3 * source::kReadBufferSize) {
    // Mostly short lines, now and then one of the longest.
    const std::size_t length = random() % 8 == 0 ? kMaxLineBytes : 1 + random() % 300;
    std::string line(length, 0);
    // Characters run from '!' to 'z', so no LF can fall inside a line and split it.
    for (char& c : line) c = static_cast<char>('!' + random() % 90);
    // The LF replaces the last byte instead of following it, which keeps the longest lines at
    // exactly kMaxLineBytes.
    line.back() = '\n';
    expected.push_back(line);
    bytes += line;
  }
  ReaderOnFile file(bytes);
  ReadStatus last;
  EXPECT_EQ(file.lines(&last), expected);
  EXPECT_EQ(last, ReadStatus::kEndOfFile);
  EXPECT_EQ(file.reader->consumed, bytes.size());
}

}  // namespace
