// End-to-end tests of textbale-lint's plural checks: the rule of a table,
// held against the usual rules of its language, and each plural's forms.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support/process.h"
#include "test_support/tables.h"

namespace {

using test_support::Result;
using test_support::source_of;

// A rule of two forms: the original's own here, and an unusual one when a Russian table uses it.
constexpr const char* kGermanic = test_support::kGermanicRule;
constexpr const char* kRussian = test_support::kRussianRule;

// Gives each test an English original with one plural and its rule, and a names file for it. A
// test then supplies only the strings of a translation, in the same order.
class LintPlurals : public test_support::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    write("en.txt", source_of("en.tbl", {"%d file", "%d files", "", "", "", "", kGermanic}));
    // The one [plural] name covers all six slots, so two names account for seven strings.
    write("en.names", "msg_files[plural]\nplural_rule[plural-rule]\n");
  }

  // The target is ru.tbl, so the language is taken as ru unless more holds a --language. The extra
  // options go before the source's name.
  Result lint_translation(const std::vector<std::string>& strings,
                          const std::vector<std::string>& more = {}) {
    write("ru.txt", source_of("ru.tbl", strings));
    std::vector<std::string> args = {"--no-table-file", "--names", "en.names", "--reference",
                                     "en.txt"};
    args.insert(args.end(), more.begin(), more.end());
    args.push_back("ru.txt");
    return lint(args);
  }
};

// Each fault of a translation's rule or plural, at its line.
TEST_F(LintPlurals, FindsEachFaultOfARuleOrAPlural) {
  struct Case {
    std::vector<std::string> strings;
    // The whole output expected, so a second finding would fail the case too; empty for a clean
    // translation.
    std::string out;
  };
  // Some numbers follow from the rules. The unclosed rule has 35 bytes, so byte 36 is its end,
  // where the ) is missed. n/(n-1000) divides by zero at n = 1000, and n%3 gives n = 2 form 2,
  // past the forms 0 and 1. In "100 % new" printf reads "% n" as a %n with a space flag, and as %d
  // takes argument 1, it writes through argument 2.
  const Case cases[] = {
      {{"%d файл", "%d файла", "%d файлов", "", "", "", kRussian}, ""},
      {{"%d файл", "%d файла", "%d файлов", "", "", "", ""},
       "ru.txt:9: error: the plural rule is empty: give the value of a Plural-Forms header, such "
       "as nplurals=2; plural=(n != 1); [plural-rule]\n"},
      {{"%d файл", "%d файла", "%d файлов", "", "", "", "nplurals=3; plural=n%10==1 ? 0 : (1"},
       "ru.txt:9: error: the plural rule cannot be read: a ( without its ), at its byte 36 "
       "[plural-rule]\n"},
      {{"%d файл", "%d файла", "", "", "", "",
        "nplurals=2; plural=" + std::string(5000, '(') + "n" + std::string(5000, ')')},
       "ru.txt:9: error: the plural rule is longer than the 1024 bytes a rule may be "
       "[plural-rule]\n"},
      {{"a", "b", "c", "d", "e", "f", "nplurals=7; plural=n%7;"},
       "ru.txt:9: error: the plural rule has 7 forms, more than the 6 a table's plural holds "
       "[plural-rule]\n"},
      {{"%d файл", "%d файла", "", "", "", "", "nplurals=2; plural=n/(n-1000) ? 1 : 0;"},
       "ru.txt:9: error: the plural rule gives n = 1000 no form: it divides by zero or selects "
       "a form past nplurals [plural-rule]\n"},
      {{"%d файл", "%d файла", "", "", "", "", "nplurals=2; plural=n%3;"},
       "ru.txt:9: error: the plural rule gives n = 2 no form: it divides by zero or selects a "
       "form past nplurals [plural-rule]\n"},
      {{"%d файл", "", "%d файлов", "", "", "", kRussian},
       "ru.txt:4: error: form 1 of the plural is empty while others are filled: the catalog "
       "takes the whole plural from the next language [plural-forms]\n"},
      {{"%d файл", "%d файла", "%d файлов", "%d файлы", "", "", kRussian},
       "ru.txt:6: error: slot 3 of the plural is filled, past the 3 forms of the table's rule "
       "[plural-forms]\n"},
      {{"%d файл", "%d файла", "файлов", "", "", "", kRussian},
       "ru.txt:5: error: form 2's conversions \"\" differ from \"%d\" of the original's plural, "
       "which a form that serves several counts must keep [format]\n"},
      // A %n that a form adds, however printf reads it, whatever else holds.
      {{"%d файл", "%d файла", "%d файлов%n", "", "", "", kRussian},
       "ru.txt:5: error: form 2's conversion \"%n\" makes printf write through its argument 2, "
       "where the original's plural has no such %n [format-write]\n"},
      {{"%d файл, 100 % new", "%d файла", "%d файлов", "", "", "", kRussian},
       "ru.txt:3: error: form 0's conversion \"% n\" makes printf write through its argument 2, "
       "where the original's plural has no such %n [format-write]\n"},
      {{"%d файл", "%d файла", "%s файлов", "", "", "", kRussian},
       "ru.txt:5: error: form 2's conversions \"%s\" differ from \"%d\" of the original's "
       "plural, which a form that serves several counts must keep [format]\n"},
      // Russian as 2 forms: not a usual rule of ru.
      {{"%d файл", "%d файлов", "", "", "", "", kGermanic},
       "ru.txt:9: warning: the rule selects form 1 for n = 0, where the usual rule of ru "
       "selects form 2: " +
           std::string(kRussian) + " [plural-rule-unusual]\n"},
  };
  for (const Case& c : cases) {
    // The rule tells the cases apart. It is cut to 80 bytes because one case holds ten thousand
    // parentheses.
    SCOPED_TRACE(c.strings.back().substr(0, 80));
    const Result result = lint_translation(c.strings);
    EXPECT_EQ(result.out, c.out);
    // A warning alone leaves the status 0; only an error makes it 1.
    EXPECT_EQ(result.status, c.out.find(": error: ") != std::string::npos ? 1 : 0);
  }
}

