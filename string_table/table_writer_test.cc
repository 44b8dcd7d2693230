/*
 * Tests the table writer by comparing files byte for byte with tables written out by hand or built
 * by table_of. write_table feeds it strings that each own their storage, while write_from_buffer
 * reuses one buffer and so depends on flush_strings. Both run begin_table, one add_string per
 * string, then finish_table, the order the writer needs. The last two tests call these steps
 * themselves, to see the file half-written and to have wrong counts and lengths refused.
 */
#include "string_table/table_writer.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "test_support/shapes.h"
#include "test_support/tables.h"

namespace {

using Bytes = std::vector<unsigned char>;

Bytes bytes_of(std::initializer_list<int> values) {
  Bytes bytes;
  for (int value : values) bytes.push_back(static_cast<unsigned char>(value));
  return bytes;
}

// A temporary file, closed at the end of the test.
struct TemporaryFile {
  platform::File file = platform::open_temporary();
  ~TemporaryFile() { platform::close_file(file); }

  // Leaves the file position behind what it read, so a test that goes on writing must seek first.
  // A failed read ends the loop too and shows as missing bytes.
  Bytes contents() const {
    Bytes bytes;
    unsigned char chunk[4096];
    EXPECT_TRUE(platform::seek_to(file, 0));
    for (std::int64_t got; (got = platform::read_some(file, chunk, sizeof chunk)) > 0;) {
      bytes.insert(bytes.end(), chunk, chunk + got);
    }
    return bytes;
  }
};

std::vector<std::uint16_t> lengths_of(const std::vector<std::string>& strings) {
  std::vector<std::uint16_t> lengths;
  for (const std::string& string : strings)
    lengths.push_back(static_cast<std::uint16_t>(string.size()));
  return lengths;
}

// Writes a table of the given strings into file, which may hold bytes
// already. Every other string is given a spare byte behind it.
void write_table(platform::File file, std::vector<std::string> strings) {
  // A Writer holds its 64 KiB stage and the largest offset table within itself, so it is kept off
  // the stack.
  auto writer = std::make_unique<string_table::Writer>();
  const std::vector<std::uint16_t> lengths = lengths_of(strings);
  ASSERT_TRUE(string_table::begin_table(writer.get(), file,
                                        static_cast<std::int32_t>(strings.size()), lengths.data()));
  for (std::size_t i = 0; i < strings.size(); ++i) {
    std::string& string = strings[i];
    const std::size_t length = string.size();
    const bool spare = i % 2 == 0;
    // The length is taken before this byte is added and data() after it, since push_back may move
    // the string. The writer queues a long string by address, so it has to stay in place until
    // finish_table has written it.
    if (spare) string.push_back('\r');
    ASSERT_TRUE(string_table::add_string(writer.get(), string.data(), length, spare));
  }
  ASSERT_TRUE(string_table::finish_table(writer.get()));
}

// The table for strings, laid out field by field.
Bytes expected_table(const std::vector<std::string>& strings) {
  const std::string table = test_support::table_of(strings);
  return Bytes(table.begin(), table.end());
}

TEST(TableWriter, LaysOutTheKnownTables) {
  // In the last case the offset table takes 12 bytes, so the strings begin at 12, 12 + 1 = 13 and
  // 13 + 3 = 16, and the block ends at 16 + 3 = 19, or 0x13.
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
    TemporaryFile file;
    write_table(file.file, strings);
    EXPECT_EQ(file.contents(), table);
  }
}

TEST(TableWriter, LeavesTheRestOfALongerFileInPlace) {
  TemporaryFile file;
  const Bytes earlier(64, 0xEE);
  ASSERT_TRUE(platform::write_all(file.file, earlier.data(), earlier.size()));
  // The position is at 64 here, and begin_table seeks to 0 itself. The table takes 8 + 8 + 5 = 21
  // bytes, so the last 43 of the earlier ones must survive.
  write_table(file.file, {"ab", "c"});
  Bytes expected = expected_table({"ab", "c"});
  expected.insert(expected.end(), earlier.begin() + 21, earlier.end());
  EXPECT_EQ(file.contents(), expected);
}

TEST(TableWriter, FullTableOfManyStringsMatchesItsLayout) {
  std::mt19937 random(11);
  std::vector<std::string> strings;
  for (int i = 0; i < string_table::kMaxStringCount; ++i) {
    // Every thousandth string is past kMaxStagedString and is queued from its own storage; the
    // others, 0 to 39 bytes, go through the stage.
    std::string string(i % 1000 == 0 ? 16383 : random() % 40, 0);
    // 1 to 255, since a NUL would end the string early.
    for (char& c : string) c = static_cast<char>(1 + random() % 255);
    strings.push_back(string);
  }
  TemporaryFile file;
  write_table(file.file, strings);
  EXPECT_EQ(file.contents(), expected_table(strings));
}

// How a caller hands the writer its strings.
enum class Spare { kNone, kEvery, kAlternate };

