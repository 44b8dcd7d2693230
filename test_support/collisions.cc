#include "test_support/collisions.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <random>

#include "format/text_index.h"

namespace test_support {

namespace {

// The hash's constants and its lane round, as it is published.
constexpr std::uint64_t kPrime1 = 0x9E3779B185EBCA87ull;
constexpr std::uint64_t kPrime2 = 0xC2B2AE3D27D4EB4Full;

std::uint64_t lane_round(std::uint64_t lane, std::uint64_t word) {
  return std::rotl(lane + word * kPrime2, 31) * kPrime1;
}

// The inverse of an odd number modulo 2^64, by Newton's steps.
std::uint64_t inverse(std::uint64_t odd) {
  std::uint64_t x = odd;
  for (int i = 0; i < 6; ++i) x *= 2 - odd * x;
  return x;
}

bool usable(unsigned char c) { return c > ' ' && c < 0x7F && c != '"' && c != '\\' && c != '%'; }

std::uint64_t word_at(const std::string& s, std::size_t at) {
  std::uint64_t word;
  std::memcpy(&word, s.data() + at, sizeof word);
  return word;
}

}  // namespace

std::pair<std::string, std::string> colliding_strings() {
  std::mt19937_64 random(7);
  std::string first(64, 'a');
  for (char& c : first) {
    do {
      c = static_cast<char>(random() % 128);
    } while (!usable(static_cast<unsigned char>(c)));
  }
  // The first lane takes bytes 0 to 7 of each 32-byte block. Another first
  // word gives another lane state; the lane's second word makes up for it.
  const std::uint64_t start = kPrime1 + kPrime2;
  const std::uint64_t state = lane_round(start, word_at(first, 0));
  const std::uint64_t second_word = word_at(first, 32);
  for (;;) {
    std::string second = first;
    for (std::size_t i = 0; i < 8; ++i) {
      do {
        second[i] = static_cast<char>(random() % 128);
      } while (!usable(static_cast<unsigned char>(second[i])));
    }
    const std::uint64_t other = lane_round(start, word_at(second, 0));
    const std::uint64_t word = second_word + (state - other) * inverse(kPrime2);
    std::memcpy(second.data() + 32, &word, sizeof word);
    bool all_usable = true;
    for (char c : second) all_usable = all_usable && usable(static_cast<unsigned char>(c));
    if (!all_usable || second == first) continue;
    const auto* a = reinterpret_cast<const unsigned char*>(first.data());
    const auto* b = reinterpret_cast<const unsigned char*>(second.data());
    EXPECT_EQ(format::text_hash(a, first.size()), format::text_hash(b, second.size()));
    return {first, second};
  }
}

}  // namespace test_support
