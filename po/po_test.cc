// End-to-end tests of textbale-po: PO files written as gettext writes them,
// read as translators' tools write them, and translations kept in step by
// gettext's own msgmerge.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include <filesystem>
#include <string>
#include <vector>

#include "test_support/collisions.h"
#include "test_support/process.h"
#include "test_support/tables.h"

namespace {

using test_support::Result;

using test_support::po_program;

class Po : public test_support::TempDirTest {
 protected:
  static std::string source_of(const std::string& table, const std::vector<std::string>& strings) {
    return test_support::source_of(table, strings);
  }
};

// A template's header, made with SOURCE_DATE_EPOCH=1766620800: the fields
// xgettext writes, with its placeholders, for msginit to fill.
const std::string kHeader =
    "msgid \"\"\n"
    "msgstr \"\"\n"
    "\"Project-Id-Version: en.tbl\\n\"\n"
    "\"POT-Creation-Date: 2025-12-25 00:00+0000\\n\"\n"
    "\"PO-Revision-Date: YEAR-MO-DA HO:MI+ZONE\\n\"\n"
    "\"Last-Translator: FULL NAME <EMAIL@ADDRESS>\\n\"\n"
    "\"Language-Team: LANGUAGE <LL@li.org>\\n\"\n"
    "\"Language: \\n\"\n"
    "\"MIME-Version: 1.0\\n\"\n"
    "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
    "\"Content-Transfer-Encoding: 8bit\\n\"\n";

// Escapes, wrapping at 79 columns, flags and contexts, as gettext writes them.
TEST_F(Po, WritesATemplateAsGettextWritesIt) {
  write("en.txt", source_of("en.tbl", {"Hello, %s!", "", "tab\there \"q\" back\\slash", "line\n",
                                       "50% off", "OK", "OK",
                                       "aaaaaaaaa bbbbbbbbb ccccccccc ddddddddd eeeeeeeee "
                                       "fffffffff ggggggggg hhhhhhhh"}));
  test_support::set_environment("SOURCE_DATE_EPOCH", "1766620800");
  const Result result = po({"template", "en.txt"});
  test_support::unset_environment("SOURCE_DATE_EPOCH");
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out,
            kHeader +
                "\n#. string 0\n#: en.txt:3\n#, c-format\nmsgid \"Hello, %s!\"\nmsgstr \"\"\n"
                "\n#. string 2\n#: en.txt:5\n"
                "msgid \"tab\\there \\\"q\\\" back\\\\slash\"\nmsgstr \"\"\n"
                "\n#. string 3\n#: en.txt:6\nmsgid \"line\\n\"\nmsgstr \"\"\n"
                "\n#. string 4\n#: en.txt:7\n#, c-format\nmsgid \"50% off\"\nmsgstr \"\"\n"
                "\n#: en.txt:8 en.txt:9\nmsgid \"OK\"\nmsgstr \"\"\n"
                "\n#. string 7\n#: en.txt:10\nmsgid \"\"\n"
                "\"aaaaaaaaa bbbbbbbbb ccccccccc ddddddddd eeeeeeeee fffffffff ggggggggg \"\n"
                "\"hhhhhhhh\"\nmsgstr \"\"\n");
  // gettext's own tools rewrite it to the same bytes, and accept it.
  write("en.pot", result.out);
  EXPECT_EQ(host("msgmerge", {"-q", "en.pot", "en.pot", "-o", "merged.pot"}).status, 0);
  EXPECT_EQ(read("merged.pot"), result.out);
  EXPECT_EQ(host("msgfmt", {"--check", "-o", "/dev/null", "en.pot"}).status, 0);
  // Without SOURCE_DATE_EPOCH the date is the original's time: the same
  // original gives the same bytes.
  const std::string dated = po({"template", "en.txt"}).out;
  EXPECT_NE(dated.find("\"POT-Creation-Date: "), std::string::npos);
  EXPECT_EQ(po({"template", "en.txt"}).out, dated);
  // msginit fills the header, and msgfmt -c says nothing of the new file.
  if (host("msginit", {"--version"}).status == 0) {
    ASSERT_EQ(
        host("msginit", {"--no-translator", "-l", "de_DE.UTF-8", "-i", "en.pot", "-o", "de.po"})
            .status,
        0);
    const Result checked = host("msgfmt", {"-c", "-o", "/dev/null", "de.po"});
    EXPECT_EQ(checked.status, 0);
    EXPECT_EQ(checked.err, "");
    EXPECT_NE(read("de.po").find("\"PO-Revision-Date: 2025-12-25 00:00+0000\\n\""),
              std::string::npos);
  }
  // Control bytes with a C name by it, the others as they are, as
  // gettext's tools write them: msgcat keeps every byte.
  write("en.txt", source_of("en.tbl", {"bell \x07 here \x01 and \x1f\x7f"}));
  write("en.pot", po({"template", "en.txt"}).out);
  EXPECT_NE(read("en.pot").find("msgid \"bell \\a here \x01 and \x1f\x7f\"\n"), std::string::npos);
  EXPECT_EQ(host("msgfmt", {"--check", "-o", "/dev/null", "en.pot"}).status, 0);
  EXPECT_EQ(host("msgcat", {"en.pot", "-o", "cat.pot"}).status, 0);
  EXPECT_EQ(read("cat.pot"), read("en.pot"));
}

// import(export(original, translation)) gives the translation back, byte
// for byte, where it is empty exactly where the original is; gettext
// accepts what export writes.
TEST_F(Po, ExportsAndImportsATranslationLosslessly) {
  const std::vector<std::string> original = {"Hello, %s!",
                                             "",
                                             "tab\there",
                                             "a \"quote\" and a \\",
                                             "line\n",
                                             "Gr\xc3\xbc\xc3\x9f"
                                             "e",
                                             "OK",
                                             "OK",
                                             std::string(300, 'x') + " " + std::string(100, 'y'),
                                             "%d of %d"};
  const std::vector<std::string> translation = {"Hallo, %s!",
                                                "",
                                                "Tab\thier",
                                                "ein \"Zitat\" und ein \\",
                                                "Zeile\n",
                                                "\xc3\x9c"
                                                "ber",
                                                "Ja",
                                                "Gut",
                                                std::string(200, 'z'),
                                                "%d von %d"};
  write("en.txt", source_of("en.tbl", original));
  write("de.txt", source_of("de.tbl \u00a0comment", translation));
  const Result exported =
      po({"export", "--reference", "en.txt", "de.txt", "--language=de", "-o", "de.po"});
  ASSERT_EQ(exported.status, 0);
  // Two translations of one text are kept apart, with a warning.
  EXPECT_EQ(exported.err,
            "de.txt:10: warning: translates the text of en.txt:9 otherwise than line 9 does: "
            "exported apart, with an occurrence context, which msgmerge does not keep; only names "
            "keep copies of a text apart\n");
  EXPECT_EQ(host("msgfmt", {"--check", "-o", "de.mo", "de.po"}).status, 0);
  const Result back = host("msgunfmt", {"de.mo"});
  EXPECT_NE(back.out.find("msgctxt \"occurrence 2\"\nmsgid \"OK\"\nmsgstr \"Gut\""),
            std::string::npos)
      << back.out;
  // Line 1 is taken from the translation written before.
  const std::string before = read("de.txt");
  const Result imported = po({"import", "--reference", "en.txt", "de.po", "-o", "de.txt"});
  EXPECT_EQ(imported.status, 0) << imported.err;
  EXPECT_TRUE(read("de.txt") == before);
  // Or given; never guessed.
  EXPECT_EQ(po({"import", "--reference", "en.txt", "de.po"}).status, 2);
  EXPECT_EQ(po({"import", "--reference", "en.txt", "de.po", "--target", "de.tbl"}).out,
            source_of("de.tbl", translation));
}

