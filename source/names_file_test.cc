/*
 * Exercises the names file reader end to end: a test hands over the text of a file, which is
 * written to a temporary directory, opened and read, and then checks both the faults told and the
 * names taken. The fixture keeps the input open after the read, because notes and contexts are
 * fetched again from the file by offset, while names come from memory. A test that reads several
 * files reuses one set of names, so what the helpers return belongs to the latest read. Faults are
 * compared as whole sentences with their line numbers, which pins the wording as well as the
 * place.
 */
#include "source/names_file.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "test_support/process.h"

namespace {

// What one read gave: its status and its faults in the order they were told. The two are apart
// because a file full of faults still ends in kRead.
struct Read {
  source::NamesRead status;
  std::vector<std::string> faults;  // "LINE: what"
};

// Lookups through name(), note(), context() and find() need a read_names() before them in the same
// test, since they work on names_ and input_ as that call left them.
class NamesFile : public test_support::TempDirTest {
 protected:
  // Replaces en.names and reads it into the same names_ and reading_ as before, so a second call
  // in a test also checks that nothing of the first file lingers.
  Read read_names(const std::string& bytes) {
    write("en.names", bytes);
    platform::FileStatus status;
    platform::InputFailure failure;
    EXPECT_TRUE(platform::open_input(path("en.names").string().c_str(), source::kMaxCopiedNames,
                                     &input_.input, &status, &failure));
    Read read{source::NamesRead::kRead, {}};
    // The address of the local read is handed out as the caller, which holds because faults are
    // told during source::read_names and not after it returns.
    source::NameFaults faults{&add_fault, &read, 0};
    int why = 0;
    // The hash key is a fixed pair, so that lookups take the same course in each run.
    read.status = source::read_names(&input_.input, reading_.get(), names_.get(),
                                     text::HashKey{1, 2}, &faults, &why);
    // The reader's own count must agree with the calls that add_fault received.
    EXPECT_EQ(faults.count, static_cast<long>(read.faults.size()));
    return read;
  }

  // A static member, as ReportNameFault is a plain function pointer and can carry no object; the
  // Read to fill comes through caller instead.
  static void add_fault(void* caller, long line, const char* what) {
    static_cast<Read*>(caller)->faults.push_back(std::to_string(line).append(": ").append(what));
  }

  // The bytes of a name have no NUL behind them, so the string is built from pointer and length.
  // For a later form of a plural the result is empty.
  std::string name(std::int32_t i) const {
    std::size_t length = 0;
    const char* bytes = source::name_of(*names_, i, &length);
    return std::string(bytes, length);
  }

  // The buffer holds 1024 bytes, enough for a note of a file without contexts, but not for the
  // longest one a file of contexts may give. The 0 is the offset where reading began, the file's
  // first byte.
  std::string note(std::int32_t i) const {
    char bytes[source::kMaxNamesLineBytes];
    std::size_t length = 0;
    EXPECT_TRUE(source::read_note(*names_, i, platform::reread_input(&input_.input), 0, bytes,
                                  sizeof bytes, &length));
    return std::string(bytes, length);
  }

  // The context of string i, "-" for none.
  std::string context(std::int32_t i) const {
    // Static to keep its 131052 bytes off the stack; each call overwrites it, so the text is
    // copied into a string before returning.
    static char bytes[source::kMaxContextNamesLineBytes];
    std::size_t length = 0;
    EXPECT_TRUE(source::read_context(*names_, i, platform::reread_input(&input_.input), 0, bytes,
                                     sizeof bytes, &length));
    // The length is 0 both for no context and for an empty one, so has_context has to tell them
    // apart: "-" for the first, "" for the second.
    return names_->has_context[i] ? std::string(bytes, length) : "-";
  }

  std::int32_t find(const std::string& text) const {
    return source::find_name(*names_, text.data(), text.size());
  }

