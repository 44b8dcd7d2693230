// End-to-end tests of what keeps each translation on its own string:
// names through gettext's msgmerge and through sync, over edits of
// originals whose texts repeat, each result held against a model.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "test_support/process.h"
#include "test_support/tables.h"

namespace {

using test_support::Result;
using test_support::source_of;

// An original as the model holds it: each string's name and text.
struct Original {
  // names[i] belongs to texts[i], so the two stay equally long and each edit must change both at
  // the same place.
  std::vector<std::string> names;
  std::vector<std::string> texts;
};

// Each line holds a name, two spaces and a note, as "s0  the string s0"; the first line is a
// comment and names nothing.
std::string names_file_of(const Original& original) {
  std::string file = "# names\n";
  for (const std::string& name : original.names) {
    file.append(name).append("  the string ").append(name).append("\n");
  }
  return file;
}

// The translation of a string, which tells whose it is.
std::string translation_of(const std::string& name, const std::string& text) {
  // "Open" named s3 gives "de Open @s3": the text and the name both show, so a translation that
  // strays to another string, even one of the same text, is noticed.
  return std::string("de ").append(text).append(" @").append(name);
}

// What each string of the new original must become: its own translation
// where its name kept its text, the original text otherwise.
std::vector<std::string> expected_by_name(const Original& old_original,
                                          const Original& new_original) {
  // Looked up by name, not by place, so a moved string still finds its old text. Names must be
  // unique, or a later one would overwrite an earlier one's text.
  std::map<std::string, std::string> old_texts;
  for (std::size_t i = 0; i < old_original.names.size(); ++i) {
    old_texts[old_original.names[i]] = old_original.texts[i];
  }
  std::vector<std::string> expected;
  for (std::size_t i = 0; i < new_original.names.size(); ++i) {
    const std::string& name = new_original.names[i];
    const std::string& text = new_original.texts[i];
    const auto old = old_texts.find(name);
    // An unknown name and a changed text end alike, in the original text, because import and sync
    // both fall back to it.
    expected.push_back(old != old_texts.end() && old->second == text ? translation_of(name, text)
                                                                     : text);
  }
  return expected;
}

// Insertions, deletions, moves and changed texts, drawn from few texts so
// that most of them repeat.
Original edited(const Original& original, unsigned seed, int edits) {
  static const char* const kTexts[] = {"Open", "Close",  "File",      "Door", "Save",
                                       "OK",   "Cancel", "Open file", "Quit", "Help"};
  std::mt19937 random(seed);
  // Picks from 0 to n - 1. n must not be 0, for n - 1 would wrap round; the callers start with 400
  // strings and make 100 edits that remove at most one each, so 300 or more remain.
  const auto pick = [&](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
  };
  Original result = original;
  for (int k = 0; k < edits; ++k) {
    const std::size_t size = result.names.size();
    const std::size_t at = pick(size);
    // Four equally likely edits: insert, delete, move, and change a text in place.
    switch (pick(4)) {
      case 0:
        // Seed and step make the name unique, as "added_1_0", and it cannot meet an original's
        // "s0", so the model treats the string as new.
        result.names.insert(result.names.begin() + static_cast<long>(at),
                            std::string("added_")
                                .append(std::to_string(seed))
                                .append("_")
                                .append(std::to_string(k)));
        result.texts.insert(result.texts.begin() + static_cast<long>(at), kTexts[pick(10)]);
        break;
      case 1:
        result.names.erase(result.names.begin() + static_cast<long>(at));
        result.texts.erase(result.texts.begin() + static_cast<long>(at));
        break;
      case 2: {
        // Copied before the erasures, which would destroy the elements that are to be put back.
        const std::string name = result.names[at];
        const std::string text = result.texts[at];
        result.names.erase(result.names.begin() + static_cast<long>(at));
        result.texts.erase(result.texts.begin() + static_cast<long>(at));
        // After the erasure size - 1 strings are left, which gives size places to insert at, the
        // end included; so size is the right bound here, though the vectors are shorter by one.
        const std::size_t to = pick(size);
        result.names.insert(result.names.begin() + static_cast<long>(to), name);
        result.texts.insert(result.texts.begin() + static_cast<long>(to), text);
        break;
      }
      default:
        // The draw may hit the text the string already had; its name then kept its text, and the
        // model rightly expects its translation to stay.
        result.texts[at] = kTexts[pick(10)];
        break;
    }
  }
  return result;
}

// Sets up the files under fixed names, old, new and de, that both routes read; a test must write
// them before it calls either route. In a source file, string i stands on line i + 3, after two
// lines of head.
class Identity : public test_support::TempDirTest {
 protected:
  void write_original(const std::string& stem, const Original& original) const {
    write(stem + ".txt", source_of("en.tbl", original.texts));
    write(stem + ".names", names_file_of(original));
  }

