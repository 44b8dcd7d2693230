#include "text/byte_scan.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Each mask held against a byte-by-byte model, for every byte value in
// every one of the sixteen places; this build's path, SSE2 or scalar.
TEST(ByteScan, MarksTheBytesEachScanLooksFor) {
  for (int value = 0; value < 256; ++value) {
    const auto c = static_cast<unsigned char>(value);
    for (unsigned place = 0; place < text::kScanWidth; ++place) {
      unsigned char bytes[text::kScanWidth];
      for (unsigned i = 0; i < text::kScanWidth; ++i)
        bytes[i] = static_cast<unsigned char>('a' + i);
      bytes[place] = c;
      const std::uint32_t bit = 1u << place;
      SCOPED_TRACE(value);
      EXPECT_EQ(text::high_mask(bytes), c >= 0x80 ? bit : 0u);
      EXPECT_EQ(text::unprintable_mask(bytes), c < 0x20 || c >= 0x7F ? bit : 0u);
      EXPECT_EQ(text::equal_mask(bytes, '"'), c == '"' ? bit : 0u);
      EXPECT_EQ(text::escaped_mask(bytes),
                c < 0x20 || c >= 0x7F || c == '"' || c == '\\' ? bit : 0u);
    }
  }
}

// The ASCII before the first high byte, at every length and place across
// the sixteen- and sixty-four-byte steps.
TEST(ByteScan, FindsTheEndOfASCII) {
  for (std::size_t length = 0; length <= 200; ++length) {
    std::vector<unsigned char> bytes(length + 1, 'x');
    EXPECT_EQ(text::ascii_prefix_length(bytes.data(), length), length);
    EXPECT_TRUE(text::all_ascii(bytes.data(), length));
    for (std::size_t high = 0; high < length; ++high) {
      bytes[high] = 0xC3;
      EXPECT_EQ(text::ascii_prefix_length(bytes.data(), length), high) << length;
      EXPECT_FALSE(text::all_ascii(bytes.data(), length)) << length << " " << high;
      bytes[high] = 'x';
    }
  }
}

}  // namespace
