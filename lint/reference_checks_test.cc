// End-to-end tests of textbale-lint --reference: translations held
// against their original, drift, and statistics; and the reading of printf
// formats that the lint shares with textbale-po, held against gettext's
// own tools: xgettext's c-format flag, and what msgfmt -c refuses.

#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "test_support/process.h"
#include "test_support/tables.h"

namespace {

using test_support::Result;
using test_support::source_of;

class Reference : public test_support::TempDirTest {
 protected:
  // Writes a source of strings as name, naming out.tbl.
  void write_strings(const std::string& name, const std::vector<std::string>& strings) const {
    // The count comes from the list itself, so a file written here has no string-count or
    // file-ends finding of its own.
    std::string source = "out.tbl\r\n" + std::to_string(strings.size()) + "\r\n";
    // CR LF ends each line so that no string keeps an LF, which would add line-end warnings. An
    // empty string still gets a line and is counted.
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
  // The table file has to exist: a target that cannot be opened is a table-file error, which would
  // join the expected output.
  write("out.tbl", "");
  write("en.txt",
        "out.tbl\r\n6\r\nHello %s, you have %d mails\r\n%5.2f%% done\r\n%*d items\r\n"
        "%1$s and %2$ld\r\nName\r\n\r\n");
  // What counts is the arguments read. %*d takes an int for its width before the value, so %d in
  // its place reads one argument fewer, and %2$d reads an int where %2$ld reads a long. Width and
  // precision in digits take no argument, so %f passes for %5.2f. The word leer against the empty
  // last string brings no finding.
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
    // The count is fixed at 6, so a case has to spell six string lines, the empty ones included.
    write("de.txt", "out.tbl\r\n6\r\n" + strings);
    const Result result = lint({"--reference", "en.txt", "de.txt"});
    EXPECT_EQ(result.out, expected);
    // Only an error makes the status 1; warnings alone leave it 0. The colons in the searched text
    // match the severity field and not a word in a message.
    EXPECT_EQ(result.status, expected.find(": error: ") != std::string::npos ? 1 : 0);
  }
  write("fr.txt", "out.tbl\r\n2\r\nBonjour %s, vous avez %d\r\n%5.2f%%\r\n");
  EXPECT_EQ(lint({"--reference", "en.txt", "fr.txt"}).out,
            "fr.txt:2: error: 2 strings where en.txt has 6 [count-drift]\n");
}

// Time formats, a program's own directives, and strings with no
// conversion at all: an error only where printf conversions really take
// other arguments. A % before a word is printf's all the same, in an
// original that xgettext takes for a format ("% of total" holds "% o") as
// in its translation.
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
            "de.txt:8: error: conversions \"% a\" differ from \"% o\" in en.txt [format]\n"
            "de.txt:9: error: \"%-K\" is no printf conversion, which msgfmt refuses in a "
            "translation of a printf format [format]\n"
            "de.txt:9: error: no conversions where en.txt has \"%-e\" [format]\n"
            "de.txt:10: error: conversions \"%s %A\" differ from \"%d %A\" in en.txt [format]\n"
            "de.txt:11: error: conversions \"%s\" differ from \"%d\" in en.txt [format]\n"
            "de.txt:12: warning: conversions \"%s\" where en.txt has none: they read arguments "
            "that are not there if the program passes the string to printf [format-added]\n"
            "de.txt:13: error: conversions \"%#lx\" differ from \"%#Lx\" in en.txt [format]\n");
}

