// Test support: string table files built field by field, and read back
// through the table reader.

#ifndef TEXTBALE_TEST_SUPPORT_TABLES_H_
#define TEXTBALE_TEST_SUPPORT_TABLES_H_

#include <cstddef>
#include <string>
#include <vector>

namespace test_support {

// The bytes of the table that holds strings.
std::string table_of(const std::vector<std::string>& strings);

// The strings of a table file, opened with the table reader; a test
// failure when the bytes are no valid table.
std::vector<std::string> strings_of(const std::string& table);

// Plural rules as PO headers give them, written out here rather than taken
// from the tool's own table: German's two forms and Russian's three.
inline constexpr char kGermanicRule[] = "nplurals=2; plural=(n != 1);";
inline constexpr char kRussianRule[] =
    "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || "
    "n%100>=20) ? 1 : 2);";

// A string source file of strings for the table named table, each line
// ended by CR LF unless its string ends in LF.
std::string source_of(const std::string& table, const std::vector<std::string>& strings);

// Where two PO files part: each from the blank line before the first byte
// that differs to length bytes past it, so that a failure shows the entry
// rather than the whole file; two empty strings when they are equal.
struct Parting {
  std::string ours;
  std::string theirs;
};
Parting where_they_part(const std::string& ours, const std::string& theirs,
                        std::size_t length = 600);

}  // namespace test_support

#endif  // TEXTBALE_TEST_SUPPORT_TABLES_H_
