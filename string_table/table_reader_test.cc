#include "string_table/table_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support/tables.h"

namespace {

using test_support::strings_of;
using test_support::table_of;

bool open(const std::string& bytes, string_table::Table* table, string_table::TableError* error) {
  return string_table::open_table(reinterpret_cast<const unsigned char*>(bytes.data()),
                                  bytes.size(), table, error);
}

std::string u32(std::uint32_t value) {
  std::string bytes(4, '\0');
  string_table::store_u32(reinterpret_cast<unsigned char*>(bytes.data()), value);
  return bytes;
}

TEST(TableReader, GivesEveryStringOfAValidTable) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {""},
      {"ab", "c"},
      {"", "x\n", "yz", "", "\x1a\x80\xff spaces "},
  };
  for (const std::vector<std::string>& strings : cases) {
    SCOPED_TRACE(strings.size());
    EXPECT_EQ(strings_of(table_of(strings)), strings);
    // Bytes behind the block are no part of the table.
    EXPECT_EQ(strings_of(table_of(strings) + std::string("\0rest\xff", 6)), strings);
  }
  string_table::Table table;
  string_table::TableError error;
  const std::string bytes = table_of({"ab", "c"});
  ASSERT_TRUE(open(bytes, &table, &error));
  EXPECT_EQ(table.string_count, 2);
  EXPECT_EQ(table.block_size, 13u);
  EXPECT_EQ(string_table::table_offset(table, 1), 11u);
}

TEST(TableReader, NamesWhatIsWrongAndWhere) {
  // ab and c: block_size 13, string_count 2, entries 8 and 11.
  const std::string good = table_of({"ab", "c"});
  const std::string tail = good.substr(8);
  struct Case {
    std::string bytes;
    unsigned long long offset;
    std::string what;
  };
  const Case cases[] = {
      {"", 0, "file ends inside the 8-byte header"},
      {good.substr(0, 7), 7, "file ends inside the 8-byte header"},
      {u32(0) + u32(0xFFFFFFFF), 4, "string_count is negative (-1)"},
      {good.substr(0, 20), 0, "block_size 13 runs past the end of the file at 20"},
      {u32(0xFFFFFFFF) + u32(1) + tail, 0,
       "block_size 4294967295 runs past the end of the file at 21"},
      {u32(4) + u32(2) + tail, 0, "block_size 4 leaves no room for the offset table of 2 entries"},
      {u32(13) + u32(0x40000000) + tail, 0,
       "block_size 13 leaves no room for the offset table of 1073741824 entries"},
      {u32(1) + u32(0) + std::string(1, '\0'), 0, "block_size is 1 for a table with no strings"},
      {good.substr(0, 8) + u32(9) + good.substr(12), 8, "entry 0 is 9, not 4 * string_count = 8"},
      {good.substr(0, 12) + u32(12) + good.substr(16), 12,
       "entry 1 is 12, but string 0 ends at 11"},
      {good.substr(0, 20) + "x", 19, "string 1 has no NUL inside the block"},
      {u32(14) + good.substr(4) + std::string(1, '\0'), 21,
       "the last string ends at 13, before the end of the block at 14"},
      // Strings end before the offset table says there are more.
      {u32(11) + u32(2) + u32(8) + u32(10) + std::string("a\0", 2) + "x", 18,
       "string 1 has no NUL inside the block"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    string_table::Table table;
    string_table::TableError error;
    ASSERT_FALSE(open(c.bytes, &table, &error));
    EXPECT_EQ(error.offset, c.offset);
    EXPECT_EQ(std::string(error.what), c.what);
  }
}

}  // namespace
