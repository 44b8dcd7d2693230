#include "text/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const unsigned char* bytes_of(const std::string& text) {
  return reinterpret_cast<const unsigned char*>(text.data());
}

struct Case {
  std::string bytes;        // what a stretch starts with
  std::size_t length;       // the sequence's length, 0 for cut off
  std::int32_t code_point;  // -1 for no part of valid UTF-8
};

// Every boundary of the valid forms, and each way a sequence is invalid.
TEST(Utf8, DecodesTheValidFormsAndNothingElse) {
  const Case cases[] = {
      {"A", 1, 'A'},
      {std::string(1, '\0'), 1, 0},
      {"\x7f", 1, 0x7F},
      {"\xc2\x80", 2, 0x80},
      {"\xdf\xbf", 2, 0x7FF},
      {"\xe0\xa0\x80", 3, 0x800},
      {"\xed\x9f\xbf", 3, 0xD7FF},
      {"\xee\x80\x80", 3, 0xE000},
      {"\xef\xbf\xbf", 3, 0xFFFF},
      {"\xf0\x90\x80\x80", 4, 0x10000},
      {"\xf4\x8f\xbf\xbf", 4, 0x10FFFF},
      {"\x80", 1, -1},              // a continuation byte alone
      {"\xc0\x80", 1, -1},          // overlong
      {"\xc1\xbf", 1, -1},          // overlong
      {"\xe0\x9f\xbf", 1, -1},      // overlong
      {"\xf0\x8f\xbf\xbf", 1, -1},  // overlong
      {"\xed\xa0\x80", 1, -1},      // a surrogate
      {"\xf4\x90\x80\x80", 1, -1},  // past U+10FFFF
      {"\xf5\x80\x80\x80", 1, -1},
      {"\xff", 1, -1},
      {"\xc3x", 1, -1},  // a lead byte before ASCII
      {"\xc3", 0, 0},    // cut off: may yet be valid
      {"\xe2\x82", 0, 0},
      {"\xf0\x9f\x98", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    const text::Utf8Sequence sequence = text::decode_utf8(bytes_of(c.bytes), c.bytes.size());
    EXPECT_EQ(sequence.length, c.length);
    if (c.length > 0) {
      EXPECT_EQ(sequence.code_point, c.code_point);
    }
    const std::size_t valid = c.code_point >= 0 ? c.length : 0;
    EXPECT_EQ(text::utf8_sequence_length(bytes_of(c.bytes), c.bytes.size()), valid);
  }
}

// The first invalid byte, found behind runs long enough for the
// word-at-a-time paths.
TEST(Utf8, FindsTheFirstInvalidByteBehindLongRuns) {
  const std::string valid =
      "Gr\xc3\xbc\xc3\x9f"
      "e \xe2\x82\xac \xf0\x9f\x98\x80";
  for (std::size_t run : {0u, 7u, 8u, 15u, 16u, 17u, 100u}) {
    SCOPED_TRACE(run);
    const std::string ascii(run, 'a');
    const std::string good = ascii + valid + ascii;
    EXPECT_EQ(text::first_invalid_utf8(bytes_of(good), good.size()), good.size());
    const std::string bad = ascii + valid + "\xc3" + ascii;
    EXPECT_EQ(text::first_invalid_utf8(bytes_of(bad), bad.size()), run + valid.size());
    const std::string cut = ascii + "\xe2\x82";
    EXPECT_EQ(text::first_invalid_utf8(bytes_of(cut), cut.size()), run);
  }
}

}  // namespace
