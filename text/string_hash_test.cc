/*
 * Tests the hash in two ways: the piecewise form against itself over many splits, and the one-call
 * SipHash-2-4 against known values. The two forms use different round counts, so their values are
 * not compared with each other.
 */
#include "text/string_hash.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The same hash whatever the split of its pieces, and another for other bytes.
TEST(StringHash, IsTheSameInAnySplit) {
  const text::HashKey key{0x0123456789ABCDEFull, 0xFEDCBA9876543210ull};
  const std::string bytes = "a string of some length, longer than a word or two";
  // Cuts are end positions in ascending order, since end - from is unsigned; the string's size is
  // added as the last.
  const auto hash = [&](std::vector<std::size_t> cuts) {
    text::StringHash state;
    text::start_hash(&state, key);
    std::size_t from = 0;
    cuts.push_back(bytes.size());
    for (std::size_t end : cuts) {
      text::add_to_hash(&state, reinterpret_cast<const unsigned char*>(bytes.data()) + from,
                        end - from);
      from = end;
    }
    return text::finish_hash(&state);
  };
  const std::uint64_t whole = hash({});
  for (std::size_t a = 0; a <= bytes.size(); ++a) {
    // Equal cuts give an empty middle piece. Steps of 7 over the 50 bytes take the middle piece's
    // length through each remainder modulo 8.
    for (std::size_t b = a; b <= bytes.size(); b += 7) ASSERT_EQ(hash({a, b}), whole);
  }
  EXPECT_NE(hash({}), [&] {
    text::StringHash state;
    text::start_hash(&state, key);
    text::add_to_hash(&state, reinterpret_cast<const unsigned char*>(bytes.data()),
                      bytes.size() - 1);
    return text::finish_hash(&state);
  }());
}

// SipHash-2-4 gives the reference's published values (key 00 01 ... 0F,
// messages 00 01 ... of each length), and another key gives another hash.
TEST(StringHash, GivesSipHashsPublishedValues) {
  unsigned char message[64];
  for (int i = 0; i < 64; ++i) message[i] = static_cast<unsigned char>(i);
  // The lengths lie about the word's edge: 7 fills the tail, 8 leaves it empty, 15 and 63 have a
  // full tail after whole words.
  const struct {
    std::size_t length;
    std::uint64_t value;
  } cases[] = {
      {0, 0x726FDB47DD0E0E31ull}, {1, 0x74F839C593DC67FDull},  {7, 0xAB0200F58B01D137ull},
      {8, 0x93F5F5799A932462ull}, {15, 0xA129CA6149BE45E5ull}, {63, 0x958A324CEB064572ull},
  };
  for (const auto& c : cases) {
    // Read as little-endian words, the key bytes 00 to 0F are the two halves of kPublicHashKey.
    EXPECT_EQ(text::siphash_2_4(text::kPublicHashKey, message, c.length), c.value) << c.length;
  }
  const auto keyed = [&](text::HashKey key) {
    text::StringHash state;
    text::start_hash(&state, key);
    text::add_to_hash(&state, message, 15);
    return text::finish_hash(&state);
  };
  EXPECT_NE(keyed(text::kPublicHashKey), keyed(text::HashKey{1, 0}));
  EXPECT_EQ(keyed(text::HashKey{1, 0}), keyed(text::HashKey{1, 0}));
}

}  // namespace