// A form that serves a single count may leave conversions out, as msgfmt
// allows it; the language is --language, else the table file's name.
TEST_F(LintPlurals, TakesAFormOfOneCountWithoutItsConversions) {
  // Forms 0, 1 and 2 serve just n = 0, 1 and 2, so they may go without %d. Form 3 serves 3 to 10
  // and their like, form 4 serves 11 to 99, and form 5 serves 100 and others, so these three must
  // keep it.
  const std::vector<std::string> arabic = {
      "لا ملفات",
      "ملف واحد",
      "ملفان",
      "%d ملفات",
      "%d ملفًا",
      "%d ملف",
      "nplurals=6; plural=(n==0 ? 0 : n==1 ? 1 : n==2 ? 2 : n%100>=3 && n%100<=10 ? 3 : "
      "n%100>=11 ? 4 : 5);"};
  // The option must win over the name ru.tbl, or the rule would be warned of as unusual for ru.
  Result result = lint_translation(arabic, {"--language", "ar"});
  EXPECT_EQ(result.status, 0) << result.out;
  EXPECT_EQ(result.out, "");
  // By the table's name, ru.tbl: not a rule of Russian.
  result = lint_translation(arabic);
  EXPECT_EQ(result.status, 0);
  // Only the start is compared, as the message goes on with the usual rule's text. At n = 0 the
  // Arabic rule selects form 0 and the Russian one form 2.
  EXPECT_EQ(result.out.find("ru.txt:9: warning: the rule selects form 0 for n = 0, where the "
                            "usual rule of ru selects form 2"),
            0u)
      << result.out;
  EXPECT_EQ(lint_translation(arabic, {"--language", "ar", "--ignore", "plural-rule-unusual"}).out,
            "");
  // One form that adds a conversion is refused even where it serves one count.
  std::vector<std::string> added = arabic;
  added[1] = "%d ملف %s";
  result = lint_translation(added, {"--language", "ar"});
  EXPECT_EQ(result.out,
            "ru.txt:4: error: form 1's conversions \"%d %s\" are not among \"%d\" of the "
            "original's plural [format]\n");
}

// An original's rule selects between its singular and plural; its plurals
// fill those two forms or neither.
TEST_F(LintPlurals, HoldsAnOriginalToTwoForms) {
  // Without --reference the source is checked as an original.
  EXPECT_EQ(lint({"--no-table-file", "--names", "en.names", "en.txt"}).out, "");
  write("en.txt", source_of("en.tbl", {"%d file", "", "", "", "", "", kGermanic}));
  EXPECT_EQ(lint({"--no-table-file", "--names", "en.names", "en.txt"}).out,
            "en.txt:4: error: form 1 of the plural is empty while others are filled: the "
            "catalog takes the whole plural from the next language [plural-forms]\n");
  // The Russian rule reads well but has three forms, so the finding is of the kind plural-forms,
  // not plural-rule. The plural's own forms are then not checked, which leaves this single
  // finding.
  write("en.txt", source_of("en.tbl", {"%d file", "%d files", "", "", "", "", kRussian}));
  EXPECT_EQ(lint({"--no-table-file", "--names", "en.names", "en.txt"}).out,
            "en.txt:9: error: the plural rule has 3 forms, but an original's rule selects "
            "between its singular and its plural, gettext's msgid and msgid_plural "
            "[plural-forms]\n");
  // A wrong use of the options is told on the error stream, so err is compared here and not out.
  EXPECT_EQ(lint({"--no-table-file", "--language", "en", "en.txt"}).err,
            "textbale-lint: --language goes with --names\n"
            "Try 'textbale-lint --help'.\n");
}

