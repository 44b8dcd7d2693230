// End-to-end tests of plurals through textbale-po: a template whose plural
// entries msginit fills with the language's rule, an import that takes a
// plural whole or not at all by the file's rule, and an export that
// msgfmt -c accepts and msgmerge keeps.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "test_support/process.h"
#include "test_support/tables.h"
#include "textbale/catalog.h"

namespace {

using test_support::Result;
using test_support::source_of;

constexpr const char* kGermanic = test_support::kGermanicRule;
constexpr const char* kRussian = test_support::kRussianRule;

// An original of a title, a plural, its rule and a plain counted string.
class Plurals : public test_support::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    write("en.txt", source_of("en.tbl", {"Title", "%d file", "%d files", "", "", "", "", kGermanic,
                                         "%d folder"}));
    write("en.names",
          "title\nmsg_files[plural] Files deleted\nplural_rule[plural-rule]\n"
          "msg_folders\n");
  }

  // A PO file of header fields and entries.
  static std::string po_file(const std::string& fields, const std::string& entries) {
    return "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n" + fields +
           "\n" + entries;
  }

  static std::string plural_entry(const std::vector<std::string>& forms,
                                  const std::string& flags = "") {
    std::string entry = flags +
                        "msgctxt \"msg_files\"\nmsgid \"%d file\"\n"
                        "msgid_plural \"%d files\"\n";
    for (std::size_t k = 0; k < forms.size(); ++k) {
      entry += "msgstr[" + std::to_string(k) + "] \"" + forms[k] + "\"\n";
    }
    return entry + "\n";
  }

  Result import(const std::string& po_name) {
    return po(
        {"import", "--reference", "en.txt", "--names", "en.names", po_name, "--target", "xx.tbl"});
  }
};

const char kTitle[] = "msgctxt \"title\"\nmsgid \"Title\"\nmsgstr \"Titel\"\n\n";

// The template: msgid and msgid_plural with two empty forms, the rule
// never an entry, and xgettext's placeholder, which msginit fills.
TEST_F(Plurals, WritesATemplateThatMsginitFillsWithTheLanguagesRule) {
  test_support::set_environment("SOURCE_DATE_EPOCH", "1766620800");
  const Result result = po({"template", "--names", "en.names", "en.txt", "-o", "en.pot"});
  test_support::unset_environment("SOURCE_DATE_EPOCH");
  ASSERT_EQ(result.status, 0) << result.err;
  const std::string pot = read("en.pot");
  EXPECT_NE(pot.find("\"Content-Transfer-Encoding: 8bit\\n\"\n"
                     "\"Plural-Forms: nplurals=INTEGER; plural=EXPRESSION;\\n\"\n\n"),
            std::string::npos)
      << pot;
  EXPECT_NE(pot.find("#. Files deleted\n#: en.txt:4\n#, c-format\nmsgctxt \"msg_files\"\n"
                     "msgid \"%d file\"\nmsgid_plural \"%d files\"\nmsgstr[0] \"\"\n"
                     "msgstr[1] \"\"\n\n#: en.txt:11\n#, c-format\nmsgctxt \"msg_folders\"\n"),
            std::string::npos)
      << pot;
  EXPECT_EQ(pot.find("nplurals=2"), std::string::npos);
  if (test_support::windows_programs()) GTEST_SKIP() << "held against this system's gettext tools";
  ASSERT_EQ(host("msgcat", {"en.pot", "-o", "cat.pot"}).status, 0);
  EXPECT_EQ(read("cat.pot"), pot);
  const Result init =
      host("msginit", {"--no-translator", "-l", "ru_RU.UTF-8", "-i", "en.pot", "-o", "ru.po"});
  ASSERT_EQ(init.status, 0) << init.err;
  const std::string ru = read("ru.po");
  EXPECT_NE(ru.find("msgstr[2] \"\""), std::string::npos) << ru;
  // A translator fills every form; the import takes them, the rule with them.
  std::string filled = ru;
  filled.replace(filled.find("msgstr[0] \"\""), 12, "msgstr[0] \"%d файл\"");
  filled.replace(filled.find("msgstr[1] \"\""), 12, "msgstr[1] \"%d файла\"");
  filled.replace(filled.find("msgstr[2] \"\""), 12, "msgstr[2] \"%d файлов\"");
  write("ru.po", filled);
  EXPECT_EQ(host("msgfmt", {"-c", "-o", "ru.mo", "ru.po"}).status, 0);
  const Result imported = import("ru.po");
  ASSERT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(imported.err, "");
  // msginit's rule for Russian is the usual one.
  EXPECT_EQ(imported.out, source_of("xx.tbl", {"Title", "%d файл", "%d файла", "%d файлов", "", "",
                                               "", kRussian, "%d folder"}));
}