  // On the heap because of its size: the name bytes alone take 16381 times 255, some 4 MB.
  std::unique_ptr<source::Names> names_ = std::make_unique<source::Names>();
  std::unique_ptr<source::NamesReading> reading_ = std::make_unique<source::NamesReading>();
  platform::OpenedInput input_;
};

// A file that declares gettext's contexts gives each name one, or none,
// in PO's escapes, and a note in them too.
TEST_F(NamesFile, ReadsGettextContexts) {
  // 16381 bytes is the most a string holds, so the last line of the file tests a context and a
  // note that both lie exactly at the limit.
  const std::string long_context(16381, 'c');
  const Read read = read_names(
      "# adopted\n"
      "#!  gettext-contexts \r\n"
      "month_may   \"abbreviated month name\"   Three letters\n"
      "menu_open \"menu|Open\"\n"
      "open_door - A door\\nbeing opened\n"
      "empty \"\" \"quoted\" note\n"
      "shared \"menu|Open\"\n"
      "escaped \"a \\\"b\\\" \\303\\251\\n\\t\"\n"
      "keyword \"switch\"\n"
      "longest \"" +
      long_context + "\" " + std::string(16381, 'n') + "\n");
  // The message is evaluated only when the check fails, so faults[0] is not touched while the list
  // is empty.
  ASSERT_TRUE(read.faults.empty()) << read.faults[0];
  ASSERT_EQ(names_->count, 8);
  EXPECT_TRUE(names_->contexts);
  // In string order. The fourth shows that just the first pair of quotes is the context and a
  // second pair belongs to the note; the sixth, that the octal escapes \303\251 become the two
  // UTF-8 bytes of one letter.
  const std::pair<std::string, std::string> expected[] = {
      {"abbreviated month name", "Three letters"},
      {"menu|Open", ""},
      {"-", "A door\nbeing opened"},
      {"", "\"quoted\" note"},
      {"menu|Open", ""},
      {"a \"b\" \xc3\xa9\n\t", ""},
      {"switch", ""},
      {long_context, std::string(16381, 'n')},
  };
  for (std::int32_t i = 0; i < 8; ++i) {
    EXPECT_EQ(context(i), expected[i].first) << name(i);
    // The last note, 16381 bytes long, does not fit the 1024 bytes that note() reads into.
    if (i < 7) {
      EXPECT_EQ(note(i), expected[i].second) << name(i);
    }
  }
  // Strings 1 and 4 share the context "menu|Open", yet the name still finds its own string.
  EXPECT_EQ(find("shared"), 4);

  // Without the declaration, the quotes are the note's, as ever.
  ASSERT_TRUE(read_names("menu_open \"menu|Open\"\n").faults.empty());
  // The read before left contexts true, so this also checks that a new read clears it.
  EXPECT_FALSE(names_->contexts);
  EXPECT_EQ(context(0), "-");
  EXPECT_EQ(note(0), "\"menu|Open\"");
}

TEST_F(NamesFile, RefusesContextsItCannotRead) {
  // Each file has exactly one fault. The long ones pass their limits narrowly: a context of 16382
  // bytes against 16381, a line of 4 + 131053 = 131057 bytes against 131052, and, with no contexts
  // declared, one of 2 + 1025 = 1027 against 1024, which shows that the declaration is what raises
  // the line limit.
  const std::pair<std::string, std::string> cases[] = {
      {"a\n#! gettext-contexts\n",
       "2: the file declares gettext contexts once, before its first name"},
      {"#! gettext-contexts\n#! gettext-contexts\n",
       "2: the file declares gettext contexts once, before its first name"},
      {"#! gettext-contexts\na\n",
       "2: the name has no context: a file of gettext contexts gives \"CONTEXT\" or - for none "
       "behind each name"},
      {"#! gettext-contexts\na note\n",
       "2: the name has no context: a file of gettext contexts gives \"CONTEXT\" or - for none "
       "behind each name"},
      {"#! gettext-contexts\na -note\n",
       "2: the name has no context: a file of gettext contexts gives \"CONTEXT\" or - for none "
       "behind each name"},
      {"#! gettext-contexts\na \"open\n", "2: the context has no closing quote"},
      {"#! gettext-contexts\na \"x\"y\n",
       "2: the context's closing quote runs into the text behind it"},
      {"#! gettext-contexts\na \"\\q\"\n",
       "2: the context holds the escape \\q, which gettext does not know"},
      {"#! gettext-contexts\na \"\\0\"\n", "2: the context holds a NUL, which no string can"},
      {"#! gettext-contexts\na - note\\\n", "2: the note ends in a backslash: write \\\\ for one"},
      {"#! gettext-contexts\na \"" + std::string(16382, 'c') + "\"\n",
       "2: the context stands for 16382 bytes, more than the 16381 a string holds"},
      {"#! gettext-contexts\na - " + std::string(131053, 'n') + "\n",
       "2: the line is longer than 131052 bytes"},
      {"a " + std::string(1025, 'n') + "\n", "1: the line is longer than 1024 bytes"},
  };
  for (const auto& [file, fault] : cases) {
    // Cut to 60 bytes, as some of these files run to over a hundred thousand.
    SCOPED_TRACE(file.substr(0, 60));
    const Read read = read_names(file);
    // Asserted, not expected, because the next line indexes the list.
    ASSERT_EQ(read.faults.size(), 1u);
    EXPECT_EQ(read.faults[0], fault);
  }
  // A name whose context cannot be read is taken all the same, its kind
  // with it.
  const Read read = read_names("#! gettext-contexts\nrule[plural-rule] x\nnext -\n");
  ASSERT_EQ(read.faults.size(), 1u);
  EXPECT_EQ(names_->plural_rule, 0);
  EXPECT_EQ(find("rule"), 0);
  EXPECT_EQ(find("next"), 1);
}

TEST_F(NamesFile, ReadsNamesNotesAndComments) {
  const Read read = read_names(
      "# the menu\r\n"
      "file_menu   The File menu's title  \r\n"
      "\r\n"
      "  # indented comment\n"
      "open\tOpens a file\n"
      "\t door_open \n"
      "last Ünïcödé note, no line end");
  EXPECT_EQ(read.status, source::NamesRead::kRead);
  EXPECT_TRUE(read.faults.empty()) << read.faults[0];
  ASSERT_EQ(names_->count, 4);
  EXPECT_EQ(name(0), "file_menu");
  EXPECT_EQ(name(1), "open");
  EXPECT_EQ(name(2), "door_open");
  EXPECT_EQ(name(3), "last");
  EXPECT_EQ(note(0), "The File menu's title");
  EXPECT_EQ(note(1), "Opens a file");
  EXPECT_EQ(note(2), "");
  EXPECT_EQ(note(3), "Ünïcödé note, no line end");
  EXPECT_EQ(names_->lines[0], 2);
  EXPECT_EQ(names_->lines[3], 7);
  EXPECT_EQ(find("door_open"), 2);
  // A lookup takes the whole name and its case as they are: neither the start of door_open nor a
  // capital in open matches.
  EXPECT_EQ(find("door"), -1);
  EXPECT_EQ(find("Open"), -1);
}

TEST_F(NamesFile, TellsEveryFaultAtItsLine) {
  const Read read = read_names(
      "good\n"
      "1bad\n"
      "with-dash note\n"
      "int\n"
      "char8_t\n"
      "_Bool\n"
      "string_count\n"
      "good again\n"
      "bad\xff name\n" +
      std::string(256, 'n')
          .append("\n")
          .append(1025, 'x')
          .append("\n")
          .append(200000, 'y')
          .append("\r\nafter\n"));
  // Faults do not end the read or change its status.
  EXPECT_EQ(read.status, source::NamesRead::kRead);
  const std::vector<std::string> expected = {
      "2: the name \"1bad\" is no identifier: a letter or _, then letters, digits and _",
      "3: the name \"with-dash\" is no identifier: a letter or _, then letters, digits and _",
      "4: the name int is a keyword of C or C++",
      "5: the name char8_t is a keyword of C or C++",
      "6: the name _Bool is a keyword of C or C++",
      "7: the name string_count is the header's count of strings",
      "8: the name good is given at line 1 already",
      "9: the line is not valid UTF-8",
      "10: the name is 256 bytes long, more than the 255 a name may be",
      "11: the line is longer than 1024 bytes",
      "12: the line is longer than 1024 bytes",
  };
  EXPECT_EQ(read.faults, expected);
  // Every line but those too long still stands for its string.
  ASSERT_EQ(names_->count, 11);
  EXPECT_EQ(find("after"), 10);
  EXPECT_EQ(names_->lines[10], 13);
}

TEST_F(NamesFile, GivesAPluralSixStringsAndTheRuleOne) {
  const Read read = read_names(
      "title\n"
      "msg_files[plural] Files deleted, by their count\n"
      "plural_forms[plural-rule]\n"
      "msg_dirs[plural]\n");
  EXPECT_TRUE(read.faults.empty()) << read.faults[0];
  // 1 for title, 6 for msg_files, 1 for the rule and 6 for msg_dirs. The first plural stands
  // before the rule, so the order of the two is free.
  ASSERT_EQ(names_->count, 14);
  EXPECT_EQ(find("msg_files"), 1);
  EXPECT_EQ(find("plural_forms"), 7);
  EXPECT_EQ(find("msg_dirs"), 8);
  EXPECT_EQ(note(1), "Files deleted, by their count");
  EXPECT_EQ(names_->plural_rule, 7);
  EXPECT_EQ(names_->first_plural, 1);
  // The first string of the plural each index belongs to: 1 for strings 1 to 6, 8 for 8 to 13, and
  // -1 for title and the rule.
  const std::vector<std::int32_t> plurals = {-1, 1, 1, 1, 1, 1, 1, -1, 8, 8, 8, 8, 8, 8};
  for (std::int32_t i = 0; i < names_->count; ++i) {
    EXPECT_EQ(source::plural_of(*names_, i), plurals[static_cast<std::size_t>(i)]) << i;
    if (i > 1 && i < 7) {
      EXPECT_EQ(name(i), "") << i;
    }
  }
  // String 6 is the last form of msg_files and carries the line of the name that made it.
  EXPECT_EQ(names_->lines[6], 2);
}

TEST_F(NamesFile, TellsPluralsThatCannotStand) {
  struct Case {
    const char* bytes;
    std::vector<std::string> faults;
    std::int32_t count;
  };
  // The counts show that a faulty name still takes its strings, so those behind it keep their
  // places. An unknown kind takes one string, while a plural with a bad or repeated name takes
  // six: 6 + 1 + 6 = 13 in the last case.
  const Case cases[] = {
      {"a[plural]\n",
       {"1: a [plural] without a [plural-rule]: name the string that holds the "
        "plural rule"},
       6},
      {"r[plural-rule]\na[plural]\ns[plural-rule]\n",
       {"3: a second [plural-rule]: line 1 names the plural rule"},
       8},
      {"a[plurals]\nb[]\nc[plural-rule]x\n[plural]\n",
       {"1: the name's kind [plurals] is neither [plural] nor [plural-rule]",
        "2: the name's kind [] is neither [plural] nor [plural-rule]",
        "3: the name's kind [plural-rule]x is neither [plural] nor [plural-rule]",
        "4: the name \"[plural]\" is no identifier: a letter or _, then letters, digits and _"},
       4},
      {"int[plural]\nrule[plural-rule]\nrule[plural]\n",
       {"1: the name int is a keyword of C or C++", "3: the name rule is given at line 2 already"},
       13},
  };
  for (const Case& c : cases) {
    const Read read = read_names(c.bytes);
    EXPECT_EQ(read.faults, c.faults) << c.bytes;
    EXPECT_EQ(names_->count, c.count) << c.bytes;
  }
  // A second rule names a plain string: the file has one rule.
  read_names("r[plural-rule]\na[plural]\ns[plural-rule]\n");
  EXPECT_EQ(names_->plural_rule, 0);
  EXPECT_EQ(names_->kinds[7], source::NameKind::kString);
  // A plural that would pass the most strings a table holds is refused whole.
  std::string many;
  for (int i = 0; i < string_table::kMaxStringCount - 3; ++i) {
    many.append("s").append(std::to_string(i)).append("\n");
  }
  many += "r[plural-rule]\nlast[plural]\n";
  const Read read = read_names(many);
  ASSERT_EQ(read.faults.size(), 1u);
  EXPECT_EQ(read.faults[0], std::to_string(string_table::kMaxStringCount - 1) +
                                ": more names than a table holds strings, 16381");
  EXPECT_EQ(names_->count, string_table::kMaxStringCount - 2);
}

TEST_F(NamesFile, TellsACountOtherThanTheOriginals) {
  read_names("a\n# b\nc\n");
  std::vector<std::string> faults;
  source::NameFaults told{&add_fault, nullptr, 0};
  Read too_few{source::NamesRead::kRead, {}};
  // The caller is null until set here, and add_fault writes through it, so each check needs its
  // own Read put in place first.
  told.caller = &too_few;
  source::check_name_count(*names_, 3, "en.txt", 3, &told);
  Read too_many{source::NamesRead::kRead, {}};
  told.caller = &too_many;
  source::check_name_count(*names_, 1, "en.txt", 3, &told);
  Read right{source::NamesRead::kRead, {}};
  told.caller = &right;
  source::check_name_count(*names_, 2, "en.txt", 3, &told);
  // Strings count from 0: a and c name strings 0 and 1, so string 2 is the first without a name.
  EXPECT_EQ(too_few.faults, std::vector<std::string>{
                                "3: 2 names for the 3 strings of en.txt: string 2 (line 5) and "
                                "the rest have no name"});
  // The 3 here is the line of c, the first name too many; in the case above it is the last line
  // passed in.
  EXPECT_EQ(too_many.faults,
            std::vector<std::string>{"3: 2 names for the 1 strings of en.txt: this name and 0 more "
                                     "name no string"});
  EXPECT_TRUE(right.faults.empty());
}

// A table's worth of names, short and long alternating and then in runs,
// between comments and lines that cross the read buffer's end: each is
// found again and its note read back as the model holds it.
TEST_F(NamesFile, ReadsATableOfNamesOfChangingShapes) {
  std::string file;
  std::vector<std::string> names;
  std::vector<std::string> notes;
  for (std::int32_t i = 0; i < string_table::kMaxStringCount; ++i) {
    // Below 4000 every second name is long; from there on long and short ones come in runs of 97.
    const bool long_one = i < 4000 ? i % 2 == 1 : (i / 97) % 2 == 1;
    std::string name = std::string("s").append(std::to_string(i));
    if (long_one) {
      // At most 1 + 5 + 1 + 247 = 254 bytes, within the 255 a name may have. The number in front
      // keeps the names distinct.
      name.append("_").append(200 + static_cast<std::size_t>(i % 48),
                              static_cast<char>('a' + i % 26));
    }
    // At most 699 bytes, so that name, blank and note stay under the 1024 of a line, as do the
    // comments of at most 1001 bytes below.
    std::string note = i % 3 == 0 ? "" : std::string(static_cast<std::size_t>(i % 700), 'n');
    if (i % 5 == 0) file.append("# ").append(static_cast<std::size_t>(i % 1000), '#').append("\n");
    file.append(name);
    if (!note.empty()) file.append(" ").append(note);
    file.append(i % 2 == 0 ? "\r\n" : "\n");
    names.push_back(name);
    notes.push_back(note);
  }
  const Read read = read_names(file);
  EXPECT_TRUE(read.faults.empty());
  ASSERT_EQ(names_->count, string_table::kMaxStringCount);
  for (std::int32_t i = 0; i < names_->count; ++i) {
    // Assertions here stop at the first mismatch instead of repeating it for thousands of strings.
    ASSERT_EQ(name(i), names[static_cast<std::size_t>(i)]) << i;
    ASSERT_EQ(note(i), notes[static_cast<std::size_t>(i)]) << i;
    ASSERT_EQ(find(names[static_cast<std::size_t>(i)]), i);
  }
  // One name more than a table holds strings.
  const Read over = read_names(file + "extra\nmore\n");
  // Two names are too many, but one fault is told, at the line right behind the last name that was
  // taken.
  EXPECT_EQ(over.faults, std::vector<std::string>{
                             std::to_string(names_->lines[names_->count - 1] + 1)
                                 .append(": more names than a table holds strings, 16381")});
}

}  // namespace
