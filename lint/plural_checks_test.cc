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

constexpr const char* kGermanic = test_support::kGermanicRule;
constexpr const char* kRussian = test_support::kRussianRule;

class LintPlurals : public test_support::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    write("en.txt", source_of("en.tbl", {"%d file", "%d files", "", "", "", "", kGermanic}));
    write("en.names", "msg_files[plural]\nplural_rule[plural-rule]\n");
  }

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
    std::string out;
  };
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
    SCOPED_TRACE(c.strings.back().substr(0, 80));
    const Result result = lint_translation(c.strings);
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.status, c.out.find(": error: ") != std::string::npos ? 1 : 0);
  }
}

// A form that serves a single count may leave conversions out, as msgfmt
// allows it; the language is --language, else the table file's name.
TEST_F(LintPlurals, TakesAFormOfOneCountWithoutItsConversions) {
  const std::vector<std::string> arabic = {
      "لا ملفات",
      "ملف واحد",
      "ملفان",
      "%d ملفات",
      "%d ملفًا",
      "%d ملف",
      "nplurals=6; plural=(n==0 ? 0 : n==1 ? 1 : n==2 ? 2 : n%100>=3 && n%100<=10 ? 3 : "
      "n%100>=11 ? 4 : 5);"};
  Result result = lint_translation(arabic, {"--language", "ar"});
  EXPECT_EQ(result.status, 0) << result.out;
  EXPECT_EQ(result.out, "");
  // By the table's name, ru.tbl: not a rule of Russian.
  result = lint_translation(arabic);
  EXPECT_EQ(result.status, 0);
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
  EXPECT_EQ(lint({"--no-table-file", "--names", "en.names", "en.txt"}).out, "");
  write("en.txt", source_of("en.tbl", {"%d file", "", "", "", "", "", kGermanic}));
  EXPECT_EQ(lint({"--no-table-file", "--names", "en.names", "en.txt"}).out,
            "en.txt:4: error: form 1 of the plural is empty while others are filled: the "
            "catalog takes the whole plural from the next language [plural-forms]\n");
  write("en.txt", source_of("en.tbl", {"%d file", "%d files", "", "", "", "", kRussian}));
  EXPECT_EQ(lint({"--no-table-file", "--names", "en.names", "en.txt"}).out,
            "en.txt:9: error: the plural rule has 3 forms, but an original's rule selects "
            "between its singular and its plural, gettext's msgid and msgid_plural "
            "[plural-forms]\n");
  EXPECT_EQ(lint({"--no-table-file", "--language", "en", "en.txt"}).err,
            "textbale-lint: --language goes with --names\n"
            "Try 'textbale-lint --help'.\n");
}

}  // namespace
