#include "string_table/table_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "test_support/tables.h"

namespace {

using Bytes = std::vector<unsigned char>;

Bytes bytes_of(std::initializer_list<int> values) {
  Bytes bytes;
  for (int value : values) bytes.push_back(static_cast<unsigned char>(value));
  return bytes;
}

Bytes contents(std::FILE* file) {
  std::fflush(file);
  std::rewind(file);
  Bytes bytes;
  for (int c; (c = std::fgetc(file)) != EOF;) bytes.push_back(static_cast<unsigned char>(c));
  return bytes;
}

// Writes a table of the given strings into file, which may hold bytes already.
void write_table(std::FILE* file, const std::vector<std::string>& strings) {
  auto writer = std::make_unique<string_table::Writer>();
  ASSERT_TRUE(
      string_table::begin_table(writer.get(), file, static_cast<std::int32_t>(strings.size())));
  for (const std::string& string : strings) {
    ASSERT_TRUE(string_table::add_string(writer.get(), string.data(), string.size()));
  }
  ASSERT_TRUE(string_table::finish_table(writer.get()));
}

// The table for strings, laid out field by field.
Bytes expected_table(const std::vector<std::string>& strings) {
  const std::string table = test_support::table_of(strings);
  return Bytes(table.begin(), table.end());
}

TEST(TableWriter, LaysOutTheKnownTables) {
  const std::pair<std::vector<std::string>, Bytes> cases[] = {
      {{}, bytes_of({0, 0, 0, 0, 0, 0, 0, 0})},
      {{""}, bytes_of({5, 0, 0, 0, 1, 0, 0, 0, 4, 0, 0, 0, 0})},
      {{"ab", "c"},
       bytes_of({0x0D, 0, 0, 0, 2, 0, 0, 0, 8, 0, 0, 0, 0x0B, 0, 0, 0, 0x61, 0x62, 0, 0x63, 0})},
      {{"", "x\n", "yz"}, bytes_of({0x13, 0, 0,    0, 3, 0, 0, 0,    0x0C, 0, 0,    0,    0x0D, 0,
                                    0,    0, 0x10, 0, 0, 0, 0, 0x78, 0x0A, 0, 0x79, 0x7A, 0})},
  };
  for (const auto& [strings, table] : cases) {
    SCOPED_TRACE(strings.size());
    std::FILE* file = std::tmpfile();
    write_table(file, strings);
    EXPECT_EQ(contents(file), table);
    std::fclose(file);
  }
}

TEST(TableWriter, LeavesTheRestOfALongerFileInPlace) {
  std::FILE* file = std::tmpfile();
  const Bytes earlier(64, 0xEE);
  std::fwrite(earlier.data(), 1, earlier.size(), file);
  write_table(file, {"ab", "c"});
  Bytes expected = expected_table({"ab", "c"});
  expected.insert(expected.end(), earlier.begin() + 21, earlier.end());
  EXPECT_EQ(contents(file), expected);
  std::fclose(file);
}

TEST(TableWriter, FullTableOfManyStringsMatchesItsLayout) {
  std::mt19937 random(11);
  std::vector<std::string> strings;
  for (int i = 0; i < string_table::kMaxStringCount; ++i) {
    std::string string(i % 1000 == 0 ? 16383 : random() % 40, 0);
    for (char& c : string) c = static_cast<char>(1 + random() % 255);
    strings.push_back(string);
  }
  std::FILE* file = std::tmpfile();
  write_table(file, strings);
  EXPECT_EQ(contents(file), expected_table(strings));
  std::fclose(file);
}

TEST(TableWriter, RefusesCountsItCannotLayOutAndStringsBeyondThem) {
  auto writer = std::make_unique<string_table::Writer>();
  std::FILE* file = std::tmpfile();
  EXPECT_FALSE(string_table::begin_table(writer.get(), file, -1));
  EXPECT_FALSE(string_table::begin_table(writer.get(), file, string_table::kMaxStringCount + 1));

  ASSERT_TRUE(string_table::begin_table(writer.get(), file, 1));
  EXPECT_FALSE(string_table::finish_table(writer.get()));  // one string short
  ASSERT_TRUE(string_table::add_string(writer.get(), "a", 1));
  EXPECT_FALSE(string_table::add_string(writer.get(), "b", 1));
  std::fclose(file);
}

}  // namespace
