/*
 * Tests lookups in tables that open, and the exact message and file offset reported for tables
 * that do not. Byte strings from table_of, or spliced by hand, go through open, which checks them
 * in memory, and through check_file, which writes them to a temporary file and checks that.
 * expect_same_verdict joins the two paths, so a rule changed on one path alone shows up as a
 * difference.
 */
#include "textbale/table_reader.h"
#include "string_table/table_scan.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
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

// The same bytes checked as a file, read through the check's windows.
bool check_file(const std::string& bytes, string_table::TableError* error) {
  // One object serves every call, so a check must start afresh whatever the previous one left in
  // it.
  static string_table::TableCheck check;
  std::FILE* file = std::tmpfile();
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  // C allows no read straight after a write on the same stream without a flush or a reposition
  // between them.
  std::fflush(file);
  const bool valid = string_table::check_table_file(file, bytes.size(), &check, error);
  std::fclose(file);
  return valid;
}

// Both ways of checking come to the same verdict, with the same error.
void expect_same_verdict(const std::string& bytes) {
  string_table::Table table;
  string_table::TableError in_memory{};
  string_table::TableError from_file{};
  const bool valid = open(bytes, &table, &in_memory);
  ASSERT_EQ(check_file(bytes, &from_file), valid);
  if (!valid) {
    EXPECT_EQ(from_file.offset, in_memory.offset);
    EXPECT_EQ(std::string(from_file.what), std::string(in_memory.what));
  }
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
  // The block counts from behind the 8-byte header: two 4-byte entries, then ab and c with a NUL
  // each, 8 + 3 + 2 = 13. String 1 begins at 8 + 3 = 11.
  EXPECT_EQ(table.block_size, 13u);
  EXPECT_EQ(string_table::table_offset(table, 1), 11u);
}

// Lookups that a program's index cannot take outside the table.
TEST(TableReader, ChecksAnIndexAndFallsBackToTheOriginal) {
  const std::string original_bytes = table_of({"Hello", "Goodbye", "Have a nice day"});
  const std::string translation_bytes = table_of({"Hallo", ""});
  string_table::Table original;
  string_table::Table translation;
  string_table::TableError error;
  ASSERT_TRUE(open(original_bytes, &original, &error));
  ASSERT_TRUE(open(translation_bytes, &translation, &error));
  std::string_view string = "untouched";
  // 2 is the first index past the translation's two strings. 1 << 30 times the entry size of 4 is
  // 2^32, which wraps to 0 in 32 bits, so the index has to be checked before it is scaled.
  for (std::int32_t index : {-1, 2, 3, 1 << 30}) {
    EXPECT_FALSE(string_table::find_table_string(translation, index, &string)) << index;
    EXPECT_EQ(string, "untouched");
  }
  ASSERT_TRUE(string_table::find_table_string(translation, 0, &string));
  EXPECT_EQ(string, "Hallo");
  const std::pair<std::int32_t, std::string_view> lookups[] = {
      {0, "Hallo"},            // translated
      {1, "Goodbye"},          // left empty
      {2, "Have a nice day"},  // past the translation's end
      {3, ""},                 // past both
      {-1, ""},
  };
  for (const auto& [index, expected] : lookups) {
    EXPECT_EQ(string_table::translated_string(translation, original, index), expected) << index;
  }
}

TEST(TableReader, NamesWhatIsWrongAndWhere) {
  // ab and c: block_size 13, string_count 2, entries 8 and 11.
  const std::string good = table_of({"ab", "c"});
  const std::string tail = good.substr(8);
  struct Case {
    std::string bytes;
    // A file offset, 8 more than the block offsets the messages quote: string 1 begins at block
    // offset 11, so its missing NUL is reported at 19.
    unsigned long long offset;
    std::string what;
  };
  // Two cases need sums wider than 32 bits: 8 + 4294967295 would wrap to 7 and seem to fit the
  // file, and 4 * 1073741824 would wrap to 0 and seem to leave room for the offset table.
  const Case cases[] = {
      {"", 0, "file ends inside the 8-byte header"},
      {good.substr(0, 7), 7, "file ends inside the 8-byte header"},
      {u32(0) + u32(0xFFFFFFFF), 4, "string_count is negative (-1)"},
      {good.substr(0, 20), 0,
       "block_size 13 runs past the end of the file: the block would end at file offset 21, the "
       "file ends at 20"},
      {u32(0xFFFFFFFF) + u32(1) + tail, 0,
       "block_size 4294967295 runs past the end of the file: the block would end at file offset "
       "4294967303, the file ends at 21"},
      {u32(4) + u32(2) + tail, 0, "block_size 4 leaves no room for the offset table of 2 entries"},
      {u32(13) + u32(0x40000000) + tail, 0,
       "block_size 13 leaves no room for the offset table of 1073741824 entries"},
      {u32(1) + u32(0) + std::string(1, '\0'), 0, "block_size is 1 for a table with no strings"},
      {good.substr(0, 8) + u32(9) + good.substr(12), 8,
       "entry 0 is block offset 9, not 4 * string_count = 8"},
      {good.substr(0, 12) + u32(12) + good.substr(16), 12,
       "entry 1 is block offset 12, but string 0 ends at 11"},
      {good.substr(0, 20) + "x", 19, "string 1 has no NUL inside the block"},
      {u32(14) + good.substr(4) + std::string(1, '\0'), 21,
       "the last string ends at block offset 13, before the end of the block at 14"},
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
    expect_same_verdict(c.bytes);
  }
}

TEST(TableReader, ChecksAFileAsItReadsItWithTheSameVerdict) {
  // Large enough that both windows move many times.
  std::mt19937 random(5);
  std::vector<std::string> strings;
  // Lengths run from 0 to 39. The offset table alone takes 4 * 120000 = 480000 bytes, over seven
  // times the 64 KiB entry window.
  for (int i = 0; i < 120000; ++i) strings.emplace_back(random() % 40, 's');
  const std::string good = table_of(strings);
  ASSERT_GT(good.size(), 4 * string_table::kAreaWindowSize);
  expect_same_verdict(good);
  for (int round = 0; round < 200; ++round) {
    std::string bad = good;
    const std::size_t at = random() % bad.size();
    // The byte always changes: a NUL becomes s, and another byte becomes NUL or goes up by one.
    // Some changes leave the table valid, such as s to t inside a string, so a round compares the
    // two verdicts instead of expecting a refusal.
    bad[at] = static_cast<char>(bad[at] == 0 ? 's' : random() % 3 == 0 ? 0 : bad[at] + 1);
    SCOPED_TRACE(at);
    expect_same_verdict(bad);
  }
  // A file shorter than the size it was said to have.
  string_table::TableError error;
  std::FILE* file = std::tmpfile();
  std::fwrite(good.data(), 1, 100, file);
  static string_table::TableCheck check;
  // The header agrees with the stated size, so the check gets past it and fails only where the
  // real bytes run out. The offset names that point, 100, not the start of the read that ran into
  // it.
  EXPECT_FALSE(string_table::check_table_file(file, good.size(), &check, &error));
  EXPECT_EQ(std::string(error.what), "the file cannot be read here");
  EXPECT_EQ(error.offset, 100u);
  std::fclose(file);
}

}  // namespace