// A translation of a format is read as printf reads it: a % before a word
// is a conversion, a directive printf lacks is an error of its own beside
// the conversions it leaves out, and an original whose one directive is
// %% takes no argument; glibc's flag I, locale digits, is printf's.
TEST_F(Reference, ReadsATranslationOfAFormatAsPrintfDoes) {
  write("out.tbl", "");
  const std::pair<std::string, std::string> pairs[] = {
      {"Saved %s", "Gespeichert% sfoo %s"},
      {"Open %s",
       "\xc3\x96"
       "ffnen %k"},
      {"abc%i", "xyz%y"},
      {"%%", "%s"},
      {"abc%%", "abc%d"},
      {"%d", "%w8i"},
      {"%d files", "%Id Dateien"},
      {"%1$d of %2$s", "%2$s: %1$d %1$s"},
      {"%d of %d", "%d von %"},
  };
  write_pairs(pairs);
  const Result result = lint({"--reference", "en.txt", "de.txt"});
  EXPECT_EQ(result.status, 1);
  const std::string refused =
      ", which msgfmt refuses in a translation of a printf format [format]\n";
  EXPECT_EQ(result.out,
            "de.txt:3: error: conversions \"% s %s\" differ from \"%s\" in en.txt [format]\n"
            "de.txt:4: error: \"%k\" is no printf conversion" +
                refused +
                "de.txt:4: error: no conversions where en.txt has \"%s\" [format]\n"
                "de.txt:5: error: \"%y\" is no printf conversion" +
                refused +
                "de.txt:5: error: no conversions where en.txt has \"%i\" [format]\n"
                "de.txt:6: error: conversions \"%s\" where en.txt has none [format]\n"
                "de.txt:7: error: conversions \"%d\" where en.txt has none [format]\n"
                "de.txt:8: error: \"%w\" is no printf conversion" +
                refused +
                "de.txt:8: error: no conversions where en.txt has \"%d\" [format]\n"
                "de.txt:10: error: \"%1$s\" takes argument 1 as another kind than before" +
                refused +
                "de.txt:10: error: conversions \"%2$s %1$d %1$s\" differ from \"%1$d %2$s\" in "
                "en.txt [format]\n"
                "de.txt:11: error: the string ends inside a printf conversion, which msgfmt "
                "refuses and printf does not define, where en.txt has \"%d %d\" [format]\n"
                "de.txt:11: error: conversions \"%d\" differ from \"%d %d\" in en.txt [format]\n");
}

// One string removed from the middle of a translation: one finding where
// it starts, not an error at every string behind it.
TEST_F(Reference, ReportsADriftOnceWhereItStarts) {
  write("out.tbl", "");
  std::vector<std::string> originals;
  std::vector<std::string> translations;
  // The kinds repeat in the order %d, %s, none, so a shift by one place makes every string behind
  // it meet another kind. The words differ between the languages, so no string counts as
  // untranslated.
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
  // The last string is repeated to keep the count at 20; otherwise count-drift would be reported
  // as well.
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
  // The original is also given as a translation of itself, which shows the counts of a file where
  // nothing was translated.
  Result result = lint({"--statistics", "--reference=en.txt", "de.txt", "en.txt"});
  EXPECT_EQ(result.status, 1);
  // In de.txt, Hallo and "%s Dateien" are translated. OK is identical, and so is the last string,
  // empty on both sides. The findings are on OK, the string left empty and the %s in place of %d.
  // In en.txt the empty string has no finding, hence 4 of 5.
  EXPECT_EQ(result.out,
            "de.txt: 2 translated, 2 identical, 1 empty, 3 with findings\n"
            "en.txt: 0 translated, 5 identical, 0 empty, 4 with findings\n");
  result = lint({"--statistics", "--json", "--reference", "en.txt", "de.txt"});
  EXPECT_EQ(result.out,
            "[\n{\"file\": \"de.txt\", \"strings\": 5, \"translated\": 2, \"identical\": 2, "
            "\"empty\": 1, \"with_findings\": 3}\n]\n");
  // Without an original there is nothing to count against, so this is a usage error, status 2.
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
      {"100% done", "100 % fertig"},  // no %n, but "% f" for "% d"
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
            "where en.txt's string has no such %n [format-write]\n"
            "de.txt:10: error: conversions \"% f\" differ from \"% d\" in en.txt [format]\n");
  // An error, which no --ignore takes away.
  EXPECT_EQ(lint({"--ignore", "format-write", "--reference", "en.txt", "de.txt"}).status, 2);
}

class GettextFormats : public test_support::TempDirTest {
 protected:
  // Whether msgfmt -c takes translation of original in an entry flagged
  // c-format.
  bool msgfmt_takes(const std::string& original, const std::string& translation) const {
    write("one.po",
          "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
          "#, c-format\nmsgid \"" +
              original + "\"\nmsgstr \"" + translation + "\"\n");
    return host("msgfmt", {"-c", "-o", "/dev/null", "one.po"}).status == 0;
  }