// The original changes; gettext's msgmerge keeps the translation in step,
// and import gives each string its old translation at its new place.
TEST_F(Po, KeepsATranslationInStepThroughMsgmerge) {
  write("en.txt", source_of("en.tbl", {"one", "two", "three", "four", "five", "six"}));
  write("de.txt", source_of("de.tbl", {"eins", "zwei", "drei", "vier", "f\xc3\xbcnf", "sechs"}));
  ASSERT_EQ(po({"export", "--reference", "en.txt", "de.txt", "-o", "de.po"}).status, 0);
  // Inserted, deleted, moved and changed.
  write("en.txt", source_of("en.tbl", {"one", "new", "three", "six", "four", "five!"}));
  ASSERT_EQ(po({"template", "en.txt", "-o", "en.pot"}).status, 0);
  ASSERT_EQ(host("msgmerge", {"-q", "de.po", "en.pot", "-o", "de.po"}).status, 0);
  const Result result =
      po({"import", "--reference", "en.txt", "de.po", "-o", "de.txt", "--statistics"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(read("de.txt"), source_of("de.tbl", {"eins", "new", "drei", "sechs", "vier", "five!"}));
  // msgmerge guesses at the new and the changed string, as fuzzy.
  EXPECT_EQ(result.err, "4 translated, 2 fuzzy, 0 untranslated\n");
  // With the empty fallback, what is not translated stays empty.
  EXPECT_EQ(
      po({"import", "--reference", "en.txt", "de.po", "--target", "de.tbl", "--fallback", "empty"})
          .out,
      source_of("de.tbl", {"eins", "", "drei", "sechs", "vier", ""}));
}

// sync does what template, msgmerge and import do, with no gettext: each
// string takes what it had where the two originals align, or else what its
// text had, and the others are listed.
TEST_F(Po, SyncsATranslationToANewOriginalAsMsgmergeWould) {
  write("old.txt", source_of("en.tbl", {"one", "two", "three", "four", "five", "six", "OK", "OK"}));
  write("de.txt", source_of("de.tbl  the German table",
                            {"eins", "zwei", "drei", "vier", "f\xc3\xbcnf", "sechs", "Ja", ""}));
  write("new.txt",
        source_of("en.tbl", {"one", "new", "three", "six", "four", "five!", "OK", "OK", "OK"}));
  const std::string before = read("de.txt");
  Result result = po({"sync", "--old", "old.txt", "--new=new.txt", "de.txt", "-o", "de2.txt"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(read("de2.txt"),
            source_of("de.tbl  the German table",
                      {"eins", "new", "drei", "sechs", "vier", "five!", "Ja", "Ja", "Ja"}));
  EXPECT_EQ(result.err,
            "new.txt:4: needs translation: its text is new\n"
            "new.txt:8: needs translation: its text is new\n");
  EXPECT_TRUE(read("de.txt") == before);
  result = po({"sync", "--old", "old.txt", "--new", "new.txt", "de.txt", "--fallback", "empty"});
  EXPECT_EQ(result.out, source_of("de.tbl  the German table",
                                  {"eins", "", "drei", "sechs", "vier", "", "Ja", "Ja", "Ja"}));
  EXPECT_EQ(po({"sync", "--new", "new.txt", "de.txt"}).status, 2);
}

// An empty original string is a string like any other to sync: where the
// originals align on it, it keeps its translation, empty or not, and its
// copies are told apart by where they stand, as a repeated text's are. A
// plural's forms past the original's two are such strings.
TEST_F(Po, SyncsEmptyOriginalStringsAsAnyOther) {
  struct Case {
    std::vector<std::string> old_original;
    std::vector<std::string> translation;
    std::vector<std::string> new_original;
    std::vector<std::string> synced;
    std::string listed;
  };
  const Case cases[] = {
      {{"A", "", "C"}, {"AA", "BB", "CC"}, {"A", "", "C"}, {"AA", "BB", "CC"}, ""},
      // Left empty, as a plural's unused slots are: nothing to translate.
      {{"A", "", "C"}, {"AA", "", "CC"}, {"A", "", "C"}, {"AA", "", "CC"}, ""},
      // Each copy keeps its own across an insertion.
      {{"", "X", ""},
       {"e1", "XX", "e2"},
       {"N", "", "X", ""},
       {"N", "e1", "XX", "e2"},
       "new.txt:3: needs translation: its text is new\n"},
      // A copy beyond the aligned ones takes the text's translation only
      // where every copy has the same.
      {{"", "X", ""},
       {"e1", "XX", "e2"},
       {"", "X", "", "X", ""},
       {"e1", "XX", "e2", "XX", ""},
       "new.txt:7: needs translation: its text is new here, and its other copies are translated "
       "otherwise\n"},
      {{"A", "", ""}, {"AA", "", ""}, {"A", "", "", "", "A"}, {"AA", "", "", "", "AA"}, ""},
      // The first empty string of the new original.
      {{"A"}, {"AA"}, {"A", ""}, {"AA", ""}, "new.txt:4: needs translation: its text is new\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.new_original));
    write("old.txt", source_of("en.tbl", c.old_original));
    write("de.txt", source_of("de.tbl", c.translation));
    write("new.txt", source_of("en.tbl", c.new_original));
    const Result result = po({"sync", "--old", "old.txt", "--new", "new.txt", "de.txt"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, source_of("de.tbl", c.synced));
    EXPECT_EQ(result.err, c.listed);
  }
  // By name, likewise.
  write("old.txt", source_of("en.tbl", {"A", "", "C"}));
  write("de.txt", source_of("de.tbl", {"AA", "BB", "CC"}));
  write("new.txt", source_of("en.tbl", {"", "C", "A"}));
  write("old.names", "a\nb\nc\n");
  write("new.names", "b\nc\na\n");
  const Result result = po({"sync", "--old", "old.txt", "--new", "new.txt", "--old-names",
                            "old.names", "--new-names", "new.names", "de.txt"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, source_of("de.tbl", {"BB", "CC", "AA"}));
  EXPECT_EQ(result.err, "");
}

// Every file a command writes is one its user can read: a new one gets
// 0666 masked by the umask, and one that -o replaces keeps its mode.
TEST_F(Po, WritesFilesWithTheModeTheUmaskGivesOrTheModeTheyHad) {
  if (test_support::windows_programs()) GTEST_SKIP() << "POSIX modes";
  namespace fs = std::filesystem;
  write("en.txt", source_of("en.tbl", {"one", "two"}));
  write("de.txt", source_of("de.tbl", {"eins", "zwei"}));
  write("new.txt", source_of("en.tbl", {"one", "two", "three"}));
  const std::vector<std::vector<std::string>> commands = {
      {"template", "en.txt", "-o", "out"},
      {"export", "--reference", "en.txt", "de.txt", "-o", "out"},
      {"sync", "--old", "en.txt", "--new", "new.txt", "de.txt", "-o", "out"},
      {"import", "--reference", "en.txt", "de.po", "-o", "out", "--target", "de.tbl"},
  };
  ASSERT_EQ(po({"export", "--reference", "en.txt", "de.txt", "-o", "de.po"}).status, 0);
  const mode_t umask_before = ::umask(027);
  for (const std::vector<std::string>& command : commands) {
    SCOPED_TRACE(command[0]);
    fs::remove(path("out"));
    const Result created = po(command);
    EXPECT_EQ(created.status, 0) << created.err;
    EXPECT_EQ(fs::status(path("out")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::permissions(path("out"), fs::perms::owner_read | fs::perms::owner_write |
                                     fs::perms::others_read | fs::perms::others_write);
    const Result replaced = po(command);
    EXPECT_EQ(replaced.status, 0) << replaced.err;
    EXPECT_EQ(fs::status(path("out")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read |
                  fs::perms::others_write);
  }
  ::umask(umask_before);
}

// Every command leaves its output as it was or writes it whole: a file
// given with -o is put in place once written, through a link to it, and a
// failed run leaves no file of its own behind; standard output receives
// nothing from a run that fails; a character device is written in place and
// a FIFO refused, never replaced.
TEST_F(Po, WritesItsOutputWholeOrLeavesItAsItWas) {
  if (test_support::windows_programs()) GTEST_SKIP() << "POSIX files";
  namespace fs = std::filesystem;
  write("en.txt", source_of("en.tbl", {"Hello", "World"}));
  write("bad.txt", source_of("en.tbl", {"Hello", "not \xff UTF-8"}));
  const std::string late_fault =
      "msgid \"Hello\"\nmsgstr \"Hallo\"\n\nmsgid \"World\"\nmsgstr \"a\\qb\"\n";
  write("late.po", late_fault);
  // Standard output, a file the shell opened: nothing from a failed run.
  const std::string to_file = path("out.txt").string();
  Result result = test_support::run_program(po_program(), {"template", "bad.txt"}, dir_, nullptr,
                                            to_file.c_str());
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(read("out.txt"), "");
  result = test_support::run_program(
      po_program(), {"import", "--reference", "en.txt", "late.po", "--target", "de.tbl"}, dir_,
      nullptr, to_file.c_str());
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(read("out.txt"), "");
  // A file given with -o, through a link: the link stays, the file it
  // leads to is replaced whole; failed runs leave no file of their own.
  write("real.po", "old");
  fs::create_symlink("real.po", path("link.po"));
  for (int run = 0; run < 5; ++run) {
    EXPECT_EQ(
        po({"import", "--reference", "en.txt", "late.po", "--target", "de.tbl", "-o", "link.po"})
            .status,
        1);
  }
  EXPECT_EQ(read("real.po"), "old");
  ASSERT_EQ(po({"template", "en.txt", "-o", "link.po"}).status, 0);
  EXPECT_TRUE(fs::is_symlink(path("link.po")));
  EXPECT_NE(read("real.po").find("msgid \"World\""), std::string::npos);
  // A file that outgrows the size limit: a message, not a signal. (The
  // limit, in blocks of 512 bytes, holds the message on standard error.)
  std::vector<std::string> many;
  for (int i = 0; i < 100; ++i) many.push_back("string number " + std::to_string(i));
  write("many.txt", source_of("en.tbl", many));
  result = test_support::run_host_program(
      "sh", {"-c", "ulimit -f 1; exec \"$0\" template many.txt -o big.pot", po_program()}, dir_);
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("big.pot: cannot be written: File too large"), std::string::npos)
      << result.err;
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir_)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"bad.txt", "en.txt", "late.po", "link.po", "many.txt",
                                             "out.txt", "real.po"}));
  // The null device is written in place; a FIFO is refused, even where
  // import would read line 1 from it, and stays.
  EXPECT_EQ(po({"template", "en.txt", "-o", "/dev/null"}).status, 0);
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"template", "en.txt", "-o", "fifo"},
        std::vector<std::string>{"import", "--reference", "en.txt", "late.po", "-o", "fifo"}}) {
    result = po(args);
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("fifo is a FIFO"), std::string::npos) << result.err;
  }
  EXPECT_TRUE(fs::is_fifo(path("fifo")));
}

// A PO file that is no regular file is read as it is copied, so that its
// first fault ends the copy: endless input ends at once, in bounded space.
TEST_F(Po, ReadsEndlessPoInputToItsFirstFault) {
  if (test_support::windows_programs()) GTEST_SKIP() << "POSIX devices and pipes";
  write("en.txt", source_of("en.tbl", {"Hello"}));
  Result result = po({"import", "--reference", "en.txt", "/dev/zero", "--target", "x.tbl"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "/dev/zero:1: error: a line that is no keyword, string or comment\n");
  result = test_support::run_host_program(
      "sh",
      {"-c",
       "yes 2>/dev/null | timeout 60 \"$0\" import --reference en.txt /dev/stdin --target x.tbl",
       po_program()},
      dir_);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "/dev/stdin:1: error: a line that is no keyword, string or comment\n");
  // A whole PO file from a pipe imports as from a file.
  const std::string po_text = "msgid \"Hello\"\nmsgstr \"Hallo\"\n";
  result = test_support::run_program(
      po_program(), {"import", "--reference", "en.txt", "/dev/stdin", "--target", "x.tbl"}, dir_,
      &po_text);
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, source_of("x.tbl", {"Hallo"}));
}