  // Follows the order of the original it is given, since a translation file is matched with its
  // original by place; pass the old original, not the edited one.
  void write_translation(const Original& original) const {
    std::vector<std::string> strings;
    for (std::size_t i = 0; i < original.names.size(); ++i) {
      strings.push_back(translation_of(original.names[i], original.texts[i]));
    }
    write("de.txt", source_of("de.tbl", strings));
  }

  // The translation of new.txt that msgmerge and import make of de.txt,
  // which translates old.txt.
  std::string through_msgmerge() const {
    // The steps run in this order because each reads what the one before wrote: de.po and new.pot
    // go into merged.po, which import turns back into a source. EXPECT is used, as ASSERT cannot
    // stand in a function that returns a value.
    EXPECT_EQ(
        po({"export", "--reference", "old.txt", "--names", "old.names", "de.txt", "-o", "de.po"})
            .status,
        0);
    EXPECT_EQ(po({"template", "new.txt", "--names", "new.names", "-o", "new.pot"}).status, 0);
    // With --previous, msgmerge keeps the old msgid beside a fuzzy entry, which a test below looks
    // for.
    EXPECT_EQ(host("msgmerge", {"-q", "--previous", "de.po", "new.pot", "-o", "merged.po"}).status,
              0);
    // No -o is given, so the result comes on standard output and can be compared as a string.
    const Result imported = po({"import", "--reference", "new.txt", "--names", "new.names",
                                "merged.po", "--target", "de.tbl"});
    EXPECT_EQ(imported.status, 0) << imported.err;
    return imported.out;
  }