  // Each msgid of a PO file's text mapped to whether its entry is flagged
  // c-format.
  static std::map<std::string, bool> c_format_flags(const std::string& po_text) {
    std::map<std::string, bool> flags;
    bool flagged = false;
    std::size_t at = 0;
    while (at < po_text.size()) {
      std::size_t end = po_text.find('\n', at);
      if (end == std::string::npos) end = po_text.size();
      const std::string line = po_text.substr(at, end - at);
      at = end + 1;
      if (line.rfind("#,", 0) == 0) flagged = line.find("c-format") != std::string::npos;
      if (line.rfind("msgid \"", 0) == 0 && line.size() > 8) {
        flags[line.substr(7, line.size() - 8)] = flagged;
        flagged = false;
      }
    }
    return flags;
  }
};

// A translation is read as printf reads it, every % a directive, and held
// to its original as msgfmt -c holds it: the same arguments, %% taking
// none, glibc's I flag allowed, and each directive printf lacks refused.
TEST_F(GettextFormats, RefusesWhatMsgfmtCheckRefuses) {
  if (host("msgfmt", {"--version"}).status != 0) GTEST_SKIP() << "msgfmt is missing";
  const struct {
    const char* original;
    const char* translation;
    bool taken;  // by msgfmt -c
  } pairs[] = {
      // The space flag of "% s" runs into a word, and is a conversion all the same.
      {"Saved %s", "Gespeichert% sfoo %s", false},
      {"Saved %s", "Gespeichert: %s", true},
      {"Saved %s", "%s gespeichert, 100 %", false},
      {"%d%% done", "%d %-erledigt", false},
      // A directive printf lacks is refused, and hides no missing conversion.
      {"Open %s",
       "\xc3\x96"
       "ffnen %k",
       false},
      {"abc%i", "xyz%y", false},
      {"%d of %d", "%d von %d %k", false},
      {"%s", "%s%\xc3\xa9", false},
      // An original whose only directive is %% takes no argument.
      {"%%", "%s", false},
      {"abc%%", "abc%d", false},
      {"abc%%", "abc", true},
      {"100%%", "100 %%", true},
      {"%d%%", "%d", true},
      {"%d", "%d %5%", true},
      {"%d%%", "%d%l%", true},  // a length before %% is no time format's %l
      // C23's lengths are no conversions to gettext 0.21.
      {"%d", "%w8i", false},
      {"%d", "%wf64i", false},
      {"%d", "%w32d", false},
      // glibc's I flag, locale digits, and only among the flags.
      {"%d", "%Id", true},
      {"%d files", "%'I5d Dateien", true},
      {"%1$d of %2$d", "%2$Id von %1$Id", true},
      {"%f", "%If", true},
      {"%d", "%5Id", false},
      {"%d", "%Iu", false},
      {"%d", "%I", false},
      // Kinds: signedness, sizes, wide characters, the floating kinds.
      {"%d", "%i", true},
      {"%d", "%u", false},
      {"%u", "%x", true},
      {"%o", "%X", true},
      {"%f", "%e", true},
      {"%f", "%Lf", false},
      {"%lf", "%f", true},
      {"%Lf", "%qf", true},
      {"%f", "%jf", true},
      {"%s", "%ls", false},
      {"%ls", "%S", true},
      {"%lc", "%C", true},
      {"%s", "%hs", true},
      {"%d", "%ld", false},
      {"%ld", "%lld", false},
      {"%lld", "%qd", true},
      {"%lld", "%Ld", true},
      {"%zd", "%Zd", true},
      {"%jd", "%lld", false},
      {"%hd", "%d", false},
      {"%hhd", "%hd", false},
      {"%hhhd", "%hhd", true},
      {"%d", "%Lhd", false},
      {"%zd", "%jzd", true},
      {"%p", "%lp", true},
      {"%*d", "%d %d", true},
      {"%*d", "%d", false},
      {"%m: %s", "%s (%m)", true},
      {"%m", "%s", false},
      // <inttypes.h> macros.
      {"%<PRIdMAX>", "%jd", true},
      {"%<PRId64>", "%lld", false},
      {"%<PRIdPTR>", "%td", false},
      {"%<PRIu8>", "%<PRIu16>", false},
      {"%<PRId8>", "%<PRIdLEAST8>", false},
      {"%<PRIu64>", "%<PRIx64>", true},
      {"%d", "%<PRId64", false},
      {"%d", "%<PRIq64>", false},
      // Numbered arguments.
      {"%d %s", "%2$s %1$d", true},
      {"%d %s", "%2$d %1$s", false},
      {"%d", "%0$d", false},
      {"%d", "%2$d", false},
      {"%d", "%1$d %d", false},
      {"%s", "%1$s %1$s", true},
      {"%s %d", "%1$s %1$d", false},
      {"%s %s", "%1$s %1$s", false},
      // A string that ends inside a directive.
      {"%d", "%", false},
      {"%d", "%3d %", false},
      {"%s", "%Z", false},
      // Originals with a % before a word are formats too.
      {"50% off", "50% off", true},
      {"50% off",
       "50 % de r\xc3\xa9"
       "duction",
       false},
      {"Invalid %-encoding", "Ung\xc3\xbcltige %-Kodierung", false},
      {"Invalid %-encoding", "%-e ung\xc3\xbcltig", true},
  };
  for (const auto& pair : pairs) {
    SCOPED_TRACE(std::string(pair.original) + " -> " + pair.translation);
    EXPECT_EQ(msgfmt_takes(pair.original, pair.translation), pair.taken);
    write("en.txt", source_of("en.tbl", {pair.original}));
    write("de.txt", source_of("de.tbl", {pair.translation}));
    const Result linted = lint({"--no-table-file", "--reference", "en.txt", "de.txt"});
    EXPECT_EQ(linted.out.find("[format]") == std::string::npos, pair.taken) << linted.out;
    EXPECT_EQ(linted.status, pair.taken ? 0 : 1);
    const Result exported = po({"export", "--reference", "en.txt", "de.txt"});
    EXPECT_EQ(exported.status, 0) << exported.err;
    EXPECT_EQ(exported.out.find("#, fuzzy, c-format\n") == std::string::npos, pair.taken)
        << exported.out;
    EXPECT_NE(exported.out.find("c-format\n"), std::string::npos) << exported.out;
  }
}

