/*
 * Checks that the pieces a text comes in do not change its hash, and that dropping its last byte
 * does.
 */
#include "format/string_hash.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The same hash whatever the split of its pieces, and another for other bytes.
TEST(StringHash, IsTheSameInAnySplit) {
  const std::string bytes = "a string of some length, longer than a word or two";
  const auto hash = [&](std::vector<std::size_t> cuts) {
    format::StringHash state;
    format::start_hash(&state);
    std::size_t from = 0;
    // The text's end closes the list so that the last piece reaches it. Cuts must ascend, or end -
    // from would wrap.
    cuts.push_back(bytes.size());
    for (std::size_t end : cuts) {
      format::add_to_hash(&state, reinterpret_cast<const unsigned char*>(bytes.data()) + from,
                          end - from);
      from = end;
    }
    return format::finish_hash(&state);
  };
  const std::uint64_t whole = hash({});
  for (std::size_t a = 0; a <= bytes.size(); ++a) {
    // The 50 bytes are one block and 18 more; b equal to a adds an empty piece.
    for (std::size_t b = a; b <= bytes.size(); b += 7) ASSERT_EQ(hash({a, b}), whole);
  }
  EXPECT_NE(hash({}), [&] {
    format::StringHash state;
    format::start_hash(&state);
    format::add_to_hash(&state, reinterpret_cast<const unsigned char*>(bytes.data()),
                        bytes.size() - 1);
    return format::finish_hash(&state);
  }());
}

}  // namespace
