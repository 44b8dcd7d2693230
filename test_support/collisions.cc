#include "test_support/collisions.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <random>
#include <set>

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

// The former string hash, whole: four lanes of 32-byte blocks. Its texts
// were indexed by it unkeyed, so anyone could aim texts at one value.
std::uint64_t former_hash(const std::string& text) {
  std::uint64_t lanes[4] = {kPrime1 + kPrime2, kPrime2, 0, 0 - kPrime1};
  std::size_t i = 0;
  for (; text.size() - i >= 32; i += 32) {
    for (std::size_t lane = 0; lane < 4; ++lane) {
      std::uint64_t word;
      std::memcpy(&word, text.data() + i + 8 * lane, sizeof word);
      lanes[lane] = lane_round(lanes[lane], word);
    }
  }
  std::uint64_t value = static_cast<std::uint64_t>(text.size()) * kPrime1;
  for (std::size_t lane = 0; lane < 4; ++lane) value = lane_round(value ^ lanes[lane], lane + 1);
  unsigned char tail[32] = {};
  std::memcpy(tail, text.data() + i, text.size() - i);
  for (std::size_t word = 0; word < 4; ++word) {
    std::uint64_t w;
    std::memcpy(&w, tail + 8 * word, sizeof w);
    value = lane_round(value, w);
  }
  value ^= value >> 33;
  value *= kPrime2;
  return value ^ (value >> 29);
}

bool usable(unsigned char c) { return c > ' ' && c < 0x7F && c != '"' && c != '\\' && c != '%'; }

std::uint64_t word_at(const std::string& s, std::size_t at) {
  std::uint64_t word;
  std::memcpy(&word, s.data() + at, sizeof word);
  return word;
}

}  // namespace

std::vector<std::string> colliding_strings(std::size_t count) {
  std::mt19937_64 random(7);
  std::string first(64, 'a');
  for (char& c : first) {
    do {
      c = static_cast<char>(random() % 128);
    } while (!usable(static_cast<unsigned char>(c)));
  }
  // Lane k takes bytes 8k to 8k + 7 of each 32-byte block. Another first
  // word gives another lane state; the lane's second word makes up for it.
  // The lanes are independent, so n ways for lane 0 and n for lane 1 make
  // n * n texts.
  std::size_t ways = 1;
  while (ways * ways < count) ++ways;
  const std::uint64_t starts[2] = {kPrime1 + kPrime2, kPrime2};
  std::vector<std::pair<std::uint64_t, std::uint64_t>> lanes[2];
  for (std::size_t lane = 0; lane < 2; ++lane) {
    const std::uint64_t state = lane_round(starts[lane], word_at(first, 8 * lane));
    const std::uint64_t second_word = word_at(first, 32 + 8 * lane);
    std::set<std::uint64_t> seen{word_at(first, 8 * lane)};
    lanes[lane].push_back({word_at(first, 8 * lane), second_word});
    while (lanes[lane].size() < ways) {
      std::string words(16, 'a');
      for (std::size_t i = 0; i < 8; ++i) {
        do {
          words[i] = static_cast<char>(random() % 128);
        } while (!usable(static_cast<unsigned char>(words[i])));
      }
      const std::uint64_t word0 = word_at(words, 0);
      const std::uint64_t word1 =
          second_word + (state - lane_round(starts[lane], word0)) * inverse(kPrime2);
      std::memcpy(words.data() + 8, &word1, sizeof word1);
      bool all_usable = true;
      for (char c : words) all_usable = all_usable && usable(static_cast<unsigned char>(c));
      if (all_usable && seen.insert(word0).second) lanes[lane].push_back({word0, word1});
    }
  }
  std::vector<std::string> texts;
  for (std::size_t a = 0; a < ways && texts.size() < count; ++a) {
    for (std::size_t b = 0; b < ways && texts.size() < count; ++b) {
      std::string text = first;
      std::memcpy(text.data(), &lanes[0][a].first, 8);
      std::memcpy(text.data() + 32, &lanes[0][a].second, 8);
      std::memcpy(text.data() + 8, &lanes[1][b].first, 8);
      std::memcpy(text.data() + 40, &lanes[1][b].second, 8);
      EXPECT_EQ(former_hash(text), former_hash(first));
      texts.push_back(text);
    }
  }
  return texts;
}

std::pair<std::string, std::string> colliding_strings() {
  const std::vector<std::string> texts = colliding_strings(2);
  return {texts[0], texts[1]};
}

}  // namespace test_support
