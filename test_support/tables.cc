/*
 * Builds table and source bytes in memory for tests, reads table bytes back through the table
 * reader, and cuts out the spot where two texts differ. The builder lays down a zeroed header and
 * offset list, appends the strings, and writes the header last, when the total is known.
 */
#include "test_support/tables.h"

#include <gtest/gtest.h>

#include "textbale/table_reader.h"

namespace test_support {

std::string table_of(const std::vector<std::string>& strings) {
  std::string table(8 + 4 * strings.size(), '\0');
  // Offsets count from the end of the 8-byte header: for "a" and "bc" they are 8 and 10, and the
  // final 13 goes into the header of a 21-byte table.
  std::uint32_t offset = static_cast<std::uint32_t>(4 * strings.size());
  for (std::size_t i = 0; i < strings.size(); ++i) {
    string_table::store_u32(reinterpret_cast<unsigned char*>(&table[8 + 4 * i]), offset);
    table += strings[i];
    table += '\0';
    offset += static_cast<std::uint32_t>(strings[i].size() + 1);
  }
  string_table::store_header(reinterpret_cast<unsigned char*>(table.data()),
                             {offset, static_cast<std::int32_t>(strings.size())});
  return table;
}

std::vector<std::string> strings_of(const std::string& table) {
  string_table::Table view;
  string_table::TableError error;
  std::vector<std::string> strings;
  if (!string_table::open_table(reinterpret_cast<const unsigned char*>(table.data()), table.size(),
                                &view, &error)) {
    ADD_FAILURE() << "no valid table: offset " << error.offset << ": " << error.what;
    return strings;
  }
  for (std::int32_t i = 0; i < view.string_count; ++i) {
    strings.emplace_back(string_table::table_string(view, i));
  }
  return strings;
}

std::string source_of(const std::string& table, const std::vector<std::string>& strings) {
  std::string text = table + "\r\n" + std::to_string(strings.size()) + "\r\n";
  for (const std::string& string : strings) {
    text += string;
    // The empty check comes first because back() needs a character.
    if (string.empty() || string.back() != '\n') text += "\r\n";
  }
  return text;
}

Parting where_they_part(const std::string& ours, const std::string& theirs, std::size_t length) {
  if (ours == theirs) return {};
  std::size_t at = 0;
  while (at < ours.size() && at < theirs.size() && ours[at] == theirs[at]) ++at;
  // At 0, at - 1 would wrap round and search the whole text. Otherwise the entry starts within the
  // common prefix, so from is valid in both strings.
  const std::size_t entry = at == 0 ? std::string::npos : ours.rfind("\n\n", at - 1);
  const std::size_t from = entry == std::string::npos ? 0 : entry;
  return {ours.substr(from, at - from + length), theirs.substr(from, at - from + length)};
}

}  // namespace test_support
