#include "po/alignment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

namespace {

// The length of a longest common subsequence, by the textbook table.
std::int32_t lcs_length(const std::vector<std::int32_t>& a, const std::vector<std::int32_t>& b) {
  std::vector<std::int32_t> row(b.size() + 1, 0);
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::int32_t diagonal = 0;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::int32_t up = row[j];
      row[j] = a[i - 1] == b[j - 1] ? diagonal + 1 : std::max(row[j], row[j - 1]);
      diagonal = up;
    }
  }
  return row[b.size()];
}

// The pairs aligned: equal texts, in order on both sides, each string in
// one pair at most. Returns how many.
std::int32_t check_pairs(const po::Alignment& alignment, const std::vector<std::int32_t>& a,
                         const std::vector<std::int32_t>& b) {
  std::int32_t pairs = 0;
  std::int32_t last = -1;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const std::int32_t j = alignment.new_of_old[i];
    if (j < 0) continue;
    EXPECT_GT(j, last);
    EXPECT_EQ(a[i], b[static_cast<std::size_t>(j)]);
    EXPECT_EQ(alignment.old_of_new[j], static_cast<std::int32_t>(i));
    last = j;
    ++pairs;
  }
  for (std::size_t j = 0; j < b.size(); ++j) {
    const std::int32_t i = alignment.old_of_new[j];
    if (i >= 0) {
      EXPECT_EQ(alignment.new_of_old[i], static_cast<std::int32_t>(j));
    }
  }
  return pairs;
}

// Random edits of a sequence of few texts, many of them repeated.
std::vector<std::int32_t> edited(const std::vector<std::int32_t>& a, std::mt19937* random,
                                 int edits, std::int32_t texts) {
  std::vector<std::int32_t> b = a;
  for (int k = 0; k < edits && !b.empty(); ++k) {
    const std::size_t at = (*random)() % b.size();
    const auto where = b.begin() + static_cast<long>(at);
    switch ((*random)() % 3) {
      case 0:
        b.insert(where, static_cast<std::int32_t>((*random)() % static_cast<unsigned>(texts)));
        break;
      case 1:
        b.erase(where);
        break;
      default:
        *where = static_cast<std::int32_t>((*random)() % static_cast<unsigned>(texts));
        break;
    }
  }
  return b;
}

TEST(Alignment, FindsALongestCommonSubsequenceWithinItsBound) {
  auto alignment = std::make_unique<po::Alignment>();
  std::mt19937 random(7);
  struct Shape {
    std::size_t size;  // strings of the old original
    int edits;         // edits that make the new one
    std::int32_t texts;
  };
  // Small cases, repeated texts, a run of edits at either end, and sizes
  // past the bound's reach in one part.
  const Shape shapes[] = {{0, 0, 3},    {1, 1, 2},      {5, 3, 2},       {40, 10, 3},
                          {200, 60, 5}, {800, 300, 10}, {2000, 400, 12}, {3000, 900, 40}};
  for (const Shape& shape : shapes) {
    for (int round = 0; round < 4; ++round) {
      SCOPED_TRACE(testing::Message() << shape.size << " strings, round " << round);
      std::vector<std::int32_t> a;
      for (std::size_t i = 0; i < shape.size; ++i) {
        a.push_back(static_cast<std::int32_t>(random() % static_cast<unsigned>(shape.texts)));
      }
      const std::vector<std::int32_t> b = edited(a, &random, shape.edits, shape.texts);
      po::align(a.data(), static_cast<std::int32_t>(a.size()), b.data(),
                static_cast<std::int32_t>(b.size()), alignment.get());
      EXPECT_EQ(check_pairs(*alignment, a, b), lcs_length(a, b));
    }
  }
}

// Past the bound a part is left unaligned, never aligned wrongly, and the
// common start and end still align.
TEST(Alignment, LeavesPartsPastItsBoundUnaligned) {
  auto alignment = std::make_unique<po::Alignment>();
  std::vector<std::int32_t> a;
  std::vector<std::int32_t> b;
  for (std::int32_t i = 0; i < 100; ++i) {
    a.push_back(i);
    b.push_back(i);
  }
  // Two runs with nothing in common, longer than the bound.
  for (std::int32_t i = 0; i < string_table::kMaxStringCount - 300; ++i) {
    a.push_back(1000 + i % 7);
    b.push_back(2000 + i % 11);
  }
  for (std::int32_t i = 0; i < 100; ++i) {
    a.push_back(5000 + i);
    b.push_back(5000 + i);
  }
  po::align(a.data(), static_cast<std::int32_t>(a.size()), b.data(),
            static_cast<std::int32_t>(b.size()), alignment.get());
  EXPECT_EQ(check_pairs(*alignment, a, b), 200);
  // A table's worth of strings, the same but for a few.
  std::mt19937 random(11);
  a.clear();
  for (std::int32_t i = 0; i < string_table::kMaxStringCount; ++i) {
    a.push_back(static_cast<std::int32_t>(random() % 20));
  }
  b = edited(a, &random, 300, 20);
  b.resize(std::min<std::size_t>(b.size(), string_table::kMaxStringCount));
  po::align(a.data(), static_cast<std::int32_t>(a.size()), b.data(),
            static_cast<std::int32_t>(b.size()), alignment.get());
  EXPECT_EQ(check_pairs(*alignment, a, b), lcs_length(a, b));
}

}  // namespace
