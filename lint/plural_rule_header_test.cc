// End-to-end tests of textbale-lint's plural-rule finding of a rule string
// that a table reads but that gettext would not find in the Plural-Forms
// header that held it, held against msgfmt -c's reading of that header.

#include <gtest/gtest.h>

#include <string>

#include "test_support/process.h"
#include "test_support/tables.h"

namespace {

using test_support::Result;
using test_support::source_of;

class LintPluralHeader : public test_support::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    write("en.txt",
          source_of("en.tbl", {"one", "many", "", "", "", "", test_support::kGermanicRule}));
    write("en.names", "msg[plural]\nrule[plural-rule]\n");
  }
};

// A blank before the '=' of either field is found at the rule's line,
// with the rule as gettext would read it; the blanks that gettext skips,
// and no ';' at the end, are not. msgfmt -c refuses a header of exactly
// the rules found.
TEST_F(LintPluralHeader, FindsARuleThatAHeaderCannotHold) {
  const struct {
    std::string rule;
    std::string out;
  } cases[] = {
      {"nplurals=3; plural=n%3;", ""},
      {"nplurals=3;plural=n%3", ""},
      {"nplurals= 3 ; plural= n%3 ;", ""},
      {"nplurals=3; plural = n%3;",
       "xx.txt:9: error: the plural rule, in a Plural-Forms header, has a blank before the = of "
       "plural, which msgfmt -c refuses and ngettext ignores, at its byte 13: write it "
       "nplurals=3; plural=n%3; [plural-rule]\n"},
      {"nplurals =3; plural=n%3;",
       "xx.txt:9: error: the plural rule, in a Plural-Forms header, has a blank before the = of "
       "nplurals, which msgfmt -c refuses and ngettext ignores, at its byte 1: write it "
       "nplurals=3; plural=n%3; [plural-rule]\n"},
      {"nplurals\t=\t3;\tplural\t=\tn%3",
       "xx.txt:9: error: the plural rule, in a Plural-Forms header, has a blank before the = of "
       "nplurals, which msgfmt -c refuses and ngettext ignores, at its byte 1: write it "
       "nplurals=3; plural=n%3; [plural-rule]\n"},
  };
  const bool gettext =
      !test_support::windows_programs() && host("msgfmt", {"--version"}).status == 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    write("xx.txt", source_of("xx.tbl", {"a", "b", "c", "", "", "", c.rule}));
    const Result linted =
        lint({"--no-table-file", "--names", "en.names", "--reference", "en.txt", "xx.txt"});
    EXPECT_EQ(linted.out, c.out);
    EXPECT_EQ(linted.status, c.out.empty() ? 0 : 1);
    if (!gettext) continue;
    std::string escaped;
    for (const char ch : c.rule) {
      if (ch == '\t') {
        escaped += "\\t";
      } else {
        escaped += ch;
      }
    }
    write("x.po",
          "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
          "\"Plural-Forms: " +
              escaped +
              "\\n\"\n\nmsgid \"one\"\nmsgid_plural \"many\"\nmsgstr[0] \"a\"\n"
              "msgstr[1] \"b\"\nmsgstr[2] \"c\"\n");
    EXPECT_EQ(host("msgfmt", {"-c", "-o", "x.mo", "x.po"}).status == 0, c.out.empty());
  }
  if (!gettext) GTEST_SKIP() << "held against gettext's msgfmt";
}

}  // namespace
