// End-to-end tests of textbale-lint --reference: translations held
// against their original, drift, and statistics.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "test_support/process.h"

namespace {

using test_support::Result;

class Reference : public test_support::TempDirTest {
 protected:
  // Writes a source of strings as name, naming out.tbl.
  void write_strings(const std::string& name, const std::vector<std::string>& strings) const {
    std::string source = "out.tbl\r\n" + std::to_string(strings.size()) + "\r\n";
    for (const std::string& string : strings) source += string + "\r\n";
    write(name, source);
  }

  // Writes each pair's original into en.txt and its translation into
  // de.txt, at the same index.
  template <std::size_t N>
  void write_pairs(const std::pair<std::string, std::string> (&pairs)[N]) const {
    std::vector<std::string> originals;
    std::vector<std::string> translations;
    for (const auto& [original, translation] : pairs) {
      originals.push_back(original);
      translations.push_back(translation);
    }
    write_strings("en.txt", originals);
    write_strings("de.txt", translations);
  }
};

TEST_F(Reference, HoldsATranslationAgainstItsOriginal) {
  write("out.tbl", "");
  write("en.txt",
        "out.tbl\r\n6\r\nHello %s, you have %d mails\r\n%5.2f%% done\r\n%*d items\r\n"
        "%1$s and %2$ld\r\nName\r\n\r\n");
  const std::pair<std::string, std::string> cases[] = {
      // Reordered by position, %% and the widths: all kept.
      {"Hallo %s, du hast %d Mails\r\n%5.1f%% fertig\r\n%*d Dinge\r\n%2$ld und %1$s\r\n"
       "Nom\r\n\r\n",
       ""},
      {"Hallo %d, du hast %s Mails\r\n%f%%\r\n%d Dinge\r\n%1$s und %2$d\r\nName\r\nleer\r\n",
       "de.txt:3: error: conversions \"%d %s\" differ from \"%s %d\" in en.txt [format]\n"
       "de.txt:5: error: conversions \"%d\" differ from \"%*d\" in en.txt [format]\n"
       "de.txt:6: error: conversions \"%1$s %2$d\" differ from \"%1$s %2$ld\" in en.txt "
       "[format]\n"
       "de.txt:7: warning: the string is the same as in en.txt: not translated? "
       "[untranslated]\n"},
      // An empty string is not translated: no conversions to compare.
      {"Hallo %s\r\n\r\n%*d\r\n%1$s %2$ld\r\nX\r\n\r\n",
       "de.txt:3: error: conversions \"%s\" differ from \"%s %d\" in en.txt [format]\n"
       "de.txt:4: warning: the string is empty where en.txt has one [empty-translation]\n"},
  };
  for (const auto& [strings, expected] : cases) {
    SCOPED_TRACE(expected);
    write("de.txt", "out.tbl\r\n6\r\n" + strings);
    const Result result = lint({"--reference", "en.txt", "de.txt"});
    EXPECT_EQ(result.out, expected);
    EXPECT_EQ(result.status, expected.find(": error: ") != std::string::npos ? 1 : 0);
  }
  write("fr.txt", "out.tbl\r\n2\r\nBonjour %s, vous avez %d\r\n%5.2f%%\r\n");
  EXPECT_EQ(lint({"--reference", "en.txt", "fr.txt"}).out,
            "fr.txt:2: error: 2 strings where en.txt has 6 [count-drift]\n");
}

// Time formats, percent signs in text, and strings with no conversion at
// all: an error only where printf conversions really take other arguments.
TEST_F(Reference, ComparesConversionsOnlyWhereTheyAreConversions) {
  write("out.tbl", "");
  const std::pair<std::string, std::string> pairs[] = {
      {"%a %b %e %H:%M:%S %Y", "%d.%m.%Y, %a, %H:%M:%S"},
      {"%a %b %e %H:%M:%S %Y", "%A %-d %b %Y %H:%M:%S"},
      {"%I:%M:%S %p", "%p %I:%M:%S"},
      {"%H:%M:%S", "%OH:%OM:%OS"},
      {"Allow volume above 100%", "100% f\xc3\xb6l\xc3\xb6tti hanger\xc5\x91"},
      {"% of total", "% av totalt"},
      {"Invalid %-encoding in URI", "Ung\xc3\xbcltige %-Kodierung"},
      {"%d %B(%A)", "%s %B(%A)"},
      {"%d files", "%s Dateien"},
      {"No conversion here", "Hier %s"},
      {"value %#Lx", "Wert %#lx"},
      {"%s of %s", "%2$s von %1$s"},
  };
  write_pairs(pairs);
  const Result result = lint({"--reference", "en.txt", "de.txt"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out,
            "de.txt:10: error: conversions \"%s %A\" differ from \"%d %A\" in en.txt [format]\n"
            "de.txt:11: error: conversions \"%s\" differ from \"%d\" in en.txt [format]\n"
            "de.txt:12: warning: conversions \"%s\" where en.txt has none: they read arguments "
            "that are not there if the program passes the string to printf [format-added]\n"
            "de.txt:13: error: conversions \"%#lx\" differ from \"%#Lx\" in en.txt [format]\n");
}

// One string removed from the middle of a translation: one finding where
// it starts, not an error at every string behind it.
TEST_F(Reference, ReportsADriftOnceWhereItStarts) {
  write("out.tbl", "");
  std::vector<std::string> originals;
  std::vector<std::string> translations;
  for (int i = 0; i < 20; ++i) {
    const std::string n = std::to_string(i);
    const int kind = i % 3;
    originals.push_back(kind == 0   ? "item " + n + " %d"
                        : kind == 1 ? "name " + n + " %s"
                                    : "text " + n);
    translations.push_back(kind == 0   ? "Ding " + n + " %d"
                           : kind == 1 ? "Name " + n + " %s"
                                       : "Text " + n);
  }
  std::vector<std::string> drifted = translations;
  drifted.erase(drifted.begin() + 5);
  drifted.push_back(translations.back());
  write_strings("en.txt", originals);
  write_strings("de.txt", drifted);
  Result result = lint({"--reference", "en.txt", "de.txt"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out,
            "de.txt:8: error: strings from line 8 on match en.txt's from line 9 on: a string "
            "inserted into or removed from one of them near line 8? [drift]\n");
  // Faults of single strings are no drift.
  std::vector<std::string> faulty = translations;
  faulty[4] = "Name 4 %d";
  faulty[10] = "Name 10 %d";
  write_strings("de.txt", faulty);
  result = lint({"--reference", "en.txt", "de.txt"});
  EXPECT_EQ(result.out,
            "de.txt:7: error: conversions \"%d\" differ from \"%s\" in en.txt [format]\n"
            "de.txt:13: error: conversions \"%d\" differ from \"%s\" in en.txt [format]\n");
}

// A count that differs in a small file: the lint names the string likely
// inserted or the place of the one removed, once, where the strings behind
// it would each be held against the wrong one.
TEST_F(Reference, NamesTheStringInsertedOrRemovedWhereTheCountDiffers) {
  write("out.tbl", "");
  write_strings("en.txt", {"%d files", "%s here", "OK", "%d of %d"});
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"%d Dateien", "Neu", "%s hier", "Gut", "%d von %d"},
       "de.txt:2: error: 5 strings where en.txt has 4 [count-drift]\n"
       "de.txt:4: error: this string is likely inserted: en.txt has no string for it, and the "
       "strings after it match its strings from line 4 on [drift]\n"},
      {{"%d Dateien", "Gut", "%d von %d"},
       "de.txt:2: error: 3 strings where en.txt has 4 [count-drift]\n"
       "de.txt:4: error: 1 string of en.txt likely removed before this line: its strings from "
       "line 5 on match the strings from this line on [drift]\n"},
      {{"%d Dateien", "%s", "Neu", "Gut", "Mehr", "%d von %d"},
       "de.txt:2: error: 6 strings where en.txt has 4 [count-drift]\n"
       "de.txt:5: error: these strings are likely inserted: en.txt has no string for them, and "
       "the strings after them match its strings from line 5 on [drift]\n"},
      // With no conversions to go by, the strings are held in place.
      {{"%d Dateien", "keine", "Gut", "%d von %d", "x"},
       "de.txt:2: error: 5 strings where en.txt has 4 [count-drift]\n"
       "de.txt:4: error: no conversions where en.txt has \"%s\" [format]\n"},
  };
  for (const auto& [strings, expected] : cases) {
    SCOPED_TRACE(strings.size());
    write_strings("de.txt", strings);
    const Result result = lint({"--reference", "en.txt", "de.txt"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, expected);
  }
}

TEST_F(Reference, CountsWhatATranslationComesTo) {
  write("out.tbl", "");
  write_strings("en.txt", {"Hello", "OK", "Cancel", "%d files", ""});
  write_strings("de.txt", {"Hallo", "OK", "", "%s Dateien", ""});
  Result result = lint({"--statistics", "--reference=en.txt", "de.txt", "en.txt"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out,
            "de.txt: 2 translated, 2 identical, 1 empty, 3 with findings\n"
            "en.txt: 0 translated, 5 identical, 0 empty, 4 with findings\n");
  result = lint({"--statistics", "--json", "--reference", "en.txt", "de.txt"});
  EXPECT_EQ(result.out,
            "[\n{\"file\": \"de.txt\", \"strings\": 5, \"translated\": 2, \"identical\": 2, "
            "\"empty\": 1, \"with_findings\": 3}\n]\n");
  EXPECT_EQ(lint({"--statistics", "de.txt"}).status, 2);
}

// What translators' tools check too: white space at either end, and a
// trailing LF, as the original has them.
TEST_F(Reference, WarnsOfWhiteSpaceAndLineEndsThatDifferFromTheOriginal) {
  write("out.tbl", "");
  write("en.txt", "out.tbl\r\n4\r\nName: \r\n  indented\r\nline\nplain\r\n");
  write("de.txt",
        "out.tbl\r\n4\r\nName:\r\n  einger\xc3\xbc"
        "ckt\r\nZeile\r\nschlicht\n");
  const Result result = lint({"--reference", "en.txt", "de.txt"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out,
            "de.txt:3: warning: the white space at the end differs from en.txt's (0 and 1 spaces "
            "or tabs) [surrounding-space]\n"
            "de.txt:5: warning: en.txt's string ends in an LF where this one does not "
            "[trailing-lf]\n"
            "de.txt:6: warning: this line ends in LF alone where 3 others end in CR LF, so its "
            "string keeps the LF (this line and 0 more like it) [mixed-line-ends]\n"
            "de.txt:6: warning: the string ends in an LF (its line ends in LF alone) where "
            "en.txt's does not [trailing-lf]\n");
}

// A %n that the translation brings in makes printf write through a
// pointer the program never passed: an error whatever the original is, read
// as printf reads it, with a time format's %n, a line break, aside.
TEST_F(Reference, RefusesAPercentNThatTheTranslationAdds) {
  write("out.tbl", "");
  const std::pair<std::string, std::string> pairs[] = {
      {"Done", "Fertig%n"},
      {"100% done", "100%n fertig"},
      {"100% done", "zu 100 % nicht fertig"},  // printf's % n, with the space flag
      {"%d of %d", "%d von %d%hn"},
      {"%s: %n", "%s : %n"},
      {"%H:%M", "%H.%M Uhr%n"},
      {"%a %b %e %Y", "%a%n%e. %b %Y"},
      {"100% done", "100 % fertig"},
  };
  write_pairs(pairs);
  const Result result = lint({"--reference", "en.txt", "de.txt"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out,
            "de.txt:3: error: the conversion \"%n\" makes printf write through its argument 1, "
            "where en.txt's string has no such %n [format-write]\n"
            "de.txt:4: error: the conversion \"%n\" makes printf write through its argument 1, "
            "where en.txt's string has no such %n [format-write]\n"
            "de.txt:5: error: the conversion \"% n\" makes printf write through its argument 1, "
            "where en.txt's string has no such %n [format-write]\n"
            "de.txt:6: error: the conversion \"%hn\" makes printf write through its argument 3, "
            "where en.txt's string has no such %n [format-write]\n");
  // An error, which no --ignore takes away.
  EXPECT_EQ(lint({"--ignore", "format-write", "--reference", "en.txt", "de.txt"}).status, 2);
}

}  // namespace
