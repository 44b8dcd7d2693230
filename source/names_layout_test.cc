// The layout of a names file: the same for files that name the same
// strings the same way, whatever their notes, flags, comments and line
// ends, and another for each change that moves a string or changes its key.

#include "source/names_layout.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "test_support/process.h"

namespace {

class NamesLayout : public test_support::TempDirTest {
 protected:
  // The layout of a names file of these bytes; a test failure when the
  // file has faults.
  string_table::TableLayout layout_of(const std::string& bytes) {
    write("layout.names", bytes);
    auto loaded = std::make_unique<source::LoadedNames>();
    long faults_seen = 0;
    source::NameFaults faults{&count_fault, &faults_seen, 0};
    int why = 0;
    // Any key: the index of names it keys leaves the layout alone.
    EXPECT_TRUE(source::read_names_file(path("layout.names").string().c_str(),
                                        text::HashKey{0x1234, 0x5678}, loaded.get(), &faults,
                                        &why));
    EXPECT_EQ(faults_seen, 0) << bytes;
    auto context = std::make_unique<source::LayoutContext>();
    string_table::TableLayout layout{};
    EXPECT_TRUE(source::names_layout(*loaded, context.get(), &layout));
    return layout;
  }

  static void count_fault(void* caller, long, const char*) { ++*static_cast<long*>(caller); }
};

constexpr char kNames[] =
    "# The File menu\n"
    "menu_file   The menu's title\n"
    "menu_open   Opens a file\n"
    "files[plural]  Files counted\n"
    "door\n"
    "rule[plural-rule]\n";

constexpr char kContexts[] =
    "#! gettext-contexts\n"
    "menu_open  \"menu|Open\"  Opens a file\n"
    "door_open  -              A door\\nbeing opened\n"
    "month_may  \"\"\n";

TEST_F(NamesLayout, IsOneForTheSameNamesAndAnotherForEachMove) {
  const struct {
    const char* change;
    const char* first;
    const char* second;
    bool same;
  } cases[] = {
      {"nothing", kNames, kNames, true},
      {"a note edited", kNames,
       "# The File menu\nmenu_file   The title of the menu\nmenu_open   Opens a file\n"
       "files[plural]\ndoor  A door\nrule[plural-rule]\n",
       true},
      {"a flag given", kNames,
       "# The File menu\nmenu_file   The menu's title\n#, c-format\nmenu_open   Opens a file\n"
       "#, no-c-format\nfiles[plural]  Files counted\ndoor\nrule[plural-rule]\n",
       true},
      {"other comments, blank lines and CR LF line ends", kNames,
       "\r\n# Menus\r\n\r\nmenu_file   The menu's title\r\n   # between\r\n"
       "menu_open   Opens a file\r\nfiles[plural]  Files counted\r\ndoor\r\n\r\n"
       "rule[plural-rule]\r\n",
       true},
      {"a name inserted", kNames,
       "menu_file\nmenu_save\nmenu_open\nfiles[plural]\ndoor\nrule[plural-rule]\n", false},
      {"a name deleted", kNames, "menu_file\nfiles[plural]\ndoor\nrule[plural-rule]\n", false},
      {"two names moved", kNames, "menu_open\nmenu_file\nfiles[plural]\ndoor\nrule[plural-rule]\n",
       false},
      {"a name renamed", kNames, "menu_file\nmenu_open\nfiles[plural]\ngate\nrule[plural-rule]\n",
       false},
      {"the rule's kind given to another of the same names", "rule[plural-rule]\ndoor\n",
       "rule\ndoor[plural-rule]\n", false},
      {"a plural made of six strings of the same names", "a\nb[plural]\nrule[plural-rule]\n",
       "a\nb\nc\nd\ne\nf\ng\nrule[plural-rule]\n", false},
      {"notes in escapes edited", kContexts,
       "#! gettext-contexts\nmenu_open  \"menu|Open\"  Opens\\tthe file\n"
       "door_open  -\nmonth_may  \"\"  May\n",
       true},
      {"a context written in escapes", kContexts,
       "#! gettext-contexts\nmenu_open  \"\\x6denu\\174Open\"\ndoor_open  -\nmonth_may  \"\"\n",
       true},
      {"a context changed", kContexts,
       "#! gettext-contexts\nmenu_open  \"menu|Close\"\ndoor_open  -\nmonth_may  \"\"\n", false},
      {"no context made an empty one", kContexts,
       "#! gettext-contexts\nmenu_open  \"menu|Open\"\ndoor_open  \"\"\nmonth_may  \"\"\n", false},
      {"an empty context made none", kContexts,
       "#! gettext-contexts\nmenu_open  \"menu|Open\"\ndoor_open  -\nmonth_may  -\n", false},
      {"a context split otherwise between two strings",
       "#! gettext-contexts\na  \"xy\"\nb  \"z\"\n", "#! gettext-contexts\na  \"x\"\nb  \"yz\"\n",
       false},
      {"contexts declared, the same names without any", "#! gettext-contexts\na  -\nb  -\n",
       "a\nb\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.change);
    const string_table::TableLayout first = layout_of(c.first);
    const string_table::TableLayout second = layout_of(c.second);
    EXPECT_EQ(string_table::same_layout(first, second), c.same);
    // The two hashes part or agree together: neither is a copy of the other.
    EXPECT_EQ(first.hash[0] == second.hash[0], c.same);
    EXPECT_EQ(first.hash[1] == second.hash[1], c.same);
    EXPECT_NE(first.hash[0], first.hash[1]);
  }
}

// The count and the rule's index are the strings' own, and the record is
// the same in every build and run: its keys are fixed. A table's record
// written by an earlier version must still be this one's.
TEST_F(NamesLayout, GivesTheStringsCountTheRuleAndAFixedRecord) {
  const string_table::TableLayout layout = layout_of(kNames);
  EXPECT_EQ(layout.count, 10);
  EXPECT_EQ(layout.plural_rule, 9);
  const string_table::TableLayout plain = layout_of("menu_file\nmenu_open\n");
  EXPECT_EQ(plain.count, 2);
  EXPECT_EQ(plain.plural_rule, -1);
  char record[string_table::kLayoutRecordLength + 1];
  string_table::write_layout_record(layout, record);
  EXPECT_EQ(std::string(record),
            "\x7F\x1Btextbale-layout 1 1e01a69df2519f381d468f78a83d479f 00010 00009");
  // So is a file of contexts', whose contexts go into it as their bytes,
  // escapes undone.
  string_table::write_layout_record(layout_of(kContexts), record);
  EXPECT_EQ(std::string(record),
            "\x7F\x1Btextbale-layout 1 896197a06ac1e2005cc04a21bfeb84f2 00003 -----");
}

}  // namespace