// A template flags c-format the strings that xgettext flags: a string
// msgfmt would take as an original, with at least one directive, %%
// counted, and no %% with anything between its two signs.
TEST_F(GettextFormats, FlagsTheStringsThatXgettextFlags) {
  if (host("xgettext", {"--version"}).status != 0) GTEST_SKIP() << "xgettext is missing";
  const struct {
    const char* text;
    bool c_format;  // by xgettext
  } cases[] = {
      {"%d", true},
      {"Saved %s", true},
      {"%0$d", false},
      {"%1$4x,%2$c,%1$s", false},
      {"%2$d %1$s", true},
      {"%2$d", false},
      {"%1$d %d", false},
      {"abc%%", true},
      {"%%", true},
      {"%2%", false},
      {"%%%d", true},
      {"%% %2%", false},
      {"%-%", false},
      {"50% off", true},
      {"% of total", true},
      {"Invalid %-encoding", true},
      {"100% f\xc3\xb6l", true},
      {"100%", false},
      {"%3d %", false},
      {"%<PRId64>", true},
      {"%5<PRIu32> of %1$<PRIu32>", false},
      {"%-8<PRIxFAST64>", true},
      {"%<PRIb8>", false},
      {"%<PRId64", false},
      {"%l<PRId64>", false},
      {"%Id", false},
      {"%w8i", false},
      {"%wf64i", false},
      {"%k", false},
      {"%H:%M", false},
      {"%a %b %e", false},
      {"%m", true},
      {"%hhhd %lllld %Lf %qd %Zd %jd %td", true},
      {"%C %S %lc %ls %p %n", true},
      {"%*d %.*s", true},
      {"%*1$d", false},
      {"no percent", false},
  };
  std::string c_file;
  std::vector<std::string> strings;
  for (const auto& c : cases) {
    c_file += std::string("const char *s") + std::to_string(strings.size()) + " = _(\"" + c.text +
              "\");\n";
    strings.push_back(c.text);
  }
  write("strings.c", c_file);
  const Result xgettext =
      host("xgettext", {"--from-code=UTF-8", "--keyword=_", "-o", "-", "strings.c"});
  ASSERT_EQ(xgettext.status, 0) << xgettext.err;
  const std::map<std::string, bool> theirs = c_format_flags(xgettext.out);
  write("en.txt", source_of("en.tbl", strings));
  const Result result = po({"template", "en.txt"});
  ASSERT_EQ(result.status, 0) << result.err;
  const std::map<std::string, bool> ours = c_format_flags(result.out);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_EQ(theirs.count(c.text), 1u);
    ASSERT_EQ(ours.count(c.text), 1u);
    EXPECT_EQ(theirs.at(c.text), c.c_format);
    EXPECT_EQ(ours.at(c.text), c.c_format);
  }
}