  // Takes the same files as the msgmerge route but no PO file, so that one expected result can be
  // held against both.
  std::string through_sync() const {
    const Result synced = po({"sync", "--old", "old.txt", "--new", "new.txt", "--old-names",
                              "old.names", "--new-names", "new.names", "de.txt"});
    EXPECT_EQ(synced.status, 0) << synced.err;
    return synced.out;
  }
};

// The menu's "Open" and the door's: an "Open" put before both takes
// neither's translation.
TEST_F(Identity, KeepsRepeatedTextsApartByName) {
  write("old.txt", source_of("en.tbl", {"File", "Open", "Door", "Open"}));
  write("old.names", "menu_file\nmenu_open  the File menu's Open\ndoor\ndoor_open  a door\n");
  // The literal is split after \x96 because a hex escape runs on over hex digits and would swallow
  // the "f" that follows.
  write("de.txt", source_of("de.tbl", {"Datei",
                                       "\xc3\x96"
                                       "ffnen",
                                       "T\xc3\xbcr", "Aufmachen"}));
  // The new "Open" comes first, so matching by text or by place would hand it, or push along, a
  // translation that is not its own.
  write("new.txt", source_of("en.tbl", {"Open", "File", "Open", "Door", "Open"}));
  write("new.names", "top_open\nmenu_file\nmenu_open\ndoor\ndoor_open\n");
  const std::string expected = source_of("de.tbl", {"Open", "Datei",
                                                    "\xc3\x96"
                                                    "ffnen",
                                                    "T\xc3\xbcr", "Aufmachen"});
  EXPECT_EQ(through_msgmerge(), expected);
  const Result synced = po({"sync", "--old", "old.txt", "--new", "new.txt", "--old-names",
                            "old.names", "--new-names", "new.names", "de.txt"});
  EXPECT_EQ(synced.out, expected);
  EXPECT_EQ(synced.err, "new.txt:3: needs translation: its name is new\n");
  // The template carries each name and its note.
  ASSERT_EQ(po({"template", "old.txt", "--names", "old.names", "-o", "old.pot"}).status, 0);
  // The note after the name becomes the "#." line, the name the msgctxt, and string 1 is referred
  // to by its line, 4.
  EXPECT_NE(read("old.pot").find("\n#. the File menu's Open\n#: old.txt:4\nmsgctxt \"menu_open\"\n"
                                 "msgid \"Open\"\nmsgstr \"\"\n"),
            std::string::npos)
      << read("old.pot");
  // A changed text under its name is fuzzy after msgmerge, and takes the
  // fallback; sync says that its text changed.
  write("new.txt", source_of("en.tbl", {"File", "Open", "Door", "Open..."}));
  // The notes are gone here, yet the translations must hold, since it is the name that ties them.
  write("new.names", "menu_file\nmenu_open\ndoor\ndoor_open\n");
  const std::string changed = source_of("de.tbl", {"Datei",
                                                   "\xc3\x96"
                                                   "ffnen",
                                                   "T\xc3\xbcr", "Open..."});
  EXPECT_EQ(through_msgmerge(), changed);
  // The old translation is still in merged.po, under the previous msgid "Open", but as the entry
  // is fuzzy import writes "Open..." instead.
  EXPECT_NE(read("merged.po")
                .find("#| msgid \"Open\"\nmsgctxt \"door_open\"\nmsgid "
                      "\"Open...\"\nmsgstr \"Aufmachen\""),
            std::string::npos)
      << read("merged.po");
  const Result statistics = po({"import", "--reference", "new.txt", "--names", "new.names",
                                "merged.po", "--target", "de.tbl", "--statistics"});
  // A fuzzy string is not counted as untranslated as well: 3 + 1 + 0 makes the four strings.
  EXPECT_EQ(statistics.err, "3 translated, 1 fuzzy, 0 untranslated\n");
  const Result resynced = po({"sync", "--old", "old.txt", "--new", "new.txt", "--old-names",
                              "old.names", "--new-names", "new.names", "de.txt"});
  EXPECT_EQ(resynced.out, changed);
  EXPECT_EQ(resynced.err, "new.txt:6: needs translation: its text changed under its name\n");
}

// Random edit scripts over an original of repeated texts: through
// msgmerge and through sync, every string whose name kept its text keeps
// its own translation, and every other string takes the fallback.
TEST_F(Identity, KeepsEveryTranslationOnItsNameThroughRandomEdits) {
  Original original;
  for (int i = 0; i < 400; ++i) {
    original.names.push_back(std::string("s").append(std::to_string(i)));
    static const char* const kTexts[] = {"Open", "Close", "File", "Door", "OK"};
    // The i / 3 shifts the cycle of five, so the order of texts does not simply repeat: i = 0, 1,
    // 2, 3 gives "Open", "File", "OK", "File". Each text still occurs many times under different
    // names.
    original.texts.push_back(kTexts[(i * 7 + i / 3) % 5]);
  }
  // Fixed seeds repeat the same edits with the same standard library, so a failure can be run
  // again; the trace names the seed.
  for (unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    const Original changed = edited(original, seed, 100);
    write_original("old", original);
    write_original("new", changed);
    write_translation(original);
    // One result serves both routes: with names they must agree string for string.
    const std::string expected = source_of("de.tbl", expected_by_name(original, changed));
    EXPECT_EQ(through_msgmerge(), expected);
    EXPECT_EQ(through_sync(), expected);
  }
}

// Without names, a text is one entry, as gettext has it: through msgmerge
// the inserted "Open" gets its text's translation. sync aligns the two
// originals first, so that the copies keep theirs and the inserted one,
// whose text is translated two ways, takes the fallback.
TEST_F(Identity, KeepsRepeatedTextsToTheirTextsWithoutNames) {
  write("old.txt", source_of("en.tbl", {"File", "Open", "Door", "Open"}));
  write("de.txt", source_of("de.tbl", {"Datei",
                                       "\xc3\x96"
                                       "ffnen",
                                       "T\xc3\xbcr", "Aufmachen"}));
  write("new.txt", source_of("en.tbl", {"Open", "File", "Open", "Door", "Open"}));
  const Result exported = po({"export", "--reference", "old.txt", "de.txt", "-o", "de.po"});
  EXPECT_EQ(exported.status, 0);
  EXPECT_EQ(exported.err,
            "de.txt:6: warning: translates the text of old.txt:4 otherwise than line 4 does: "
            "exported apart, with an occurrence context, which msgmerge does not keep; only names "
            "keep copies of a text apart\n");
  ASSERT_EQ(po({"template", "new.txt", "-o", "new.pot"}).status, 0);
  EXPECT_NE(read("new.pot").find("\n#: new.txt:3 new.txt:5 new.txt:7\nmsgid \"Open\"\n"),
            std::string::npos)
      << read("new.pot");
  ASSERT_EQ(host("msgmerge", {"-q", "de.po", "new.pot", "-o", "merged.po"}).status, 0);
  const Result imported =
      po({"import", "--reference", "new.txt", "merged.po", "--target", "de.tbl"});
  // "Aufmachen" is lost on this route, because its occurrence context does not survive msgmerge;
  // all three copies take "Öffnen".
  EXPECT_EQ(imported.out, source_of("de.tbl", {"\xc3\x96"
                                               "ffnen",
                                               "Datei",
                                               "\xc3\x96"
                                               "ffnen",
                                               "T\xc3\xbcr",
                                               "\xc3\x96"
                                               "ffnen"}));
  const Result synced = po({"sync", "--old", "old.txt", "--new", "new.txt", "de.txt"});
  EXPECT_EQ(synced.out, source_of("de.tbl", {"Open", "Datei",
                                             "\xc3\x96"
                                             "ffnen",
                                             "T\xc3\xbcr", "Aufmachen"}));
  EXPECT_EQ(synced.err,
            "new.txt:3: needs translation: its text is new here, and its other copies are "
            "translated otherwise\n");
  // A deleted copy moves no other copy's translation.
  write("new.txt", source_of("en.tbl", {"File", "Door", "Open"}));
  // The "Open" that went was the menu's. The one left stands after "Door" and keeps "Aufmachen";
  // taking the first translation of the text would give "Öffnen".
  EXPECT_EQ(po({"sync", "--old", "old.txt", "--new", "new.txt", "de.txt"}).out,
            source_of("de.tbl", {"Datei", "T\xc3\xbcr", "Aufmachen"}));
  // A text translated at one copy only is one entry, with that translation.
  write("ok.txt", source_of("en.tbl", {"OK", "Cancel", "OK"}));
  // The first "OK" is left empty. An empty string is no rival translation, so export gives no
  // warning, and import then fills both copies with "Gut".
  write("ok-de.txt", source_of("de.tbl", {"", "Abbrechen", "Gut"}));
  const Result ok = po({"export", "--reference", "ok.txt", "ok-de.txt"});
  EXPECT_EQ(ok.err, "");
  EXPECT_NE(ok.out.find("\n#: ok.txt:3 ok.txt:5\nmsgid \"OK\"\nmsgstr \"Gut\"\n"),
            std::string::npos)
      << ok.out;
  write("ok.po", ok.out);
  EXPECT_EQ(po({"import", "--reference", "ok.txt", "ok.po", "--target", "de.tbl"}).out,
            source_of("de.tbl", {"Gut", "Abbrechen", "Gut"}));
}

// Random edit scripts without names, through msgmerge and sync: no string
// ever takes a translation of another text.
TEST_F(Identity, NeverGivesAStringATranslationOfAnotherText) {
  Original original;
  for (int i = 0; i < 400; ++i) {
    // The names are not given to any command here; they just mark the translations, so that each
    // copy's differs and the text inside can be checked.
    original.names.push_back(std::string("s").append(std::to_string(i)));
    static const char* const kTexts[] = {"Open", "Close", "File", "Door", "OK"};
    original.texts.push_back(kTexts[(i * 7 + i / 3) % 5]);
  }
  for (unsigned seed : {4u, 5u, 6u}) {
    SCOPED_TRACE(seed);
    const Original changed = edited(original, seed, 100);
    write("old.txt", source_of("en.tbl", original.texts));
    write("new.txt", source_of("en.tbl", changed.texts));
    write_translation(original);
    // ASSERT stops the test at a failed step; going on could read a file left by the seed before.
    ASSERT_EQ(po({"export", "--reference", "old.txt", "de.txt", "-o", "de.po"}).status, 0);
    ASSERT_EQ(po({"template", "new.txt", "-o", "new.pot"}).status, 0);
    ASSERT_EQ(host("msgmerge", {"-q", "de.po", "new.pot", "-o", "merged.po"}).status, 0);
    const Result imported =
        po({"import", "--reference", "new.txt", "merged.po", "--target", "de.tbl"});
    const Result synced = po({"sync", "--old", "old.txt", "--new", "new.txt", "de.txt"});
    // Without names the routes may choose differently among copies of a text, so there is no
    // common expected result, just a rule that both outputs must keep.
    for (const Result* result : {&imported, &synced}) {
      ASSERT_EQ(result->status, 0) << result->err;
      const std::string& out = result->out;
      // Steps over the two head lines to the first string: the inner search finds the first line
      // end, the outer one the second, and each + 2 passes a CR LF.
      std::size_t at = out.find("\r\n", out.find("\r\n") + 2) + 2;
      for (const std::string& text : changed.texts) {
        const std::size_t end = out.find("\r\n", at);
        ASSERT_NE(end, std::string::npos);
        const std::string string = out.substr(at, end - at);
        // rfind from position 0 can match at the start alone, so this asks for a prefix. The " @"
        // closes the text: "de Open file @s3" does not pass as a translation of "Open".
        EXPECT_TRUE(string == text || string.rfind("de " + text + " @", 0) == 0)
            << text << " became " << string;
        at = end + 2;
      }
    }
  }
}

// Names that do not fit their original stop every command before it
// writes anything.
TEST_F(Identity, RefusesNamesThatDoNotFitTheOriginal) {
  write("en.txt", source_of("en.tbl", {"File", "Open"}));
  write("de.txt", source_of("de.tbl", {"Datei", "Offen"}));
  write("en.names", "menu_file\n");
  // import indexes the PO file before it loads the names, so an empty one must get through for the
  // names' error to be reached.
  write("de.po", "");
  // Each command is told to write to the same file, out, whose absence afterwards shows that it
  // stopped in time.
  const std::vector<std::vector<std::string>> commands = {
      {"template", "en.txt", "--names", "en.names", "-o", "out"},
      {"export", "--reference", "en.txt", "de.txt", "--names", "en.names", "-o", "out"},
      {"import", "--reference", "en.txt", "de.po", "--names", "en.names", "-o", "out", "--target",
       "de.tbl"},
      {"sync", "--old", "en.txt", "--new", "en.txt", "--old-names", "en.names", "--new-names",
       "en.names", "de.txt", "-o", "out"},
  };
  for (const auto& command : commands) {
    SCOPED_TRACE(command[0]);
    const Result result = po(command);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err,
              "en.names:1: error: 1 names for the 2 strings of en.txt: string 1 (line 4) and the "
              "rest have no name [names]\n");
    EXPECT_FALSE(std::filesystem::exists(path("out")));
  }
  // Names for the old original without names for the new end in status 2, not the 1 that the short
  // names file gives above.
  EXPECT_EQ(po({"sync", "--old", "en.txt", "--new", "en.txt", "--old-names", "en.names", "de.txt"})
                .status,
            2);
}

}  // namespace
