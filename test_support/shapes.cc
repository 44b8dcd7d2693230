#include "test_support/shapes.h"

#include <algorithm>
#include <random>

namespace test_support {

namespace {

// Lengths where the build path changes what it does: strings shorter than
// 256 bytes are staged, a stage holds 64 KiB, the longest line holds 16,383
// bytes with its line end.
const std::size_t kLimitLengths[] = {0,    1,    2,    126,  127,   128,   254,
                                     255,  256,  257,  511,  512,   1023,  1024,
                                     4095, 4096, 8191, 8192, 16380, 16381, 16382};

std::string string_of(std::mt19937* random, std::size_t length) {
  std::string string(length, 'a');
  for (char& c : string) {
    do {
      c = static_cast<char>(1 + (*random)() % 255);
    } while (c == '\r' || c == '\n');
  }
  return string;
}

std::size_t between(std::mt19937* random, std::size_t low, std::size_t high) {
  return low + (*random)() % (high - low + 1);
}

}  // namespace

std::vector<std::string> pieces_fill_while_staging() {
  std::vector<std::string> strings;
  for (int i = 0; i < 512; ++i) {
    strings.push_back("a");
    strings.push_back(std::string(256, 'b'));
  }
  strings.push_back("z");
  for (int i = 0; i < 8; ++i) strings.push_back(std::string(127, 'c'));
  strings.push_back("q");
  return strings;
}

std::vector<std::string> shaped_strings(unsigned seed, std::size_t count, std::size_t longest) {
  std::mt19937 random(seed);
  std::vector<std::size_t> lengths;
  while (lengths.size() < count) {
    const std::size_t run = between(&random, 20, 1500);
    switch (random() % 5) {
      case 0:  // short and long alternating
        for (std::size_t i = 0; i < run; ++i) {
          lengths.push_back(i % 2 == 0 ? between(&random, 0, 40) : between(&random, 256, 3000));
        }
        break;
      case 1:  // tiny and long pairs
        for (std::size_t i = 0; i < run; ++i) lengths.push_back(i % 2 == 0 ? 1 : 256);
        break;
      case 2:  // runs of short strings between long ones
        for (std::size_t i = 0; i < run; ++i) {
          lengths.push_back(random() % 8 == 0 ? between(&random, 256, longest)
                                              : between(&random, 0, 255));
        }
        break;
      case 3:  // the longer short strings
        for (std::size_t i = 0; i < run; ++i) lengths.push_back(between(&random, 100, 255));
        break;
      default:  // at and around each limit
        for (std::size_t i = 0; i < run; ++i) {
          lengths.push_back(kLimitLengths[random() % std::size(kLimitLengths)]);
        }
        break;
    }
  }
  lengths.resize(count);
  std::vector<std::string> strings;
  for (std::size_t length : lengths)
    strings.push_back(string_of(&random, std::min(length, longest)));
  return strings;
}

}  // namespace test_support
