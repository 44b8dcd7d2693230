// The one decision whether a table can use a plural rule, for a
// translation's and an original's, and its wording of each fault.

#include "string_table/table_plural_rule.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using string_table::TableRuleFault;
using string_table::TableRuleRole;

// Each case goes through take_table_plural_rule and, where it is refused, on to
// word_table_rule_problem, so the fault and its sentence are checked from the same problem.
TEST(TablePluralRule, TakesWhatATableCanUseAndWordsEachFault) {
  struct Case {
    std::string text;
    TableRuleRole role;
    TableRuleFault fault;
    const char* words;  // with "the rule" as subject; nullptr where taken
  };
  // 19 + 600 + 1 + 600 + 1 = 1221 bytes, past the bound of 1024, so the length check refuses it
  // before the parser meets the nesting.
  const std::string deep =
      "nplurals=2; plural=" + std::string(600, '(') + "n" + std::string(600, ')') + ";";
  // The worded byte is the offset plus one: the text with the open parenthesis is 26 bytes long,
  // its fault lies at offset 26, and the sentence says 27. For n/(n-2), counts 0 and 1 both give
  // form 0 and n = 2 divides by zero, so 2 is the count reported. The n%3 rule appears under both
  // roles, since only an original's must have exactly two forms.
  const Case cases[] = {
      {"nplurals=2; plural=(n != 1);", TableRuleRole::kOriginal, TableRuleFault::kNone, nullptr},
      {"nplurals=6; plural=n==0 ? 0 : n==1 ? 1 : n==2 ? 2 : n<7 ? 3 : n<11 ? 4 : 5;",
       TableRuleRole::kTranslation, TableRuleFault::kNone, nullptr},
      {"nplurals=1; plural=0;", TableRuleRole::kTranslation, TableRuleFault::kNone, nullptr},
      {deep, TableRuleRole::kTranslation, TableRuleFault::kTooLong,
       "the rule is longer than the 1024 bytes a rule may be"},
      {"", TableRuleRole::kTranslation, TableRuleFault::kUnreadable,
       "the rule cannot be read: nplurals= expected, at its byte 1"},
      {"nplurals=2; plural=(n != 1", TableRuleRole::kTranslation, TableRuleFault::kUnreadable,
       "the rule cannot be read: a ( without its ), at its byte 27"},
      {"nplurals=7; plural=n%7;", TableRuleRole::kTranslation, TableRuleFault::kTooManyForms,
       "the rule has 7 forms, more than the 6 a table's plural holds"},
      {"nplurals=2; plural=n/(n-2);", TableRuleRole::kTranslation,
       TableRuleFault::kCountWithoutForm,
       "the rule gives n = 2 no form: it divides by zero or selects a form past nplurals"},
      {"nplurals=2; plural=n==4294967296;", TableRuleRole::kTranslation, TableRuleFault::kNone,
       nullptr},
      {"nplurals=2; plural=n>=4294967296 ? 2 : n!=1;", TableRuleRole::kTranslation,
       TableRuleFault::kCountWithoutForm,
       "the rule gives n = 10000000000 no form: it divides by zero or selects a form past "
       "nplurals"},
      {"nplurals=3; plural=n%3;", TableRuleRole::kOriginal, TableRuleFault::kOriginalNotTwoForms,
       "the rule has 3 forms, but an original's rule selects between its singular and its "
       "plural, gettext's msgid and msgid_plural"},
      {"nplurals=3; plural=n%3;", TableRuleRole::kTranslation, TableRuleFault::kNone, nullptr},
      {"nplurals=1; plural=0;", TableRuleRole::kOriginal, TableRuleFault::kOriginalNotTwoForms,
       "the rule has 1 forms, but an original's rule selects between its singular and its "
       "plural, gettext's msgid and msgid_plural"},
  };
  for (const Case& c : cases) {
    // Cuts the trace so that a failure in the long nested case doesn't print all of its
    // parentheses.
    SCOPED_TRACE(c.text.substr(0, 60));
    // Both may start uninitialised: take_table_plural_rule resets problem and the rule's counts
    // before its first check.
    string_table::PluralRule rule;
    string_table::TableRuleProblem problem;
    const bool taken =
        string_table::take_table_plural_rule(c.text.data(), c.text.size(), c.role, &rule, &problem);
    EXPECT_EQ(taken, c.words == nullptr);
    EXPECT_EQ(problem.fault, c.fault);
    if (c.words == nullptr) continue;
    char words[300];
    string_table::word_table_rule_problem(problem, "the rule", words, sizeof words);
    EXPECT_STREQ(words, c.words);
    // A rule that reads is there to take some of its forms from.
    if (c.fault > TableRuleFault::kUnreadable) {
      // Relies on the order of the enumerators: kTooLong and kUnreadable come first, and a text
      // refused as too long leaves nplurals at 0.
      EXPECT_GE(rule.nplurals, 1);
    }
  }
}

// A form that serves one count from 0 to 1,000 alone, against one that
// serves two, or one past 1,000 only.
TEST(TablePluralRule, TellsAFormThatServesSeveralCounts) {
  struct Case {
    const char* text;
    int form;
    bool several;
  };
  // With n > 1, form 0 serves both 0 and 1. In the 1000 || 1001 case the loop stops at 1000, so
  // form 1 is met once and doesn't count as several.
  const Case cases[] = {
      {"nplurals=2; plural=(n != 1);", 0, false},
      {"nplurals=2; plural=(n != 1);", 1, true},
      {"nplurals=2; plural=(n > 1);", 0, true},
      {"nplurals=3; plural=n==1 ? 0 : n==1000 ? 1 : 2;", 1, false},
      {"nplurals=3; plural=n==1 ? 0 : n==999 || n==1000 ? 1 : 2;", 1, true},
      {"nplurals=3; plural=n==1 ? 0 : n==1000 || n==1001 ? 1 : 2;", 1, false},
      {"nplurals=3; plural=n==1 ? 0 : n==2 ? 1 : 2;", 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    string_table::PluralRule rule;
    string_table::PluralRuleError error{0, nullptr};
    // An assertion, not an expectation, as serves_several_counts evaluates the rule and needs one
    // that was read; a failure here ends the whole test, later cases included.
    ASSERT_TRUE(string_table::parse_plural_rule(c.text, std::char_traits<char>::length(c.text),
                                                &rule, &error));
    EXPECT_EQ(string_table::serves_several_counts(rule, c.form), c.several);
  }
}

}  // namespace