// Each form into its slot by the file's rule; a plural partly given, fuzzy
// or with fewer forms than its rule leaves every slot empty, whatever the
// fallback; forms past the rule's are dropped; a plain string takes the
// form of n = 1.
TEST_F(Plurals, ImportsAPluralWholeOrNotAtAll) {
  const std::string fields =
      "\"Language: ru\\n\"\n\"Plural-Forms: " + std::string(kRussian) + "\\n\"\n";
  const std::string folders =
      "msgctxt \"msg_folders\"\nmsgid \"%d folder\"\nmsgid_plural \"%d folders\"\n"
      "msgstr[0] \"%d папка\"\nmsgstr[1] \"%d папки\"\nmsgstr[2] \"%d папок\"\n";
  struct Case {
    std::string entry;
    std::vector<std::string> slots;
    std::string err;
  };
  const std::vector<std::string> empty(6, "");
  const Case cases[] = {
      {plural_entry({"%d файл", "%d файла", "%d файлов"}),
       {"%d файл", "%d файла", "%d файлов", "", "", ""},
       ""},
      {plural_entry({"%d файл", "", "%d файлов"}), empty, ""},
      {plural_entry({"%d файл", "%d файла", "%d файлов"}, "#, fuzzy\n"), empty, ""},
      {plural_entry({"%d файл", "%d файла"}), empty,
       "xx.po:11: warning: the entry gives 2 forms, and its rule has 3: the plural takes the "
       "fallback, every form empty\n"},
      {plural_entry({"%d файл", "%d файла", "%d файлов", "%d файлы"}),
       {"%d файл", "%d файла", "%d файлов", "", "", ""},
       "xx.po:11: warning: the entry gives 4 forms, and its rule has 3: the forms past "
       "msgstr[2] are dropped\n"},
      {"msgctxt \"msg_files\"\nmsgid \"%d file\"\nmsgstr \"%d файл\"\n\n", empty,
       "xx.po:11: warning: the entry has no msgid_plural, and its string is a plural: the plural "
       "takes the fallback, every form empty\n"},
      {plural_entry({"%d файл", "%d фай\\nла", "%d файлов"}), empty,
       "xx.po:11: warning: msgstr[1] holds an LF before its end, which ends a source line: the "
       "plural takes the fallback, every form empty\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    write("xx.po", po_file(fields, kTitle + c.entry + folders));
    for (const bool fallback_empty : {false, true}) {
      std::vector<std::string> args = {"import",   "--reference", "en.txt",   "--names",
                                       "en.names", "xx.po",       "--target", "xx.tbl"};
      args.push_back("--fallback");
      args.push_back(fallback_empty ? "empty" : "original");
      const Result result = po(args);
      ASSERT_EQ(result.status, 0) << result.err;
      EXPECT_EQ(result.err, c.err);
      std::vector<std::string> strings = {"Titel"};
      strings.insert(strings.end(), c.slots.begin(), c.slots.end());
      strings.push_back(kRussian);
      strings.push_back("%d папка");
      EXPECT_EQ(result.out, source_of("xx.tbl", strings));
    }
  }
}

// Where the header gives no rule that reads, the plurals take the usual
// rule of its Language, or gettext's, with one warning; a rule that reads
// but that no table can use keeps every plural out, while the plain
// strings still import.
TEST_F(Plurals, TakesTheLanguagesRuleWhereTheHeaderGivesNone) {
  const std::string slovenian_forms =
      plural_entry({"%d datotek", "%d datoteka", "%d datoteki", "%d datoteke"});
  struct Case {
    std::string fields;
    std::string entry;
    std::vector<std::string> strings;
    std::string err;
  };
  const std::string sl_rule =
      "nplurals=4; plural=(n%100==1 ? 1 : n%100==2 ? 2 : n%100==3 || n%100==4 ? 3 : 0);";
  const Case cases[] = {
      {"\"Language: sl\\n\"\n",
       slovenian_forms,
       {"Titel", "%d datotek", "%d datoteka", "%d datoteki", "%d datoteke", "", "", sl_rule,
        "%d folder"},
       "xx.po:1: warning: the header gives no Plural-Forms: the plurals take the usual rule of "
       "its Language sl, " +
           sl_rule + "\n"},
      {"\"Language: sl\\n\"\n\"Plural-Forms: nplural=4; plural=n%100==1;\\n\"\n",
       slovenian_forms,
       {"Titel", "%d datotek", "%d datoteka", "%d datoteki", "%d datoteke", "", "", sl_rule,
        "%d folder"},
       "xx.po:1: warning: the header's rule cannot be read: nplurals= expected, at its byte 1; "
       "the plurals take the usual rule of its Language sl, " +
           sl_rule + "\n"},
      {"",
       plural_entry({"%d Datei", "%d Dateien"}),
       {"Titel", "%d Datei", "%d Dateien", "", "", "", "", kGermanic, "%d folder"},
       "xx.po:1: warning: the header gives no Plural-Forms: the plurals take gettext's rule, "
       "nplurals=2; plural=(n != 1);\n"},
      {"\"Plural-Forms: nplurals=2; plural=" + std::string(5000, '(') + "n != 1" +
           std::string(5000, ')') + ";\\n\"\n",
       plural_entry({"%d Datei", "%d Dateien"}),
       {"Titel", "%d Datei", "%d Dateien", "", "", "", "", kGermanic, "%d folder"},
       "xx.po:1: warning: the header's rule is longer than the 1024 bytes a rule may "
       "be; the plurals take gettext's rule, nplurals=2; plural=(n != 1);\n"},
      {"\"Plural-Forms: nplurals=7; plural=n%7;\\n\"\n",
       plural_entry({"a", "b", "c", "d", "e", "f", "g"}),
       {"Titel", "", "", "", "", "", "", kGermanic, "%d folder"},
       "xx.po:10: warning: the header's rule has 7 forms, more than the 6 a table's plural "
       "holds: the plural takes the fallback, every form empty\n"},
      {"\"Plural-Forms: nplurals=2; plural=n/(n-7);\\n\"\n",
       plural_entry({"a", "b"}),
       {"Titel", "", "", "", "", "", "", kGermanic, "%d folder"},
       "xx.po:10: warning: the header's rule gives n = 7 no form: it divides by zero or selects "
       "a form past nplurals: the plural takes the fallback, every form empty\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields.substr(0, 80));
    write("xx.po", po_file(c.fields, kTitle + c.entry));
    const Result result = import("xx.po");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(result.out, source_of("xx.tbl", c.strings));
  }
}

// A plural entry on a plain string gives the form the file's rule selects
// for n = 1: Slovenian's msgstr[1], not its msgstr[0].
TEST_F(Plurals, GivesAPlainStringTheFormOfOne) {
  write("en.txt", source_of("en.tbl", {"%d file", "Title"}));
  write("sl.po", po_file("\"Plural-Forms: nplurals=4; plural=(n%100==1 ? 1 : n%100==2 ? 2 : "
                         "n%100==3 || n%100==4 ? 3 : 0);\\n\"\n",
                         "msgid \"%d file\"\nmsgid_plural \"%d files\"\nmsgstr[0] \"%d datotek\"\n"
                         "msgstr[1] \"%d datoteka\"\nmsgstr[2] \"%d datoteki\"\n"
                         "msgstr[3] \"%d datoteke\"\n"));
  const Result result = po({"import", "--reference", "en.txt", "sl.po", "--target", "sl.tbl"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, source_of("sl.tbl", {"%d datoteka", "Title"}));
}

// The indices of an entry's forms start at 0 and go up by one, as msgfmt
// reads them; any other entry is refused at its line.
TEST_F(Plurals, RefusesFormsOutOfOrderAsMsgfmtDoes) {
  const std::pair<std::string, std::string> cases[] = {
      {"msgstr[1] \"b\"\nmsgstr[0] \"a\"\n",
       "xx.po:7: error: msgstr[1] where msgstr[0] belongs: a plural's forms count up from 0\n"},
      {"msgstr[0] \"a\"\nmsgstr[2] \"c\"\n",
       "xx.po:8: error: msgstr[2] where msgstr[1] belongs: a plural's forms count up from 0\n"},
      {"msgstr[0] \"a\"\nmsgstr[0] \"b\"\n",
       "xx.po:8: error: msgstr[0] where msgstr[1] belongs: a plural's forms count up from 0\n"},
      {"msgstr[0] \"a\"\nmsgstr[18446744073709551617] \"b\"\n",
       "xx.po:8: error: msgstr[18446744073709551617] where msgstr[1] belongs: a plural's forms "
       "count up from 0\n"},
      {"msgstr[x] \"a\"\n",
       "xx.po:7: error: msgstr[x] where msgstr[0] belongs: a plural's forms count up from 0\n"},
      {"msgstr \"a\"\n",
       "xx.po:7: error: a plain msgstr after msgid_plural, where msgstr[0] belongs\n"},
  };
  for (const auto& [forms, message] : cases) {
    SCOPED_TRACE(forms);
    write("xx.po", po_file("", "msgid \"%d file\"\nmsgid_plural \"%d files\"\n" + forms));
    if (!test_support::windows_programs()) {
      EXPECT_NE(host("msgfmt", {"-o", "xx.mo", "xx.po"}).status, 0);
    }
    const Result result = import("xx.po");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, message);
  }
}

// The export: every form of the translation's rule, the rule in the header
// and each form's category and counts above it; msgfmt -c accepts it,
// msgcat keeps its bytes, and msgmerge with the template keeps it whole,
// so that the import gives the translation back.
TEST_F(Plurals, ExportsEveryFormThatMsgmergeAndMsgfmtKeep) {
  write("ru.txt", source_of("ru.tbl", {"Заголовок", "%d файл", "%d файла", "%d файлов", "", "", "",
                                       kRussian, "%d папка"}));
  const Result result =
      po({"export", "--names", "en.names", "--reference", "en.txt", "ru.txt", "-o", "ru.po"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  const std::string exported = read("ru.po");
  EXPECT_EQ(exported.substr(0, exported.find("msgid \"\"")),
            "# Plural forms, by the rule of Plural-Forms below:\n"
            "# form 0: one (1, 21, 31, 41, 51, ...)\n"
            "# form 1: few (2, 3, 4, 22, 23, ...)\n"
            "# form 2: many (0, 5, 6, 7, 8, ...)\n");
  EXPECT_NE(exported.find("\"Plural-Forms: nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : "
                          "n%10>=2 && \"\n\"n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);\\n\"\n"),
            std::string::npos)
      << exported;
  EXPECT_NE(exported.find("msgctxt \"msg_files\"\nmsgid \"%d file\"\nmsgid_plural \"%d files\"\n"
                          "msgstr[0] \"%d файл\"\nmsgstr[1] \"%d файла\"\n"
                          "msgstr[2] \"%d файлов\"\n"),
            std::string::npos)
      << exported;
  if (test_support::windows_programs()) GTEST_SKIP() << "held against this system's gettext tools";
  EXPECT_EQ(host("msgfmt", {"-c", "-o", "ru.mo", "ru.po"}).status, 0);
  ASSERT_EQ(host("msgcat", {"ru.po", "-o", "cat.po"}).status, 0);
  EXPECT_EQ(read("cat.po"), exported);
  ASSERT_EQ(po({"template", "--names", "en.names", "en.txt", "-o", "en.pot"}).status, 0);
  ASSERT_EQ(host("msgmerge", {"-q", "ru.po", "en.pot", "-o", "merged.po"}).status, 0);
  const std::string merged = read("merged.po");
  EXPECT_EQ(merged.rfind("# Plural forms, by the rule of Plural-Forms below:\n", 0), 0u);
  const Result back = import("merged.po");
  ASSERT_EQ(back.status, 0) << back.err;
  EXPECT_EQ(back.out, source_of("xx.tbl", {"Заголовок", "%d файл", "%d файла", "%d файлов", "", "",
                                           "", kRussian, "%d папка"}));
}

// The comment names each form by CLDR's category of it in the language
// that --language names: Russian's rule is Bosnian's, Croatian's and
// Serbian's too, whose third form CLDR calls other where Russian's is many.
TEST_F(Plurals, NamesEachFormByItsLanguagesCategory) {
  write("tr.txt", source_of("tr.tbl", {"Titl", "%d a", "%d b", "%d c", "", "", "", kRussian, ""}));
  const std::pair<const char*, const char*> cases[] = {
      {"ru", "many"},        {"uk", "many"},  {"sr", "other"},
      {"sr@latin", "other"}, {"hr", "other"}, {"bs_BA", "other"},
  };
  for (const auto& [language, category] : cases) {
    SCOPED_TRACE(language);
    const Result result = po({"export", "--names", "en.names", "--reference", "en.txt", "tr.txt",
                              "--language", language, "-o", "tr.po"});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string exported = read("tr.po");
    EXPECT_NE(exported.find(std::string("# form 1: few (2, 3, 4, 22, 23, ...)\n# form 2: ") +
                            category + " (0, 5, 6, 7, 8, ...)\n"),
              std::string::npos)
        << exported;
  }
}

// A translation whose rule string is empty takes the rule of --language;
// with neither, its plurals go out untranslated under the placeholder. A
// form that serves a single count may leave the count out; one that
// serves several must keep it, or the entry goes out fuzzy.
TEST_F(Plurals, ExportsByTheLanguagesRuleAndChecksEachFormAsMsgfmtDoes) {
  write("ar.txt", source_of("ar.tbl", {"عنوان", "لا ملفات", "ملف واحد", "ملفان", "%d ملفات",
                                       "%d ملفًا", "%d ملف", "", "%d مجلد"}));
  Result result = po({"export", "--names", "en.names", "--reference", "en.txt", "ar.txt",
                      "--language", "ar", "-o", "ar.po"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  const std::string arabic = read("ar.po");
  EXPECT_NE(arabic.find("# form 0: zero (0)\n# form 1: one (1)\n# form 2: two (2)\n"
                        "# form 3: few (3, 4, 5, 6, 7, ...)\n# form 4: many (11, 12, 13, 14, 15, "
                        "...)\n# form 5: other (100, 101, 102, 200, 201, ...)\n"),
            std::string::npos)
      << arabic;
  EXPECT_NE(arabic.find("#, c-format\nmsgctxt \"msg_files\""), std::string::npos) << arabic;
  if (!test_support::windows_programs()) {
    EXPECT_EQ(host("msgfmt", {"-c", "-o", "ar.mo", "ar.po"}).status, 0);
  }
  // The form of few leaves its count out: fuzzy, as msgfmt -c refuses it.
  write("ar.txt", source_of("ar.tbl", {"عنوان", "لا ملفات", "ملف واحد", "ملفان", "ملفات", "%d ملفًا",
                                       "%d ملف", "", "%d مجلد"}));
  result = po({"export", "--names", "en.names", "--reference", "en.txt", "ar.txt", "--language",
               "ar", "-o", "ar.po"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err,
            "ar.txt:4: warning: exported as fuzzy: its printf conversions differ from the "
            "original's\n");
  EXPECT_NE(read("ar.po").find("#, fuzzy, c-format\nmsgctxt \"msg_files\""), std::string::npos);
  if (!test_support::windows_programs()) {
    std::string unfuzzied = read("ar.po");
    unfuzzied.replace(unfuzzied.find("#, fuzzy, c-format"), 18, "#, c-format");
    write("unfuzzied.po", unfuzzied);
    EXPECT_NE(host("msgfmt", {"-c", "-o", "ar.mo", "unfuzzied.po"}).status, 0);
  }
  // No rule and no language: the placeholder, and the forms left out.
  result = po({"export", "--names", "en.names", "--reference", "en.txt", "ar.txt", "-o", "ar.po"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err,
            "ar.txt:10: warning: the plural rule is empty, and --language names no language whose "
            "rule is known: the plurals are exported untranslated\n");
  EXPECT_NE(read("ar.po").find("\"Plural-Forms: nplurals=INTEGER; plural=EXPRESSION;\\n\""),
            std::string::npos);
  EXPECT_NE(read("ar.po").find("msgstr[0] \"\"\nmsgstr[1] \"\"\n"), std::string::npos);
}

// sync carries a plural by its name, all six forms, where its singular
// and plural are unchanged, and the rule with it; a changed plural leaves
// all six empty.
TEST_F(Plurals, SyncsAPluralByItsNameWithTheRule) {
  write("ru.txt", source_of("ru.tbl", {"Заголовок", "%d файл", "%d файла", "%d файлов", "", "", "",
                                       kRussian, "%d папка"}));
  write("new.txt", source_of("en.tbl", {"New", "Title", "%d folder", "%d file", "%d files", "", "",
                                        "", "", "%d dir", "%d dirs", "", "", "", "", kGermanic}));
  write("new.names",
        "fresh\ntitle\nmsg_folders\nmsg_files[plural]\nmsg_dirs[plural]\n"
        "rule[plural-rule]\n");
  const Result result = po({"sync", "--old", "en.txt", "--new", "new.txt", "--old-names",
                            "en.names", "--new-names", "new.names", "ru.txt"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out,
            source_of("ru.tbl", {"New", "Заголовок", "%d папка", "%d файл", "%d файла", "%d файлов",
                                 "", "", "", "", "", "", "", "", "", kRussian}));
  EXPECT_EQ(result.err,
            "new.txt:3: needs translation: its name is new\n"
            "new.txt:12: needs translation: its name is new\n");
  // The plural's text changed under its name.
  write("new.txt", source_of("en.tbl", {"Title", "%d file", "%d files deleted", "", "", "", "",
                                        kGermanic, "%d folder"}));
  const Result changed = po({"sync", "--old", "en.txt", "--new", "new.txt", "--old-names",
                             "en.names", "--new-names", "en.names", "ru.txt"});
  ASSERT_EQ(changed.status, 0) << changed.err;
  EXPECT_EQ(changed.out,
            source_of("ru.tbl", {"Заголовок", "", "", "", "", "", "", kRussian, "%d папка"}));
  EXPECT_EQ(changed.err, "new.txt:4: needs translation: its text changed under its name\n");
}

// Without names a plural is six strings to sync, and keeps every form:
// Russian's third stands where the original's string is empty.
TEST_F(Plurals, SyncsEveryFormOfAPluralWithoutNames) {
  write("ru.txt", source_of("ru.tbl", {"Заголовок", "%d файл", "%d файла", "%d файлов", "", "", "",
                                       kRussian, "%d папка"}));
  write("new.txt", source_of("en.tbl", {"New", "Title", "%d file", "%d files", "", "", "", "",
                                        kGermanic, "%d folder"}));
  const Result result = po({"sync", "--old", "en.txt", "--new", "new.txt", "ru.txt"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, source_of("ru.tbl", {"New", "Заголовок", "%d файл", "%d файла", "%d файлов",
                                             "", "", "", kRussian, "%d папка"}));
  EXPECT_EQ(result.err, "new.txt:3: needs translation: its text is new\n");
}

// A rule of up to 1,024 bytes is read, and one byte more is refused, alike
// by import, export, the lint and the catalog: the rule as the table's rule
// string holds it, padded with blanks between its tokens.
TEST_F(Plurals, TakesARuleOfUpTo1024BytesInEveryTool) {
  for (const std::size_t length : {std::size_t{1023}, std::size_t{1024}, std::size_t{1025}}) {
    SCOPED_TRACE(length);
    const std::string rule =
        "nplurals=2; plural=(n" + std::string(length - std::strlen(kGermanic), ' ') + " != 1);";
    ASSERT_EQ(rule.size(), length);
    const bool fits = length <= 1024;
    // import, from the header's Plural-Forms.
    write("xx.po", po_file("\"Plural-Forms: " + rule + "\\n\"\n",
                           kTitle + plural_entry({"%d Datei", "%d Dateien"})));
    const Result imported = import("xx.po");
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(imported.err,
              fits
                  ? ""
                  : "xx.po:1: warning: the header's rule is longer than the 1024 bytes a "
                    "rule may be; the plurals take gettext's rule, nplurals=2; plural=(n != 1);\n");
    const std::vector<std::string> strings = {
        "Titel", "%d Datei", "%d Dateien", "", "", "", "", fits ? rule : kGermanic, "%d folder"};
    EXPECT_EQ(imported.out, source_of("xx.tbl", strings));
    // The lint, on the table's source with the rule string.
    write("xx.txt", source_of("xx.tbl", {"Titel", "%d Datei", "%d Dateien", "", "", "", "", rule,
                                         "%d Ordner"}));
    const Result linted =
        lint({"--no-table-file", "--names", "en.names", "--reference", "en.txt", "xx.txt"});
    EXPECT_EQ(linted.status, fits ? 0 : 1) << linted.out;
    EXPECT_EQ(linted.out.find("[plural-rule]") == std::string::npos, fits) << linted.out;
    // export, into the header, which import reads back.
    const Result exported =
        po({"export", "--names", "en.names", "--reference", "en.txt", "xx.txt", "-o", "out.po"});
    ASSERT_EQ(exported.status, 0) << exported.err;
    EXPECT_EQ(exported.err.empty(), fits) << exported.err;
    const Result back = import("out.po");
    ASSERT_EQ(back.status, 0) << back.err;
    if (fits) {
      EXPECT_EQ(back.err, "");
      EXPECT_EQ(back.out, source_of("xx.tbl", {"Titel", "%d Datei", "%d Dateien", "", "", "", "",
                                               rule, "%d Ordner"}));
    } else {
      EXPECT_EQ(read("out.po").find(rule), std::string::npos);
    }
    // The catalog, from the table: a rule it cannot read leaves the plural
    // to the next table of the chain.
    write("en.tbl", test_support::table_of(
                        {"Title", "%d file", "%d files", "", "", "", "", kGermanic, "%d folder"}));
    write("xx.tbl", test_support::table_of(
                        {"Titel", "%d Datei", "%d Dateien", "", "", "", "", rule, "%d Ordner"}));
    auto catalog = std::make_unique<string_table::Catalog>();
    string_table::CatalogError error;
    ASSERT_TRUE(string_table::open_catalog(dir_.string().c_str(), "{lang}.tbl", "xx", "en", nullptr,
                                           0, catalog.get(), &error));
    EXPECT_TRUE(string_table::catalog_use_plural_rule(catalog.get(), 7));
    EXPECT_EQ(string_table::catalog_plural(*catalog, 1, 5), fits ? "%d Dateien" : "%d files");
    string_table::close_catalog(catalog.get());
  }
}

// A form that adds a %n goes out fuzzy, even one that serves a single
// count and may leave the count out: printf reads "% n" as %n, with the
// space flag, whatever word follows.
TEST_F(Plurals, ExportsFuzzyAFormThatAddsAPercentN) {
  write("xx.txt", source_of("xx.tbl", {"Titel", "eine Datei zu 100 % nicht gelesen", "%d Dateien",
                                       "", "", "", "", kGermanic, "%d Ordner"}));
  const Result result =
      po({"export", "--names", "en.names", "--reference", "en.txt", "xx.txt", "-o", "xx.po"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err,
            "xx.txt:4: warning: exported as fuzzy: it holds a %n conversion that the original "
            "lacks, through which printf writes to memory\n");
  EXPECT_NE(read("xx.po").find("#, fuzzy, c-format\nmsgctxt \"msg_files\""), std::string::npos)
      << read("xx.po");
  if (test_support::windows_programs()) GTEST_SKIP() << "held against this system's gettext tools";
  EXPECT_EQ(host("msgfmt", {"-c", "-o", "xx.mo", "xx.po"}).status, 0);
}

}  // namespace