// Each form of a plural is read as a translation, as msgfmt -c reads a
// msgstr[k]: a directive printf lacks refuses it, the flag I does not, and
// a form that serves one count may leave the count out.
TEST_F(GettextFormats, RefusesPluralFormsAsMsgfmtCheckDoes) {
  if (host("msgfmt", {"--version"}).status != 0) GTEST_SKIP() << "msgfmt is missing";
  const char* const rule = test_support::kGermanicRule;
  write("en.txt", source_of("en.tbl", {"%d file", "%d files", "", "", "", "", rule}));
  write("en.names", "msg_files[plural]\nplural_rule[plural-rule]\n");
  const struct {
    const char* one;
    const char* other;
    bool taken;  // by msgfmt -c
  } cases[] = {
      {"%d Datei", "%d Dateien", true},       {"eine Datei", "%d Dateien", true},
      {"eine Datei %k", "%d Dateien", false}, {"%d Datei", "%d Dateien %w8i", false},
      {"%Id Datei", "%Id Dateien", true},     {"%d Datei", "%d% Dateien", false},
      {"%d Datei", "Dateien", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.one) + " | " + c.other);
    write("one.po", std::string("msgid \"\"\nmsgstr \"\"\n") +
                        "\"Content-Type: text/plain; charset=UTF-8\\n\"\n\"Plural-Forms: " + rule +
                        "\\n\"\n\n#, c-format\nmsgid \"%d file\"\nmsgid_plural \"%d files\"\n"
                        "msgstr[0] \"" +
                        c.one + "\"\nmsgstr[1] \"" + c.other + "\"\n");
    EXPECT_EQ(host("msgfmt", {"-c", "-o", "/dev/null", "one.po"}).status == 0, c.taken);
    write("de.txt", source_of("de.tbl", {c.one, c.other, "", "", "", "", rule}));
    const Result linted =
        lint({"--no-table-file", "--names", "en.names", "--reference", "en.txt", "de.txt"});
    EXPECT_EQ(linted.out.find("[format]") == std::string::npos, c.taken) << linted.out;
    const Result exported =
        po({"export", "--names", "en.names", "--reference", "en.txt", "de.txt"});
    EXPECT_EQ(exported.status, 0) << exported.err;
    EXPECT_EQ(exported.out.find("#, fuzzy, c-format\n") == std::string::npos, c.taken)
        << exported.out;
  }
  // Each form's fault at its line, and the conversions it leaves out or adds.
  write("de.txt", source_of("de.tbl", {"eine Datei %k", "%d Dateien %y %s", "", "", "", "", rule}));
  const Result linted =
      lint({"--no-table-file", "--names", "en.names", "--reference", "en.txt", "de.txt"});
  EXPECT_EQ(linted.status, 1);
  const std::string refused =
      ", which msgfmt refuses in a translation of a printf format [format]\n";
  EXPECT_EQ(linted.out, "de.txt:3: error: form 0: \"%k\" is no printf conversion" + refused +
                            "de.txt:4: error: form 1: \"%y\" is no printf conversion" + refused +
                            "de.txt:4: error: form 1's conversions \"%d %s\" differ from \"%d\" of "
                            "the original's plural, which a form that serves several counts must "
                            "keep [format]\n");
}

}  // namespace