// 16,381 texts built to share one value of the former, unkeyed hash,
// each written back twice near the end: every command tells them apart,
// writes what it writes for any texts, and ends (the benchmark times them).
TEST_F(Po, KeepsApartAFullTableOfTextsBuiltToCollide) {
  std::vector<std::string> texts = test_support::colliding_strings(16379);
  texts.push_back(texts[5]);
  texts.push_back(texts[16000]);
  write("en.txt", source_of("en.tbl", texts));
  Result result = po({"template", "en.txt", "-o", "en.pot"});
  ASSERT_EQ(result.status, 0) << result.err;
  const std::string pot = read("en.pot");
  std::size_t entries = 0;
  for (std::size_t at = pot.find("\nmsgid \""); at != std::string::npos;
       at = pot.find("\nmsgid \"", at + 1)) {
    ++entries;
  }
  // One for each distinct text, behind the header's; the repeats are
  // their texts' second references.
  EXPECT_EQ(entries, 16379u);
  EXPECT_NE(pot.find("#: en.txt:8 en.txt:16382\n"), std::string::npos);
  // The original as its own translation comes back byte for byte.
  ASSERT_EQ(po({"export", "--reference", "en.txt", "en.txt", "-o", "en.po"}).status, 0);
  result = po({"import", "--reference", "en.txt", "en.po", "--target", "en.tbl"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_TRUE(result.out == read("en.txt"));
  write("en.tbl", test_support::table_of(texts));
  result =
      test_support::run_program(test_support::dump_program(), {"--statistics", "en.tbl"}, dir_);
  EXPECT_NE(result.out.find("strings that occur more than once: 2\n"
                            "entries that repeat an earlier string: 2\n"),
            std::string::npos)
      << result.out.substr(0, 400);
}

// The printf reader that the lint and export share judges each pair as
// msgfmt -c judges it in a c-format entry: a string that ends inside a
// conversion and the <inttypes.h> macros included.
TEST_F(Po, JudgesConversionsAsMsgfmtDoes) {
  if (host("msgfmt", {"--version"}).status != 0) GTEST_SKIP() << "msgfmt is missing";
  const struct {
    const char* original;
    const char* translation;
  } pairs[] = {
      {"%3d%% done", "Erledigt: %3d %"},
      {"%3d%% done", "Erledigt: %3d%%"},
      {"Done: %d", "Fertig: %"},
      {"%d%%", "%d%"},
      {"%s: %<PRId64> byte remains", "%s: ein Byte bleibt"},
      {"%s: %<PRId64> bytes remain", "%s: %<PRId64> Bytes bleiben"},
      {"%<PRIu32> of %<PRIu32>", "%2$<PRIu32> von %1$<PRIu32>"},
      {"%<PRId64>", "%<PRIi64>"},
      {"%<PRIx64>", "%<PRId64>"},
      {"%<PRId64>", "%lld"},
      {"%-8<PRIu64> items", "%-8<PRIu64> Dinge"},
      {"%d files", "%d Dateien"},
      {"%d files", "%s Dateien"},
      {"%5.2f%%", "%5.1f%%"},
      {"%*d", "%d"},
      {"%x", "%X"},
      {"%i", "%d"},
      {"%1$s %2$d", "%2$d %1$s"},
  };
  for (const auto& pair : pairs) {
    SCOPED_TRACE(std::string(pair.original) + " -> " + pair.translation);
    write("one.po",
          std::string("msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                      "#, c-format\nmsgid \"") +
              pair.original + "\"\nmsgstr \"" + pair.translation + "\"\n");
    const bool msgfmt_takes =
        host("msgfmt", {"-c", "--check-format", "-o", "/dev/null", "one.po"}).status == 0;
    write("en.txt", source_of("en.tbl", {pair.original}));
    write("de.txt", source_of("de.tbl", {pair.translation}));
    const Result linted = test_support::run_program(
        test_support::lint_program(), {"--no-table-file", "--reference", "en.txt", "de.txt"}, dir_);
    EXPECT_EQ(linted.out.find("[format]") == std::string::npos, msgfmt_takes) << linted.out;
    const Result exported = po({"export", "--reference", "en.txt", "de.txt"});
    EXPECT_EQ(exported.status, 0) << exported.err;
    EXPECT_EQ(exported.out.find("#, fuzzy") == std::string::npos, msgfmt_takes) << exported.out;
  }
  // An original that ends inside a conversion itself (as the text of a
  // catalog's system-dependent string reads) is followed, not blamed on its
  // translation.
  write("en.txt", source_of("en.tbl", {"%d at 0x%"}));
  write("de.txt", source_of("de.tbl", {"%d bei 0x%"}));
  const Result followed = test_support::run_program(
      test_support::lint_program(), {"--no-table-file", "--reference", "en.txt", "de.txt"}, dir_);
  EXPECT_EQ(followed.out.find("[format]"), std::string::npos) << followed.out;
}

// No program writes over a file it reads, or writes two outputs into one
// file, by any name: each such command is refused before it writes, naming
// both, and every file stays as it was. sync replaces its translation.
TEST_F(Po, WritesNoOutputOverAnInputOrAnotherOutput) {
  const std::string original = source_of("en.tbl", {"Hello", "Bye"});
  const std::string translation = source_of("de.tbl", {"Hallo", "Tschuess"});
  const std::string names_text = "hello\nbye\n";
  const auto reset = [&] {
    for (const char* name : {"x.lines", "y.out", "out.po"}) std::filesystem::remove(path(name));
    write("en.txt", original);
    write("de.txt", translation);
    write("en.names", names_text);
    ASSERT_EQ(po({"export", "--reference", "en.txt", "de.txt", "-o", "de.po"}).status, 0);
    write("t.tbl", test_support::table_of({"Hello", "Bye"}));
    // The export put a new file in de.po's place: the link is made anew.
    std::filesystem::remove(path("hard.po"));
    std::filesystem::create_hard_link(path("de.po"), path("hard.po"));
  };
  reset();
  const std::string exported = read("de.po");
  std::filesystem::create_symlink("en.txt", path("link.txt"));
  std::filesystem::create_directory(path("sub"));
  const std::string po_tool = po_program();
  const std::string names = test_support::names_program();
  const std::string dump = test_support::dump_program();
  const std::string lint = test_support::lint_program();
  const struct {
    std::string program;
    std::vector<std::string> args;
    const char* to;  // standard output appended to this file, or nullptr
    const char* said;
  } cases[] = {
      {po_tool,
       {"template", "en.txt", "-o", "en.txt"},
       nullptr,
       "-o en.txt is the original en.txt"},
      {po_tool,
       {"template", "en.txt", "-o", "link.txt"},
       nullptr,
       "-o link.txt is the original en.txt"},
      {po_tool,
       {"template", "link.txt", "-o", "sub/../en.txt"},
       nullptr,
       "is the original link.txt"},
      {po_tool,
       {"template", "en.txt", "--names", "en.names", "-o", "en.names"},
       nullptr,
       "-o en.names is the names file en.names"},
      {po_tool,
       {"export", "--reference", "en.txt", "de.txt", "-o", "de.txt"},
       nullptr,
       "-o de.txt is the translation de.txt"},
      {po_tool,
       {"import", "--reference", "en.txt", "de.po", "--target", "x.tbl", "-o", "en.txt"},
       nullptr,
       "-o en.txt is the original en.txt"},
      {po_tool,
       {"import", "--reference", "en.txt", "de.po", "--target", "x.tbl", "-o", "hard.po"},
       nullptr,
       "-o hard.po is the PO file de.po"},
      {po_tool,
       {"import", "--reference", "en.txt", "de.po", "--target", "x.tbl", "--lines", "de.po"},
       nullptr,
       "--lines de.po is the PO file de.po"},
      {po_tool,
       {"import", "--reference", "en.txt", "de.po", "--target", "x.tbl", "--lines", "x.lines", "-o",
        "./x.lines"},
       nullptr,
       "-o ./x.lines is --lines x.lines"},
      {po_tool,
       {"sync", "--old", "en.txt", "--new", "en.txt", "de.txt", "-o", "en.txt"},
       nullptr,
       "-o en.txt is the original en.txt"},
      {po_tool, {"template", "en.txt"}, "en.txt", "standard output is the original en.txt"},
      {names,
       {"en.names", "en.txt", "-o", "en.names"},
       nullptr,
       "-o en.names is the names file en.names"},
      {names,
       {"en.names", "en.txt", "-o", "link.txt"},
       nullptr,
       "-o link.txt is the original en.txt"},
      {names, {"en.names", "en.txt"}, "en.names", "standard output is the names file en.names"},
      {dump, {"t.tbl"}, "t.tbl", "standard output is the table t.tbl"},
      {lint,
       {"--no-table-file", "en.txt", "de.txt"},
       "de.txt",
       "standard output is the source de.txt"},
      {lint,
       {"--no-table-file", "--reference", "en.txt", "de.txt"},
       "en.txt",
       "standard output is the original en.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    // A shell's redirection of a Windows program's output is this system's.
    if (c.to != nullptr && test_support::windows_programs()) continue;
    reset();
    Result result;
    if (c.to != nullptr) {
      std::string command = "'" + c.program + "'";
      for (const std::string& arg : c.args) command += " '" + arg + "'";
      result = test_support::run_host_program("sh", {"-c", command + " >> " + c.to}, dir_);
    } else {
      result = test_support::run_program(c.program, c.args, dir_);
    }
    EXPECT_EQ(result.status, 2) << result.err;
    EXPECT_NE(result.err.find(std::string(c.said) + " itself: nothing is written"),
              std::string::npos)
        << result.err;
    EXPECT_EQ(read("en.txt"), original);
    EXPECT_EQ(read("de.txt"), translation);
    EXPECT_EQ(read("en.names"), names_text);
    EXPECT_EQ(read("de.po"), exported);
    EXPECT_EQ(read("t.tbl"), test_support::table_of({"Hello", "Bye"}));
    EXPECT_FALSE(std::filesystem::exists(path("x.lines")));
  }
  // sync reads its translation whole, and replaces it.
  reset();
  write("new.txt", source_of("en.tbl", {"Bye", "Hello"}));
  const Result synced =
      po({"sync", "--old", "en.txt", "--new", "new.txt", "de.txt", "-o", "de.txt"});
  EXPECT_EQ(synced.status, 0) << synced.err;
  EXPECT_EQ(read("de.txt"), source_of("de.tbl", {"Tschuess", "Hallo"}));
}

// An original saved with LF line ends keeps an LF in each string, which no
// entry of a PO file made from CR LF lines has: import names that cause,
// not msgmerge.
TEST_F(Po, SaysWhenOnlyTheOriginalsLfKeepsItsEntriesFromMatching) {
  write("crlf.txt", source_of("en.tbl", {"Hello", "Bye"}));
  write("de.po",
        "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
        "msgid \"Hello\"\nmsgstr \"Hallo\"\n\nmsgid \"Bye\"\nmsgstr \"Tschuess\"\n");
  write("lf.txt", "en.tbl\n2\nHello\nBye\n");
  Result result = po({"import", "--reference", "lf.txt", "de.po", "--target", "de.tbl"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err,
            "textbale-po: 2 strings of lf.txt end in an LF that de.po's entries lack: the "
            "original's lines end in LF alone, so each string keeps its LF; save it with CR LF "
            "line ends (for git, '*.txt text eol=crlf' in .gitattributes)\n");
  result = po({"import", "--reference", "crlf.txt", "de.po", "--target", "de.tbl"});
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.out, source_of("de.tbl", {"Hallo", "Tschuess"}));
}

// Entries that match no string are counted. Where the import has no names
// and every one of them carries a msgctxt that is a name, as a PO file
// made from a template written with names does, the count says to give
// the names: msgmerge would not help.
TEST_F(Po, SaysWhenTheEntriesThatMatchNoStringLookNamed) {
  write("en.txt", source_of("en.tbl", {"Hello", "Bye"}));
  write("en.names", "hello\nbye\n");
  write("other.names", "greeting\nfarewell\n");
  const std::string header =
      "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";
  const std::string named =
      "textbale-po: 2 entries of de.po match no string of en.txt: their msgctxt look like names: "
      "give --names (NAMES in textbale_add_tables)\n";
  const std::string merge =
      "textbale-po: 2 entries of de.po match no string of en.txt: run msgmerge with a new "
      "template\n";
  const struct {
    const char* what;
    std::string entries;
    const char* names;  // or nullptr
    std::string err;
  } cases[] = {
      {"every entry named, no names",
       "msgctxt \"hello\"\nmsgid \"Hello\"\nmsgstr \"Hallo\"\n\n"
       "msgctxt \"bye\"\nmsgid \"Bye\"\nmsgstr \"Tschuess\"\n",
       nullptr, named},
      {"one entry named, one matched",
       "msgctxt \"hello\"\nmsgid \"Hello\"\nmsgstr \"Hallo\"\n\n"
       "msgid \"Bye\"\nmsgstr \"Tschuess\"\n",
       nullptr,
       "textbale-po: 1 entry of de.po matches no string of en.txt: its msgctxt looks like a name: "
       "give --names (NAMES in textbale_add_tables)\n"},
      {"one of them without a context",
       "msgctxt \"hello\"\nmsgid \"Hello\"\nmsgstr \"Hallo\"\n\n"
       "msgid \"Gone\"\nmsgstr \"Weg\"\n",
       nullptr, merge},
      {"a context that is no name",
       "msgctxt \"hello\"\nmsgid \"Hello\"\nmsgstr \"Hallo\"\n\n"
       "msgctxt \"file menu\"\nmsgid \"Bye\"\nmsgstr \"Tschuess\"\n",
       nullptr, merge},
      {"names given, other names",
       "msgctxt \"hello\"\nmsgid \"Hello\"\nmsgstr \"Hallo\"\n\n"
       "msgctxt \"bye\"\nmsgid \"Bye\"\nmsgstr \"Tschuess\"\n",
       "other.names", merge},
      {"names given, the names",
       "msgctxt \"hello\"\nmsgid \"Hello\"\nmsgstr \"Hallo\"\n\n"
       "msgctxt \"bye\"\nmsgid \"Bye\"\nmsgstr \"Tschuess\"\n",
       "en.names", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    write("de.po", header + c.entries);
    std::vector<std::string> args = {"import", "--reference", "en.txt",
                                     "de.po",  "--target",    "de.tbl"};
    if (c.names != nullptr) args.insert(args.end(), {"--names", c.names});
    const Result result = po(args);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, c.err);
  }
  // A template written with names, imported without them, as a
  // translator's copy of it would be.
  const Result pot = po({"template", "en.txt", "--names", "en.names"});
  ASSERT_EQ(pot.status, 0) << pot.err;
  write("de.po", pot.out);
  const Result result = po({"import", "--reference", "en.txt", "de.po", "--target", "de.tbl"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, named);
  EXPECT_EQ(result.out, source_of("de.tbl", {"Hello", "Bye"}));
}

// A names file of gettext contexts keys each entry by its string's own
// context and text, as gettext does: a gettext catalog imports as it
// stands, msgmerge keeps it whole against the template, and strings of one
// key share one entry.
TEST_F(Po, KeysEntriesByTheGettextContextsOfTheNames) {
  write("en.txt", source_of("en.tbl", {"Open", "Open", "May", "Open", "switch"}));
  write("en.names",
        "#! gettext-contexts\n"
        "menu_open \"menu\" The menu item\n"
        "door_open -\n"
        "may \"abbreviated month name\" Three letters\n"
        "open_again \"menu\"\n"
        "switch_key \"switch\"\n");
  // As xgettext and msginit make it, with a context no name could be.
  const std::string gettext_po =
      "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
      "msgctxt \"menu\"\nmsgid \"Open\"\nmsgstr \"\xc3\x96"
      "ffnen\"\n\n"
      "msgid \"Open\"\nmsgstr \"Aufmachen\"\n\n"
      "msgctxt \"abbreviated month name\"\nmsgid \"May\"\nmsgstr \"Mai\"\n\n"
      "msgctxt \"switch\"\nmsgid \"switch\"\nmsgstr \"Schalter\"\n";
  write("de.po", gettext_po);
  const std::string de = source_of("de.tbl", {"\xc3\x96"
                                              "ffnen",
                                              "Aufmachen", "Mai",
                                              "\xc3\x96"
                                              "ffnen",
                                              "Schalter"});
  Result result =
      po({"import", "--reference", "en.txt", "de.po", "--names", "en.names", "--target", "de.tbl"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.out, de);

  // The template gives each key one entry, and msgmerge keeps every
  // translation of the catalog, none fuzzy or obsolete.
  result = po({"template", "en.txt", "--names", "en.names", "-o", "en.pot"});
  ASSERT_EQ(result.status, 0) << result.err;
  const std::string pot = read("en.pot");
  EXPECT_NE(pot.find("#. The menu item\n#: en.txt:3 en.txt:6\nmsgctxt \"menu\"\nmsgid \"Open\"\n"),
            std::string::npos)
      << pot;
  EXPECT_NE(pot.find("\n\n#: en.txt:4\nmsgid \"Open\"\n"), std::string::npos) << pot;
  EXPECT_EQ(host("msgfmt", {"--check", "-o", "/dev/null", "en.pot"}).status, 0);
  ASSERT_EQ(host("msgmerge", {"-q", "-o", "merged.po", "de.po", "en.pot"}).status, 0);
  const std::string merged = read("merged.po");
  EXPECT_EQ(merged.find("fuzzy"), std::string::npos) << merged;
  EXPECT_EQ(merged.find("#~"), std::string::npos) << merged;
  result = po({"import", "--reference", "en.txt", "merged.po", "--names", "en.names", "--target",
               "de.tbl"});
  EXPECT_EQ(result.out, de);

  // export writes the same keys, and comes back whole.
  write("de.txt", de);
  result = po({"export", "--reference", "en.txt", "de.txt", "--names", "en.names", "-o", "de2.po"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(host("msgfmt", {"--check", "-o", "/dev/null", "de2.po"}).status, 0);
  result = po(
      {"import", "--reference", "en.txt", "de2.po", "--names", "en.names", "--target", "de.tbl"});
  EXPECT_EQ(result.out, de);
}

// A flag before a name says whether its string is a C format, over what
// its text would say: template writes it, export and the lint hold the
// conversions by it.
TEST_F(Po, TakesTheFormatFlagsOfTheNames) {
  write("en.txt", source_of("en.tbl", {"100% done", "Saved %s", "Plain"}));
  write("en.names",
        "# the first is no format, whatever xgettext would say\n#, no-c-format\ndone\n"
        "saved\n#, fuzzy, c-format\n\nplain\n");
  Result result = po({"template", "en.txt", "--names", "en.names"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("#: en.txt:3\nmsgctxt \"done\""), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("#: en.txt:4\n#, c-format\nmsgctxt \"saved\""), std::string::npos);
  EXPECT_NE(result.out.find("#: en.txt:5\n#, c-format\nmsgctxt \"plain\""), std::string::npos);
  write("de.txt", source_of("de.tbl", {"100 % fertig", "Gespeichert", "Schlicht %d"}));
  result = po({"export", "--reference", "en.txt", "de.txt", "--names", "en.names", "-o", "de.po"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err,
            "de.txt:4: warning: exported as fuzzy: its printf conversions differ from the "
            "original's\n"
            "de.txt:5: warning: exported as fuzzy: its printf conversions differ from the "
            "original's\n");
  EXPECT_EQ(host("msgfmt", {"-c", "-o", "/dev/null", "de.po"}).status, 0);
  result = lint({"--reference", "en.txt", "--names", "en.names", "--no-table-file", "de.txt"});
  EXPECT_EQ(result.out.find("de.txt:3:"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("de.txt:4: error: "), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("de.txt:5: error: "), std::string::npos) << result.out;
}

// expand writes gettext's system-dependent directives as the letters the
// macros file gives, position, flags, width and precision kept, in a
// source in escapes alone.
TEST_F(Po, ExpandsTheInttypesMacrosOfASourceInEscapes) {
  write("en.txt",
        "en.tbl po-escapes\r\n3\r\n%<PRIu64> bytes\\n\r\n"
        "%2$-8.3<PRIx32> and %1$<PRId8>, 100%%\r\nplain %s <PRIu64> %<PRIu64\r\n");
  write("macros", "# as glibc gives them on x86_64\nPRIu64 lu\nPRIx32 x\nPRId8 d\n");
  Result result = po({"expand", "en.txt", "--macros", "macros"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out,
            "en.tbl po-escapes\r\n3\r\n%lu bytes\\n\r\n%2$-8.3x and %1$d, 100%%\r\n"
            "plain %s <PRIu64> %<PRIu64\r\n");
  const std::pair<std::string, std::string> refused[] = {
      {"PRIfoo lu\n", "macros:1: error: a line is no macro of <inttypes.h> and its letters\n"},
      {"PRIu64 lu\n", "en.txt:4: error: %<PRIx32> is no macro the macros file gives\n"},
  };
  for (const auto& [macros, message] : refused) {
    write("macros", macros);
    result = po({"expand", "en.txt", "--macros", "macros"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, message);
  }
  write("plain.txt", source_of("en.tbl", {"%<PRIu64>"}));
  result = po({"expand", "plain.txt", "--macros", "macros"});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("plain.txt:1: error: expand takes a source in PO's escapes"),
            std::string::npos);
}

// A "%<" and a later ">" around what is no macro's name are text, as in
// the plural rule of Russian or Polish, which every table of such a PO
// file holds; the macros beside them are still expanded.
TEST_F(Po, ExpandsNoMacroWhereTheAnglesHoldNoName) {
  const std::pair<std::string, std::string> cases[] = {
      {"nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && "
       "(n%100<10 || n%100>=20) ? 1 : 2);",
       "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && "
       "(n%100<10 || n%100>=20) ? 1 : 2);"},
      {"n%10<=4 and %<PRIu64> files", "n%10<=4 and %lu files"},
      {"%<PRIu64> of %< 5 > and %<>", "%lu of %< 5 > and %<>"},
  };
  write("macros", "PRIu64 lu\n");
  for (const auto& [string, expanded] : cases) {
    write("en.txt", "en.tbl po-escapes\r\n1\r\n" + string + "\r\n");
    const Result result = po({"expand", "en.txt", "--macros", "macros"});
    ASSERT_EQ(result.status, 0) << string << "\n" << result.err;
    EXPECT_EQ(result.out, "en.tbl po-escapes\r\n1\r\n" + expanded + "\r\n");
  }
}

// The longest context and text make one key of both strings, read back
// whole where their hashes meet.
TEST_F(Po, GroupsStringsOfTheLongestContextsAndTexts) {
  const std::string text(16381, 't');
  const std::string context(16381, 'c');
  write("en.txt", source_of("en.tbl", {text, text, text}));
  write("en.names", "#! gettext-contexts\na \"" + context + "\"\nb \"" + context + "\"\nc -\n");
  const Result result = po({"template", "en.txt", "--names", "en.names", "-o", "en.pot"});
  ASSERT_EQ(result.status, 0) << result.err;
  const std::string pot = read("en.pot");
  EXPECT_NE(pot.find("#: en.txt:3 en.txt:4\nmsgctxt"), std::string::npos);
  EXPECT_NE(pot.find("\n\n#: en.txt:5\nmsgid"), std::string::npos);
  EXPECT_EQ(host("msgfmt", {"--check", "-o", "/dev/null", "en.pot"}).status, 0);
}

// Sources in PO's escapes carry strings with line breaks and CRs through
// export, import and sync, each translation in its original's form, and
// a plain translation of such an original comes back in escapes.
TEST_F(Po, CarriesSourcesInEscapes) {
  const std::string en =
      "en.tbl po-escapes\r\n5\r\nHello\\nWorld\r\nTab\\there %<PRIu64>\r\nCR\\r\r\n"
      "a\\\\b \\\"q\\\"\r\n\r\n";
  const std::string de =
      "de.tbl po-escapes\r\n5\r\nHallo\\nWelt\r\nTab\\thier %<PRIu64>\r\n\r\n"
      "a\\\\b \\\"z\\\"\r\n\r\n";
  write("en.txt", en);
  write("de.txt", de);
  Result result =
      po({"export", "--reference", "en.txt", "de.txt", "--language", "de", "-o", "de.po"});
  ASSERT_EQ(result.status, 0) << result.err;
  const std::string exported = read("de.po");
  EXPECT_NE(
      exported.find("msgid \"\"\n\"Hello\\n\"\n\"World\"\nmsgstr \"\"\n\"Hallo\\n\"\n\"Welt\"\n"),
      std::string::npos)
      << exported;
  EXPECT_NE(exported.find("msgid \"a\\\\b \\\"q\\\"\"\nmsgstr \"a\\\\b \\\"z\\\"\"\n"),
            std::string::npos)
      << exported;
  EXPECT_EQ(host("msgfmt", {"-c", "-o", "/dev/null", "de.po"}).status, 0);
  // Back, to the same bytes, the untranslated string taking the original's.
  const std::string imported =
      "de.tbl po-escapes\r\n5\r\nHallo\\nWelt\r\nTab\\thier %<PRIu64>\r\nCR\\r\r\n"
      "a\\\\b \\\"z\\\"\r\n\r\n";
  result = po({"import", "--reference", "en.txt", "de.po", "--target", "de.tbl"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, imported);

  // A plain translation's line 1 gains the word, and its strings escapes.
  write("plain.txt", "de.tbl  German\r\n5\r\nx\r\ny\r\n\r\n\r\n\r\n");
  result = po({"import", "--reference", "en.txt", "de.po", "-o", "plain.txt"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(read("plain.txt"), imported);

  // A plain original's translation is plain, whatever line 1 held before.
  write("en_plain.txt", source_of("en.tbl", {"Yes"}));
  write("yes.po",
        "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
        "msgid \"Yes\"\nmsgstr \"Ja\"\n");
  write("ja.txt", "ja.tbl po-escapes\r\n1\r\nx\r\n");
  result = po({"import", "--reference", "en_plain.txt", "yes.po", "-o", "ja.txt"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(read("ja.txt"), "ja.tbl\r\n1\r\nJa\r\n");

  // sync carries each translation over an insertion, in escapes.
  write("en2.txt",
        "en.tbl po-escapes\r\n6\r\nNew\\n\r\nHello\\nWorld\r\nTab\\there %<PRIu64>\r\nCR\\r\r\n"
        "a\\\\b \\\"q\\\"\r\n\r\n");
  result = po({"sync", "--old", "en.txt", "--new", "en2.txt", "de.txt", "-o", "de2.txt"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(read("de2.txt"),
            "de.tbl po-escapes\r\n6\r\nNew\\n\r\nHallo\\nWelt\r\nTab\\thier %<PRIu64>\r\nCR\\r\r\n"
            "a\\\\b \\\"z\\\"\r\n\r\n");
}

// -o - is standard output, as in gettext's tools; ./- is a file named -.
TEST_F(Po, WritesStandardOutputForADash) {
  write("en.txt", source_of("en.tbl", {"Hello"}));
  const Result plain = po({"template", "en.txt"});
  ASSERT_EQ(plain.status, 0);
  Result result = po({"template", "en.txt", "-o", "-"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, plain.out);
  EXPECT_FALSE(std::filesystem::exists(path("-")));
  result = po({"template", "en.txt", "-o", "./-"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(read("-"), plain.out);
}

// A PO file holds as many entries as its index takes, obsolete ones
// counted, 131,072: one more is refused, naming the limit.
TEST_F(Po, TakesPoFilesOfMoreEntriesThanTablesHoldStrings) {
  write("en.txt", source_of("en.tbl", {"Hello"}));
  const auto po_file = [](std::size_t obsolete) {
    std::string text =
        "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
        "msgid \"Hello\"\nmsgstr \"Hallo\"\n";
    for (std::size_t i = 0; i < obsolete; ++i) {
      text += "\n#~ msgid \"Old " + std::to_string(i) + "\"\n#~ msgstr \"Alt\"\n";
    }
    return text;
  };
  // The live entry and the obsolete ones; the header is no entry of them.
  write("de.po", po_file(131072 - 1));
  Result result = po({"import", "--reference", "en.txt", "de.po", "--target", "de.tbl"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, source_of("de.tbl", {"Hallo"}));
  write("de.po", po_file(131072));
  result = po({"import", "--reference", "en.txt", "de.po", "--target", "de.tbl"});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("more entries than 131072, live and obsolete together"),
            std::string::npos)
      << result.err;
}

// Two texts are one only when their bytes agree: texts that hash alike
// (built so, as anyone can) and keys whose bytes read alike across the
// context separator keep their own translations.
TEST_F(Po, TellsApartTextsThatHashAlike) {
  const auto [x, y] = test_support::colliding_strings();
  write("en.txt", source_of("en.tbl", {x, y}));
  write("de.txt", source_of("de.tbl", {"Ix", "Iy"}));
  // template: no occurrence context for the second.
  Result result = po({"template", "en.txt"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out.find("occurrence"), std::string::npos) << result.out;
  // export, msgfmt, import: each its own.
  ASSERT_EQ(po({"export", "--reference", "en.txt", "de.txt", "-o", "de.po"}).status, 0);
  EXPECT_EQ(host("msgfmt", {"--check", "-o", "de.mo", "de.po"}).status, 0);
  result = po({"import", "--reference", "en.txt", "de.po", "--target", "de.tbl"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, source_of("de.tbl", {"Ix", "Iy"}));
  // sync: moved, each keeps its own; alone, the other takes nothing.
  write("swapped.txt", source_of("en.tbl", {y, x}));
  result = po({"sync", "--old", "en.txt", "--new", "swapped.txt", "de.txt"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, source_of("de.tbl", {"Iy", "Ix"}));
  write("only-x.txt", source_of("en.tbl", {x}));
  write("only-y.txt", source_of("en.tbl", {y}));
  write("de-x.txt", source_of("de.tbl", {"Ix"}));
  result = po({"sync", "--old", "only-x.txt", "--new", "only-y.txt", "de-x.txt"});
  EXPECT_EQ(result.out, source_of("de.tbl", {y}));
  EXPECT_EQ(result.err, "only-y.txt:3: needs translation: its text is new\n");
  // A string that holds the separator reads as the key of a repeat.
  write("old.txt", source_of("en.tbl", {"occurrence 2\x04Hello"}));
  write("secret.txt", source_of("de.tbl", {"GEHEIM"}));
  write("new.txt", source_of("en.tbl", {"Hello", "Hello"}));
  result = po({"sync", "--old", "old.txt", "--new", "new.txt", "secret.txt"});
  EXPECT_EQ(result.out, source_of("de.tbl", {"Hello", "Hello"}));
  EXPECT_EQ(result.err,
            "new.txt:3: needs translation: its text is new\n"
            "new.txt:4: needs translation: its text is new\n");
}

// Translations that msgfmt --check takes come back from export and import
// as they were, however many conversions they hold; those it refuses are
// exported fuzzy, with a warning.
TEST_F(Po, ExportsWhatMsgfmtChecksAsItChecksIt) {
  std::string many;
  for (int i = 0; i < 40; ++i) many += "%d ";
  write("en.txt", source_of("en.tbl", {many, "\n", "line\n"}));
  write("de.txt", source_of("de.tbl", {many + "!", "x\n", "Zeile"}));
  const Result exported = po({"export", "--reference", "en.txt", "de.txt", "-o", "de.po"});
  EXPECT_EQ(exported.status, 0) << exported.err;
  EXPECT_EQ(exported.err,
            "de.txt:4: warning: exported as fuzzy: one of the string and the original begins with "
            "an LF, the other not\n"
            "de.txt:5: warning: exported as fuzzy: one of the string and the original ends in an "
            "LF, the other not\n");
  const Result checked = host("msgfmt", {"--check", "-o", "de.mo", "de.po"});
  EXPECT_EQ(checked.status, 0) << checked.err;
  // The fuzzy ones come back as the fallback.
  const Result imported = po({"import", "--reference", "en.txt", "de.po", "--target", "de.tbl"});
  EXPECT_EQ(imported.out, source_of("de.tbl", {many + "!", "\n", "line\n"}));
}

// A translation that adds a %n goes out fuzzy whatever its original is,
// and so comes back as the fallback; a time format's %n is a line break.
TEST_F(Po, ExportsFuzzyATranslationThatAddsAPercentN) {
  write("en.txt", source_of("en.tbl", {"Done", "100% done", "%d of %d", "%H:%M", "%s: %n"}));
  write("de.txt", source_of("de.tbl", {"Fertig%n", "100%n fertig", "%d von %d%hn", "%H.%M Uhr%n",
                                       "%s : %n"}));
  const Result exported = po({"export", "--reference", "en.txt", "de.txt", "-o", "de.po"});
  EXPECT_EQ(exported.status, 0) << exported.err;
  const std::string why =
      "warning: exported as fuzzy: it holds a %n conversion that the original lacks, through "
      "which printf writes to memory\n";
  EXPECT_EQ(exported.err, "de.txt:3: " + why + "de.txt:4: " + why + "de.txt:5: " + why);
  const std::string po_text = read("de.po");
  EXPECT_NE(po_text.find("#, fuzzy\nmsgid \"Done\"\nmsgstr \"Fertig%n\"\n"), std::string::npos)
      << po_text;
  EXPECT_NE(po_text.find("#, fuzzy, c-format\nmsgid \"100% done\"\n"), std::string::npos)
      << po_text;
  EXPECT_NE(po_text.find("#, fuzzy, c-format\nmsgid \"%d of %d\"\n"), std::string::npos) << po_text;
  EXPECT_NE(po_text.find("#: en.txt:6\nmsgid \"%H:%M\"\n"), std::string::npos) << po_text;
  EXPECT_NE(po_text.find("#: en.txt:7\n#, c-format\nmsgid \"%s: %n\"\n"), std::string::npos)
      << po_text;
  if (!test_support::windows_programs()) {
    const Result checked = host("msgfmt", {"--check", "-o", "de.mo", "de.po"});
    EXPECT_EQ(checked.status, 0) << checked.err;
  }
  const Result imported = po({"import", "--reference", "en.txt", "de.po", "--target", "de.tbl"});
  EXPECT_EQ(imported.out,
            source_of("de.tbl", {"Done", "100% done", "%d of %d", "%H.%M Uhr%n", "%s : %n"}));
}

// Tables of older programs in legacy code pages: converted to the PO
// file's UTF-8 and back, by the system's converter.
TEST_F(Po, ConvertsLegacyCodePagesBothWays) {
  write("en.txt", source_of("en.tbl", {"Hello", "Over"}));
  // Привет and "über" in CP1251 and CP437.
  const std::vector<std::string> russian = {"\xcf\xf0\xe8\xe2\xe5\xf2", "\xcd\xe0\xe4"};
  write("ru.txt", source_of("ru.tbl", russian));
  ASSERT_EQ(po({"export", "--charset", "CP1251", "--reference", "en.txt", "ru.txt", "-o", "ru.po"})
                .status,
            0);
  EXPECT_NE(read("ru.po").find("msgstr \"\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82\""),
            std::string::npos);
  EXPECT_EQ(host("msgfmt", {"--check", "-o", "/dev/null", "ru.po"}).status, 0);
  EXPECT_EQ(
      po({"import", "--charset=CP1251", "--reference", "en.txt", "ru.po", "--target", "ru.tbl"})
          .out,
      source_of("ru.tbl", russian));
  // Without --charset such a source is refused, with a hint.
  EXPECT_EQ(po({"export", "--reference", "en.txt", "ru.txt"}).status, 1);
  // A character that the code page lacks, at its entry's line.
  write("de.po",
        "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
        "msgid \"Hello\"\nmsgstr \"\xc3\xbc\"\n\nmsgid \"Over\"\nmsgstr \"\xe2\x82\xac\"\n");
  const Result result =
      po({"import", "--charset", "CP437", "--reference", "en.txt", "de.po", "--target", "de.tbl"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "de.po:7: error: the msgstr does not convert from UTF-8 to CP437\n");
  EXPECT_EQ(po({"template", "--charset", "NO-SUCH-PAGE", "en.txt"}).status, 2);
  // A character that becomes a byte ending a source line in the code page:
  // U+008E is 0x0A, an LF, in CP037; "ab" there is 0x81 0x82.
  // (iconv's table of CP037.)
  if (!test_support::windows_programs()) {
    write("ebcdic.txt", "en.tbl\r\n1\r\n\x81\x82\r\n");
    write("ebcdic.po",
          "msgid \"ab\"\nmsgstr \"a\xc2\x8e"
          "b\"\n");
    const Result lf = po({"import", "--charset", "CP037", "--reference", "ebcdic.txt", "ebcdic.po",
                          "--target", "de.tbl", "-o", "ebcdic-de.txt"});
    EXPECT_EQ(lf.status, 0);
    EXPECT_EQ(lf.err,
              "ebcdic.po:1: warning: the msgstr, converted from UTF-8 to CP037, holds a CR, an LF "
              "or a NUL, which end a source line's string: the string takes the fallback\n");
    EXPECT_EQ(read("ebcdic-de.txt"), "de.tbl\r\n1\r\n\x81\x82\r\n");
  }
  // Names that iconv would take for a lossy conversion or the locale's code
  // page are no code pages, for textbale-po and textbale-dump alike.
  write("en.tbl", "");
  ASSERT_EQ(test_support::run_program(test_support::textbale_program(), {"en.txt"}, dir_).status,
            0);
  for (const char* name : {"ASCII//TRANSLIT", "UTF-8//IGNORE", ""}) {
    SCOPED_TRACE(name);
    const Result refused = po({"template", "--charset", name, "en.txt", "-o", "en.pot"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("--charset takes the name of a code page"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(path("en.pot")));
    EXPECT_EQ(test_support::run_program(test_support::dump_program(),
                                        {"--list", "--charset", name, "en.tbl"}, dir_)
                  .status,
              2);
  }
  // A PO file in another charset than UTF-8 is read converted.
  write("latin.po",
        "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=ISO-8859-1\\n\"\n\n"
        "msgid \"Hello\"\nmsgstr \"Gr\xfc\xdf dich\"\n");
  EXPECT_EQ(po({"import", "--reference", "en.txt", "latin.po", "--target", "de.tbl"}).out,
            source_of("de.tbl", {"Gr\xc3\xbc\xc3\x9f dich", "Over"}));
}

// PO files as translators' tools write them.
TEST_F(Po, ReadsWhatTranslatorsToolsWrite) {
  write("en.txt", source_of("en.tbl", {"Hello", "A long one", "OK", "OK", "%d files", "gone"}));
  write("de.po",
        "# Translator's comment\r\n"
        "msgid \"\"\r\n"
        "msgstr \"Content-Type: text/plain; charset=utf-8\\n\"\r\n"
        "\r\n"
        "#. extracted\r\n"
        "#: en.txt:3\r\n"
        "#| msgid \"Hallo\"\r\n"
        "msgid \"Hello\"\r\n"
        "msgstr \"Hallo\"\r\n"
        "\r\n"
        "msgid \"\"\r\n"
        "\"A long \"\r\n"
        "\"one\"\r\n"
        "msgstr \"\"\r\n"
        "\"Ein \"\r\n"
        "\"langer\"\r\n"
        "\r\n"
        "msgid \"OK\"\r\n"
        "msgstr \"Gut\"\r\n"
        "msgctxt \"occurrence 2\"\r\n"
        "msgid \"OK\"\r\n"
        "msgstr \"Ja\"\r\n"
        "\r\n"
        "#, fuzzy, c-format\r\n"
        "msgid \"%d files\"\r\n"
        "msgstr \"%d Dateien\"\r\n"
        "\r\n"
        "#~ msgid \"old\"\r\n"
        "#~ msgstr \"alt\"\r\n"
        "\r\n"
        "msgid \"unused\"\r\n"
        "msgstr \"ungenutzt\"\r\n");
  const Result result = po({"import", "--reference", "en.txt", "de.po", "--target", "de.tbl"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out,
            source_of("de.tbl", {"Hallo", "Ein langer", "Gut", "Ja", "%d files", "gone"}));
  EXPECT_EQ(result.err,
            "de.po:20: warning: an entry of an occurrence context, a copy of a text translated "
            "otherwise: msgmerge with a new template keeps the first copy's translation and makes "
            "the others obsolete; only names keep copies of a text apart\n"
            "textbale-po: 1 entry of de.po matches no string of en.txt: run msgmerge with a new "
            "template\n");
}

// A command line that asks for something the command does not do is a
// usage error, exit 2, with nothing written: an option of another command,
// and a --target that textbale could not read back from line 1.
TEST_F(Po, RefusesOptionsOfOtherCommandsAndTargetsLine1CannotHold) {
  write("en.txt", source_of("en.tbl", {"Hello"}));
  write("de.po", "msgid \"Hello\"\nmsgstr \"Hallo\"\n");
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"sync", "--old", "en.txt", "--reference", "en.txt", "de.txt"},
       "sync takes no option --reference"},
      {{"template", "en.txt", "--reference", "en.txt"}, "template takes no option --reference"},
      {{"template", "en.txt", "--target", "x.tbl"}, "template takes no option --target"},
      {{"export", "--reference", "en.txt", "de.txt", "--fallback", "empty"},
       "export takes no option --fallback"},
      {{"import", "--reference", "en.txt", "de.po", "--new", "en.txt", "--target", "x.tbl"},
       "import takes no option --new"},
      {{"import", "--reference", "en.txt", "de.po", "--target", ""}, "--target takes a table name"},
      {{"import", "--reference", "en.txt", "de.po", "--target", "x.tbl\r\n2"},
       "--target takes a table name"},
      {{"import", "--reference", "en.txt", "de.po", "--target", "a b.tbl"},
       "--target takes a table name"},
      {{"import", "--reference", "en.txt", "de.po", "--target", std::string(256, 'x')},
       "at most 255 characters"},
      // A line end in a header's value would add fields to the header.
      {{"export", "--reference", "en.txt", "de.txt", "--language", "de\n\"\n\"Plural-Forms: x"},
       "--language takes no control byte (a line end, a tab), as in de\\012\"\\012\"Plural"},
      {{"import", "--reference", "en.txt", "de.po", "--target", "x\x01.tbl"},
       "--target takes no control byte"},
  };
  for (const auto& [args, message] : cases) {
    SCOPED_TRACE(args[0] + " " + args[args.size() - 1]);
    std::vector<std::string> with_output = args;
    with_output.insert(with_output.end(), {"-o", "out.txt"});
    const Result result = po(with_output);
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find(message), std::string::npos) << result.err;
    EXPECT_FALSE(std::filesystem::exists(path("out.txt")));
  }
  // The longest name line 1 holds is written whole.
  const std::string longest(255, 'n');
  const Result result = po({"import", "--reference", "en.txt", "de.po", "--target", longest});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, source_of(longest, {"Hallo"}));
}

// Bad input: a clear error at its line, and nothing written.
TEST_F(Po, RefusesBadInputWithItsLine) {
  write("en.txt", source_of("en.tbl", {"Hello", "line\n"}));
  write("de.txt", "de.tbl\r\n2\r\nold\r\nalt\n");
  const std::string head = "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";
  const std::pair<std::string, std::string> cases[] = {
      {"msgid \"Hello\nmsgstr \"x\"\n",
       "de.po:4: error: the string is not closed: no double quote ends it\n"},
      {"msgid \"Hello\"\nmsgstr \"a\\qb\"\n", "de.po:5: error: unknown escape \\q in a string\n"},
      {"msgstr \"x\"\n", "de.po:4: error: msgstr without msgid\n"},
      {"msgid \"Hello\"\nmsgstr \"a\"\n\nmsgid \"Hello\"\nmsgstr \"b\"\n",
       "de.po:7: error: a duplicate of the entry at line 4\n"},
      {"msgid \"Hello\"\nmsgstr \"a\\n\"\n",
       "de.po:4: error: the msgstr ends in an LF that its msgid does not have\n"},
      {"msgid \"Hello\"\n", "de.po:4: error: the entry has no msgstr\n"},
      {"bogus\n", "de.po:4: error: a line that is no keyword, string or comment\n"},
  };
  // What msgfmt refuses too, in its own reading.
  const std::pair<std::string, std::string> msgfmt_refuses[] = {
      {"msgid \"Hello\"\nmsgstr \"a\xff\"\n",
       "de.po:5: error: bytes that are no UTF-8, the charset the header names\n"},
      {"#, fuzzy\nmsgid \"Other\"\nmsgstr \"\xc3(\"\n",
       "de.po:6: error: bytes that are no UTF-8, the charset the header names\n"},
      {"msgid \"line\\n\"\nmsgstr \"Zeile\"\n",
       "de.po:4: error: the msgid ends in an LF that its msgstr does not have\n"},
      {"msgid \"Other\\n\"\nmsgstr \"unused\"\n",
       "de.po:4: error: the msgid ends in an LF that its msgstr does not have\n"},
      {"msgid \"Hello\"\nmsgstr \"a\\?\"\n", "de.po:5: error: unknown escape \\? in a string\n"},
      {"msgid \"Hello\"\nmsgstr \"a\\'\"\n", "de.po:5: error: unknown escape \\' in a string\n"},
      {"msgid \"Hello\"\n# translator's note\nmsgstr \"a\"\n",
       "de.po:5: error: a comment inside the entry, where its msgstr should be\n"},
      {"msgid \"\"\nmsgstr \"Language: de\\n\"\n",
       "de.po:4: error: a duplicate of the header at line 1\n"},
      {"msgid \"Hello\"\nmsgstr \"a\"\n\n#~ msgid \"Hello\"\n#~ msgstr \"b\"\n",
       "de.po:7: error: a duplicate of the entry at line 4\n"},
      {"#~ msgid \"Old\"\n#~ msgstr \"a\"\n\n#~ msgid \"Old\"\n#~ msgstr \"b\"\n",
       "de.po:7: error: a duplicate of the entry at line 4\n"},
      {"msgid \"Hello\"\n#~ msgstr \"a\"\n",
       "de.po:5: error: inconsistent use of #~: an entry obsolete in part\n"},
      {"msgctxt \"a\\x04\"\nmsgid \"Hello\"\nmsgstr \"x\"\n",
       "de.po:4: error: the key holds the byte 0x04, gettext's context separator, which msgfmt "
       "refuses\n"},
  };
  for (const auto& [entries, message] : cases) {
    SCOPED_TRACE(entries);
    write("de.po", head + entries);
    const Result result = po({"import", "--reference", "en.txt", "de.po", "-o", "de.txt"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, message);
    EXPECT_EQ(read("de.txt"), "de.tbl\r\n2\r\nold\r\nalt\n");
  }
  for (const auto& [entries, message] : msgfmt_refuses) {
    SCOPED_TRACE(entries);
    write("de.po", head + entries);
    EXPECT_NE(host("msgfmt", {"-o", "de.mo", "de.po"}).status, 0);
    const Result result = po({"import", "--reference", "en.txt", "de.po", "-o", "de.txt"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, message);
    EXPECT_EQ(read("de.txt"), "de.tbl\r\n2\r\nold\r\nalt\n");
  }
  // And what it takes: an obsolete entry of its own key, a previous
  // string, an octal escape; ASCII checked as ASCII.
  write("de.po", head +
                     "#| msgid \"Helo\"\nmsgid \"Hello\"\nmsgstr \"H\\101llo\"\n\n"
                     "#~ msgid \"Gone\"\n#~ msgstr \"Weg\"\n");
  EXPECT_EQ(host("msgfmt", {"-o", "de.mo", "de.po"}).status, 0);
  Result taken = po({"import", "--reference", "en.txt", "de.po", "--target", "de.tbl"});
  EXPECT_EQ(taken.status, 0) << taken.err;
  EXPECT_EQ(taken.out, source_of("de.tbl", {"HAllo", "line\n"}));
  write("ascii.po",
        "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=ASCII\\n\"\n\n"
        "msgid \"Hello\"\nmsgstr \"Gr\xc3\xbc\xc3\x9f\"\n");
  EXPECT_NE(host("msgfmt", {"-o", "de.mo", "ascii.po"}).status, 0);
  taken = po({"import", "--reference", "en.txt", "ascii.po", "--target", "de.tbl"});
  EXPECT_EQ(taken.status, 1);
  EXPECT_EQ(taken.err,
            "ascii.po:5: error: a byte above 0x7F, which ASCII, the charset the header names, "
            "lacks\n");
  write("de.po", "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=NO-SUCH-SET\\n\"\n");
  EXPECT_EQ(po({"import", "--reference", "en.txt", "de.po", "-o", "de.txt"}).err,
            "de.po:1: error: the header names the charset NO-SUCH-SET, which the system cannot "
            "convert\n");
  // What a PO file cannot carry.
  write("bad.txt", source_of("en.tbl", {"ok", "not \xff UTF-8", "sep \x04 byte"}));
  Result result = po({"template", "bad.txt", "-o", "bad.pot"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err,
            "bad.txt:4: error: the string is not valid UTF-8, which PO files are; give --charset "
            "with the source's code page\n");
  EXPECT_FALSE(std::filesystem::exists(path("bad.pot")));
  write("bad.txt", source_of("en.tbl", {"sep \x04 byte"}));
  EXPECT_EQ(po({"template", "bad.txt"}).err,
            "bad.txt:3: error: the string holds the byte 0x04, which gettext takes for a "
            "context's end and no PO file can carry\n");
  // A translation with strings past the original's, or with doubts.
  write("de.txt", source_of("de.tbl", {"Hallo", "Zeile", "mehr"}));
  result = po({"export", "--reference", "en.txt", "de.txt"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err,
            "de.txt:4: warning: exported as fuzzy: one of the string and the original ends in an "
            "LF, the other not\n"
            "de.txt:5: warning: 1 strings from this line on lie past the 2 of en.txt and are not "
            "exported\n");
  EXPECT_EQ(po({"bogus"}).status, 2);
  EXPECT_EQ(po({"template"}).status, 2);
  EXPECT_EQ(po({"--version"}).out, "textbale-po 1.0.0\n");
}

}  // namespace
