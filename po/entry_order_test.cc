// End-to-end tests of import finding each string's entry whatever order
// the PO file holds its entries in: import looks first at the entry behind
// the one found last, which must never stand for another key whose text
// agrees with it in length and in its first and last bytes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support/process.h"
#include "test_support/tables.h"

namespace {

using test_support::Result;
using test_support::source_of;

// An entry of the PO file: its context ("" for none), msgid and msgstr.
struct PoEntry {
  const char* context;
  const char* id;
  const char* string;
};

std::string po_file_of(const std::vector<PoEntry>& entries) {
  std::string file = "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n";
  for (const PoEntry& entry : entries) {
    file.append("\n");
    if (*entry.context != 0) file.append("msgctxt \"").append(entry.context).append("\"\n");
    file.append("msgid \"").append(entry.id).append("\"\n");
    file.append("msgstr \"").append(entry.string).append("\"\n");
  }
  return file;
}

struct OrderCase {
  const char* what;
  std::vector<std::string> original;
  const char* names;  // the names file, nullptr for none
  std::vector<PoEntry> entries;
  std::vector<std::string> expected;
};

class EntryOrder : public test_support::TempDirTest {};

TEST_F(EntryOrder, FindsEachStringsOwnEntryInAnyOrder) {
  const OrderCase cases[] = {
      {"texts alike at their ends, their entries reversed",
       {"abcd-1-wxyz", "abcd-2-wxyz", "abcd-9-wxyz", "abcd-3-wxyz"},
       nullptr,
       {{"", "abcd-3-wxyz", "drei"}, {"", "abcd-2-wxyz", "zwei"}, {"", "abcd-1-wxyz", "eins"}},
       {"eins", "zwei", "abcd-9-wxyz", "drei"}},
      {"texts alike at their ends, each entry behind another's",
       {"ab-1-yz", "ab-2-yz", "ab-3-yz", "ab-4-yz"},
       nullptr,
       {{"", "ab-2-yz", "zwei"},
        {"", "ab-1-yz", "eins"},
        {"", "ab-4-yz", "vier"},
        {"", "ab-3-yz", "drei"}},
       {"eins", "zwei", "drei", "vier"}},
      {"a repeated text, an occurrence's entry behind its text's",
       {"Open", "Open", "Open"},
       nullptr,
       {{"", "Open", "eins"}, {"occurrence 3", "Open", "drei"}},
       {"eins", "eins", "drei"}},
      {"a repeated text, an occurrence's entry before its text's",
       {"Open", "Open", "Open"},
       nullptr,
       {{"occurrence 2", "Open", "zwei"}, {"", "Open", "eins"}},
       {"eins", "zwei", "eins"}},
      {"short texts, shorter than their ends",
       {"a", "b", "ab", "ba"},
       nullptr,
       {{"", "ba", "BA"}, {"", "ab", "AB"}, {"", "b", "B"}, {"", "a", "A"}},
       {"A", "B", "AB", "BA"}},
      {"one text under names, its entries shuffled",
       {"Open", "Open", "Close", "Open"},
       "a\nb\nc\nd\n",
       {{"b", "Open", "B"}, {"d", "Open", "D"}, {"a", "Open", "A"}, {"c", "Close", "C"}},
       {"A", "B", "C", "D"}},
  };
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(c.what);
    write("en.txt", source_of("en.tbl", c.original));
    write("de.po", po_file_of(c.entries));
    std::vector<std::string> args = {"import", "--reference", "en.txt",
                                     "de.po",  "--target",    "de.tbl"};
    if (c.names != nullptr) {
      write("en.names", c.names);
      args.insert(args.end(), {"--names", "en.names"});
    }
    const Result imported = po(args);
    EXPECT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(imported.out, source_of("de.tbl", c.expected));
  }
}

}  // namespace
