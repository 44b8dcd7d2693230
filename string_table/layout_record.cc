// Writing and reading the record of a table's layout.

#include "string_table/layout_record.h"

#include <cstring>

namespace string_table {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";
constexpr char kNoRule[] = "-----";

void put_hex(std::uint64_t value, char* to) {
  for (int i = 15; i >= 0; --i) {
    to[i] = kHexDigits[value & 0xF];
    value >>= 4;
  }
}

void put_decimal(std::int32_t value, char* to) {
  for (int i = 4; i >= 0; --i) {
    to[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
}

bool read_hex(const char* from, std::uint64_t* value) {
  std::uint64_t read = 0;
  for (int i = 0; i < 16; ++i) {
    const char* digit = std::strchr(kHexDigits, from[i]);
    if (from[i] == 0 || digit == nullptr) return false;
    read = read << 4 | static_cast<std::uint64_t>(digit - kHexDigits);
  }
  *value = read;
  return true;
}

bool read_decimal(const char* from, std::int32_t* value) {
  std::int32_t read = 0;
  for (int i = 0; i < 5; ++i) {
    if (from[i] < '0' || from[i] > '9') return false;
    read = read * 10 + (from[i] - '0');
  }
  *value = read;
  return true;
}

}  // namespace

bool same_layout(const TableLayout& a, const TableLayout& b) {
  return a.hash[0] == b.hash[0] && a.hash[1] == b.hash[1] && a.count == b.count;
}

void write_layout_record(const TableLayout& layout, char (&record)[kLayoutRecordLength + 1]) {
  char* at = record;
  std::memcpy(at, kLayoutRecordMark, kLayoutRecordMarkLength);
  at += kLayoutRecordMarkLength;
  *at++ = kLayoutRecordForm[0];
  *at++ = ' ';
  put_hex(layout.hash[0], at);
  put_hex(layout.hash[1], at + 16);
  at += 32;
  *at++ = ' ';
  put_decimal(layout.count, at);
  at += 5;
  *at++ = ' ';
  if (layout.plural_rule < 0) {
    std::memcpy(at, kNoRule, 5);
  } else {
    put_decimal(layout.plural_rule, at);
  }
  at += 5;
  *at = 0;
}

bool read_layout_record(std::string_view string, TableLayout* layout) {
  if (string.size() != kLayoutRecordLength ||
      std::memcmp(string.data(), kLayoutRecordMark, kLayoutRecordMarkLength) != 0) {
    return false;
  }
  // The record is copied so that each field is read up to a NUL of its
  // own, never past the string.
  char record[kLayoutRecordLength + 1];
  std::memcpy(record, string.data(), kLayoutRecordLength);
  record[kLayoutRecordLength] = 0;
  const char* at = record + kLayoutRecordMarkLength;
  if (at[0] != kLayoutRecordForm[0] || at[1] != ' ') return false;
  at += 2;
  TableLayout read;
  if (!read_hex(at, &read.hash[0]) || !read_hex(at + 16, &read.hash[1]) || at[32] != ' ') {
    return false;
  }
  at += 33;
  if (!read_decimal(at, &read.count) || at[5] != ' ' || read.count > kMaxRecordedCount) {
    return false;
  }
  at += 6;
  if (std::memcmp(at, kNoRule, 5) == 0) {
    read.plural_rule = -1;
  } else if (!read_decimal(at, &read.plural_rule) || read.plural_rule >= read.count) {
    return false;
  }
  *layout = read;
  return true;
}

bool find_layout_record(const Table& table, TableLayout* layout) {
  if (table.string_count < 1) return false;
  // The last string's length, from its entry and the block's end, tells
  // most tables apart without a read of the string, which lies at the far
  // end of a mapped file and costs a program's open a fault of its own.
  if (std::uint64_t{kEntrySize} * static_cast<std::uint64_t>(table.string_count) >
      table.block_size) {
    return false;
  }
  const std::uint32_t begin = table_offset(table, table.string_count - 1);
  if (begin >= table.block_size || table.block_size - begin - 1 != kLayoutRecordLength) {
    return false;
  }
  std::string_view last;
  TableLayout read;
  if (!find_checked_string(table, table.string_count - 1, &last) ||
      !read_layout_record(last, &read) || read.count != table.string_count - 1) {
    return false;
  }
  *layout = read;
  return true;
}

}  // namespace string_table
