#include "source/source_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "source/source_reader.h"

namespace {

using source::LineFault;

const unsigned char* bytes_of(const std::string& text) {
  return reinterpret_cast<const unsigned char*>(text.data());
}

// Each fault, at the edge of a line's length with and without the LF that
// ends it, seen whole and in pieces of every size.
TEST(SourceWriter, SaysWhichStringsCanStandOnALine) {
  const std::size_t most = source::kMaxLineBytes;
  struct Case {
    std::string string;
    LineFault fault;
  };
  const Case cases[] = {
      {"", LineFault::kNone},
      {"plain", LineFault::kNone},
      {"ends in LF\n", LineFault::kNone},
      {"\n", LineFault::kNone},
      {"a\rb", LineFault::kCarriageReturn},
      {"ends in CR LF\r\n", LineFault::kCarriageReturn},
      {std::string("a\0b", 3), LineFault::kNul},
      {"two\nlines", LineFault::kEarlyLineFeed},
      {"\n\n", LineFault::kEarlyLineFeed},
      {std::string(most - 2, 'x'), LineFault::kNone},
      {std::string(most - 1, 'x'), LineFault::kTooLong},
      {std::string(most - 1, 'x') + "\n", LineFault::kNone},
      {std::string(most, 'x') + "\n", LineFault::kTooLong},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.string.substr(0, 20));
    EXPECT_EQ(source::string_line_fault(bytes_of(c.string), c.string.size()), c.fault);
    for (const std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{7}}) {
      source::StringLineCheck check{};
      for (std::size_t at = 0; at < c.string.size(); at += piece) {
        const std::size_t n = std::min(piece, c.string.size() - at);
        source::add_to_string_line_check(&check, bytes_of(c.string) + at, n);
      }
      EXPECT_EQ(source::string_line_fault(check), c.fault) << piece;
    }
  }
}

// The head with its line ends, and each string with CR LF but where it
// ends in the LF that ends its line.
TEST(SourceWriter, WritesTheHeadAndEachStringsLine) {
  char buffer[256];
  text::Output out;
  text::start_output(&out, nullptr, buffer, sizeof buffer);
  source::put_source_head(&out, "de.tbl", 6, false, 3);
  source::put_string_line(&out, bytes_of("Hallo"), 5);
  source::put_string_line(&out, bytes_of(""), 0);
  source::put_string_line(&out, bytes_of("Zeile\n"), 6);
  EXPECT_EQ(std::string(buffer, out.used), "de.tbl\r\n3\r\nHallo\r\n\r\nZeile\n");
  text::start_output(&out, nullptr, buffer, sizeof buffer);
  source::put_source_head(&out, "kept.tbl\n", 9, true, 0);
  EXPECT_EQ(std::string(buffer, out.used), "kept.tbl\n0\r\n");
}

}  // namespace
