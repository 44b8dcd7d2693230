/*
 * Checks that layout records survive writing and reading, that near misses are refused, and that a
 * table yields a record only from its last string. The refusals start from one good record and
 * spoil one thing at a time, so each reaches a different check of the reader. The table cases
 * build real tables around a record of count 2, which is found only at index 2 with nothing behind
 * it.
 */
#include "string_table/layout_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support/tables.h"

namespace string_table {
namespace {

TEST(LayoutRecord, ReadsBackWhatItWrites) {
  const TableLayout layouts[] = {
      {{0, 0}, 0, -1},
      {{0x0123456789abcdefull, 0xfedcba9876543210ull}, 7, 6},
      {{~0ull, ~0ull}, kMaxRecordedCount, kMaxRecordedCount - 1},
  };
  for (const TableLayout& layout : layouts) {
    char record[kLayoutRecordLength + 1];
    write_layout_record(layout, record);
    EXPECT_EQ(std::string_view(record).size(), kLayoutRecordLength);
    TableLayout read{};
    ASSERT_TRUE(read_layout_record(record, &read)) << record;
    EXPECT_TRUE(same_layout(read, layout));
    // same_layout leaves the rule's index out, so it is compared by itself.
    EXPECT_EQ(read.plural_rule, layout.plural_rule);
  }
}

TEST(LayoutRecord, TakesNoOtherString) {
  char record[kLayoutRecordLength + 1];
  write_layout_record(TableLayout{{1, 2}, 10, 3}, record);
  const std::string good = record;
  std::vector<std::string> bad = {"", "Hello", good.substr(0, good.size() - 1), good + "0"};
  // Each byte behind the mark changed to one its field does not take.
  for (std::size_t i = kLayoutRecordMarkLength; i < good.size(); ++i) {
    std::string changed = good;
    // An x is no hexadecimal or decimal digit, no blank, no dash and not the form's number, so
    // every field refuses it.
    changed[i] = 'x';
    bad.push_back(changed);
  }
  std::string moved_mark = good;
  moved_mark[0] = ' ';
  bad.push_back(moved_mark);
  std::string rule_past_count = good;
  // The last five bytes are the rule's index; 10 equals the count, and the index must lie below
  // it.
  rule_past_count.replace(good.size() - 5, 5, "00010");
  bad.push_back(rule_past_count);
  std::string count_past_limit = good;
  // The count starts 11 bytes from the end: its 5 digits, a blank and the rule's 5. Rule 3 stays
  // below the new count, so only the count's limit can refuse it.
  count_past_limit.replace(good.size() - 11, 5, "16381");
  bad.push_back(count_past_limit);
  for (const std::string& text : bad) {
    TableLayout read{};
    EXPECT_FALSE(read_layout_record(text, &read)) << text;
  }
}

TEST(LayoutRecord, IsFoundOnlyAsTheLastStringAtTheIndexItNames) {
  char record[kLayoutRecordLength + 1];
  write_layout_record(TableLayout{{5, 6}, 2, -1}, record);
  struct Case {
    std::vector<std::string> strings;
    bool found;
  } cases[] = {
      {{"a", "b", record}, true},       {{"a", record}, false},  // it names index 2, not 1
      {{"a", "b", record, "c"}, false},                          // not the last string
      {{record, "a", "b"}, false},      {{}, false},
      {{"a", "b", "c"}, false},
  };
  for (const Case& c : cases) {
    const std::string bytes = test_support::table_of(c.strings);
    Table table;
    TableError error;
    ASSERT_TRUE(open_table_by_header(reinterpret_cast<const unsigned char*>(bytes.data()),
                                     bytes.size(), &table, &error));
    TableLayout read{};
    EXPECT_EQ(find_layout_record(table, &read), c.found) << c.strings.size();
  }
}

}  // namespace
}  // namespace string_table