// Writes strings as the build driver does: each string sits in a caller's
// buffer of the reader's size, with or without a spare byte behind it; when
// the buffer is full the caller flushes and overwrites the buffer, so a
// piece left pointing into it writes the wrong bytes.
void write_from_buffer(platform::File file, const std::vector<std::string>& strings, Spare spare) {
  constexpr std::size_t kBufferSize = 256 * 1024;
  auto writer = std::make_unique<string_table::Writer>();
  auto buffer = std::make_unique<char[]>(kBufferSize);
  const std::vector<std::uint16_t> lengths = lengths_of(strings);
  ASSERT_TRUE(string_table::begin_table(writer.get(), file,
                                        static_cast<std::int32_t>(strings.size()), lengths.data()));
  std::size_t used = 0;
  for (std::size_t i = 0; i < strings.size(); ++i) {
    const std::size_t length = strings[i].size();
    // kAlternate gives a spare byte to two strings in three: 1 and 2, but not 0 or 3.
    const bool spare_byte = spare == Spare::kEvery || (spare == Spare::kAlternate && i % 3 != 0);
    // Each string takes its bytes, its line end and one byte more. With 262000 bytes used, a
    // string of 142 still fits exactly and one of 143 forces a flush.
    if (used + length + 2 > kBufferSize) {
      ASSERT_TRUE(string_table::flush_strings(writer.get()));
      std::fill(buffer.get(), buffer.get() + kBufferSize, '\xEE');
      used = 0;
    }
    char* at = buffer.get() + used;
    strings[i].copy(at, length);
    // Without a spare byte the writer must leave this one alone and queue a long string's NUL as a
    // piece of its own, so such a string takes two pieces instead of one.
    at[length] = spare_byte ? '\r' : '\n';
    used += length + 2;
    ASSERT_TRUE(string_table::add_string(writer.get(), at, length, spare_byte));
  }
  ASSERT_TRUE(string_table::finish_table(writer.get()));
}

// Tables whose strings change shape as they go cross the list of pieces,
// the stage and the caller's buffer at every kind of string.
TEST(TableWriter, CrossesItsLimitsWithStringsThatChangeShape) {
  std::vector<std::vector<std::string>> tables = {test_support::pieces_fill_while_staging()};
  for (unsigned seed = 1; seed <= 24; ++seed) {
    tables.push_back(test_support::shaped_strings(seed, 300 + seed * 200, 16381));
  }
  for (std::size_t t = 0; t < tables.size(); ++t) {
    for (Spare spare : {Spare::kNone, Spare::kEvery, Spare::kAlternate}) {
      SCOPED_TRACE(testing::Message() << "table " << t << ", spare " << static_cast<int>(spare));
      TemporaryFile file;
      write_from_buffer(file.file, tables[t], spare);
      const Bytes contents = file.contents();
      ASSERT_EQ(contents, expected_table(tables[t]));
    }
  }
}

// Until its last write the file holds a header no reader accepts.
TEST(TableWriter, MarksTheTableUnfinishedUntilTheLastWrite) {
  TemporaryFile file;
  auto writer = std::make_unique<string_table::Writer>();
  const std::uint16_t lengths[] = {2, 1};
  ASSERT_TRUE(string_table::begin_table(writer.get(), file.file, 2, lengths));
  const Bytes unfinished = bytes_of({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
  EXPECT_EQ(file.contents(),
            bytes_of({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 8, 0, 0, 0, 0x0B, 0, 0, 0}));
  char ab[] = "ab";
  char c[] = "c";
  // contents has moved the position, and flush_strings writes wherever the file stands. The
  // strings belong at 8 + 2 * 4 = 16.
  ASSERT_TRUE(platform::seek_to(file.file, 16));
  ASSERT_TRUE(string_table::add_string(writer.get(), ab, 2, false));
  ASSERT_TRUE(string_table::add_string(writer.get(), c, 1, true));
  ASSERT_TRUE(string_table::flush_strings(writer.get()));
  Bytes contents = file.contents();
  EXPECT_EQ(Bytes(contents.begin(), contents.begin() + 8), unfinished);
  // Back to where the writer left off, 16 + 3 + 2. Nothing is queued by now, so finish_table only
  // seeks to 0 and replaces the 8 header bytes.
  ASSERT_TRUE(platform::seek_to(file.file, 21));
  ASSERT_TRUE(string_table::finish_table(writer.get()));
  EXPECT_EQ(file.contents(), expected_table({"ab", "c"}));
}

TEST(TableWriter, RefusesCountsItCannotLayOutAndStringsOtherThanAnnounced) {
  auto writer = std::make_unique<string_table::Writer>();
  TemporaryFile file;
  const std::uint16_t lengths[] = {1, 1};
  // Both counts are refused before any length is read, so the two-element array is enough.
  EXPECT_FALSE(string_table::begin_table(writer.get(), file.file, -1, lengths));
  EXPECT_FALSE(string_table::begin_table(writer.get(), file.file, string_table::kMaxStringCount + 1,
                                         lengths));

  char a[] = "ab";
  ASSERT_TRUE(string_table::begin_table(writer.get(), file.file, 1, lengths));
  EXPECT_FALSE(string_table::finish_table(writer.get()));             // one string short
  // The cursor stands at 12 and the block ends at 14: 12 + 2 + 1 = 15 misses it, while 12 + 1 + 1
  // meets it. The refusal moves neither, so the writer can go on.
  EXPECT_FALSE(string_table::add_string(writer.get(), a, 2, false));  // longer than announced
  ASSERT_TRUE(string_table::add_string(writer.get(), a, 1, false));
  EXPECT_FALSE(string_table::add_string(writer.get(), a, 1, false));  // one too many
  ASSERT_TRUE(string_table::finish_table(writer.get()));
  EXPECT_EQ(file.contents(), expected_table({"a"}));
}

}  // namespace