// A translation that textbale-po import wrote from a PO file, linted with
// its PO lines as a build of the PO file lints it: the findings of its
// plurals and of its rule stand at the PO file's lines, where a translator
// mends them, as a plain string's do, not in the generated source.
TEST_F(LintPlurals, ShowsAPoFilesPluralFindingsAtItsLines) {
  // A plain string now comes first, which moves the plural to indexes 1 to 6 and the rule to 7.
  // This shows that plain strings and plurals both get their PO lines.
  write("en.txt",
        source_of("en.tbl", {"Deleted", "%lu file", "%lu files", "", "", "", "", kGermanic}));
  write("en.names", "deleted\nmsg_files[plural]\nplural_rule[plural-rule]\n");
  const auto po_file = [](const std::string& rule, const std::string& deleted,
                          const std::string& forms) {
    return "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
           "\"Plural-Forms: " +
           rule + "\\n\"\n\nmsgctxt \"deleted\"\nmsgid \"Deleted\"\nmsgstr \"" + deleted +
           "\"\n\nmsgctxt \"msg_files\"\nmsgid \"%lu file\"\nmsgid_plural \"%lu files\"\n" + forms;
  };
  const std::string russian =
      "msgstr[0] \"%lu файл удалён\"\nmsgstr[1] \"%lu файла удалено\"\n"
      "msgstr[2] \"%lu файлов удалено\"\n";
  struct Case {
    const char* what;
    std::string po;
    std::string out;
  };
  const Case cases[] = {
      {"clean", po_file(kRussian, "Удалено", russian), ""},
      {"a form's conversions",
       po_file(kRussian, "Удалено",
               "msgstr[0] \"%lu файл удалён\"\nmsgstr[1] \"%lu файла "
               "удалено\"\nmsgstr[2] \"%d файлов удалено\"\n"),
       "ru.po:15: error: form 2's conversions \"%d\" differ from \"%lu\" of the original's "
       "plural, which a form that serves several counts must keep [format]\n"},
      {"a form that adds a %n",
       po_file(kRussian, "Удалено",
               "msgstr[0] \"%lu файл удалён\"\nmsgstr[1] \"%lu файла "
               "удалено%n\"\nmsgstr[2] \"%lu файлов удалено\"\n"),
       "ru.po:14: error: form 1's conversion \"%n\" makes printf write through its argument 2, "
       "where the original's plural has no such %n [format-write]\n"},
      {"a plain string beside them", po_file(kRussian, " Удалено", russian),
       "ru.po:6: warning: the white space at the start differs from en.txt's (1 and 0 spaces or "
       "tabs) [surrounding-space]\n"},
      {"an unusual rule",
       po_file(kGermanic, "Удалено",
               "msgstr[0] \"%lu файл удалён\"\nmsgstr[1] \"%lu файлов "
               "удалено\"\n"),
       "ru.po:1: warning: the rule selects form 1 for n = 0, where the usual rule of ru selects "
       "form 2: " +
           std::string(kRussian) + " [plural-rule-unusual]\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write("ru.po", c.po);
    // The import writes both the source and the list of PO lines that the lint below reads, so the
    // two always belong together.
    const Result imported = test_support::run_program(
        test_support::po_program(),
        {"import", "--reference", "en.txt", "--names", "en.names", "ru.po", "--target", "ru.tbl",
         "-o", "ru.txt", "--lines", "ru.lines"},
        dir_);
    // The test must stop here on a failure, since the lint could otherwise read the files that an
    // earlier case left in the directory.
    ASSERT_EQ(imported.status, 0) << imported.err;
    // A plain string at its entry, each form at its msgstr[N].
    if (c.out.empty()) {
      // The PO file's name comes first, then one line number for each string: 6 for the plain one,
      // 13 to 15 for the forms, 0 for the three slots that no entry filled, and 1 for the rule.
      EXPECT_EQ(read("ru.lines"), "ru.po\n6\n13\n14\n15\n0\n0\n0\n1\n");
    }
    const Result result = lint({"--no-table-file", "--reference", "en.txt", "--names", "en.names",
                                "--po-lines", "ru.lines", "ru.txt"});
    EXPECT_EQ(result.out, c.out);
    // The || binds tighter than the ?:, so no output, or output without an error, expects 0.
    EXPECT_EQ(result.status, c.out.empty() || c.out.find(": error: ") == std::string::npos ? 0 : 1)
        << result.err;
  }
}

}  // namespace
