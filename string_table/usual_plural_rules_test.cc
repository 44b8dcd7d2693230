/*
 * Tests the table of usual plural rules through its public functions: lookup by language,
 * comparison of rules and naming of forms. Rule texts are parsed again at run time, so a match
 * with the table also shows that the run-time parse and the one done during compilation select the
 * same forms. Expected categories come both from the table's own word lists and from counts
 * written out by hand.
 */
#include "string_table/usual_plural_rules.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

using string_table::PluralRule;
using string_table::UsualPluralRule;

// Copies the pointers out of a local array of the size usual_plural_rules() requires. The rules
// they point to belong to the table, so they outlive the vector.
std::vector<const UsualPluralRule*> rules_of(const char* language) {
  const UsualPluralRule* rules[string_table::kMaxUsualRules];
  const std::size_t count =
      string_table::usual_plural_rules(language, std::strlen(language), rules);
  return std::vector<const UsualPluralRule*>(rules, rules + count);
}

// EXPECT_TRUE does not end the test, so a text that fails to parse is reported here and the caller
// carries on with the rule as it was left.
PluralRule parsed(const char* text) {
  PluralRule rule;
  string_table::PluralRuleError error{0, nullptr};
  EXPECT_TRUE(string_table::parse_plural_rule(text, std::strlen(text), &rule, &error))
      << text << ": " << error.what;
  return rule;
}

// Every rule of the table is sound at every sample, names one category a
// form, each form serves some count, and its categories are its own.
TEST(UsualPluralRules, AreSoundAndNameEachFormsCategory) {
  // Serbian would not pass here: plural_category() is asked without a language below, so its rule
  // matches Russian's row first and form 2 comes back as many, not other.
  const char* languages[] = {"en", "fr", "ru", "pl", "cs", "sl", "lt", "lv", "ro", "ar", "ga",
                             "cy", "gd", "br", "mt", "mk", "is", "he", "gv", "kw", "ja", "fa"};
  for (const char* language : languages) {
    const std::vector<const UsualPluralRule*> rules = rules_of(language);
    // Without this, a language missing from the table would skip the loop below and pass untested.
    ASSERT_FALSE(rules.empty()) << language;
    for (const UsualPluralRule* usual : rules) {
      SCOPED_TRACE(usual->text);
      const PluralRule rule = parsed(usual->text);
      std::uint64_t failing = 0;
      EXPECT_TRUE(string_table::check_plural_rule(rule, &failing)) << failing;
      EXPECT_LE(rule.nplurals, string_table::kPluralSlots);
      std::istringstream words(usual->categories);
      std::string word;
      int form = 0;
      for (; words >> word; ++form) {
        // word is a std::string, so this compares the text and not the pointers.
        EXPECT_EQ(string_table::plural_category(rule, form), word) << form;
      }
      // form has counted the words by now, so a missing or surplus category shows up here.
      EXPECT_EQ(form, rule.nplurals);
    }
  }
}

// Each form's category held against CLDR's category of a few counts,
// written out here from CLDR's rules for whole numbers, the rules as
// gettext's documentation gives them rather than as the table spells them.
TEST(UsualPluralRules, NameTheCategoriesCldrGivesEachCount) {
  struct Count {
    std::uint64_t n;
    const char* category;
  };
  struct Case {
    const char* rule;
    std::vector<Count> counts;
  };
  // Counts are picked at the edges of the conditions. In the last rule 99 has n%100 of at least 11
  // and is many, while 102 leaves 2, below both ranges, and falls through to form 5, other.
  const Case cases[] = {
      {"nplurals=2; plural=n != 1;", {{1, "one"}, {0, "other"}, {2, "other"}, {11, "other"}}},
      {"nplurals=2; plural=n>1;", {{0, "one"}, {1, "one"}, {2, "other"}, {100, "other"}}},
      {"nplurals=1; plural=0;", {{1, "other"}, {7, "other"}}},
      {"nplurals=3; plural=n%10==1 && n%100!=11 ? 0 : "
       "n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2;",
       {{1, "one"},
        {21, "one"},
        {2, "few"},
        {24, "few"},
        {0, "many"},
        {5, "many"},
        {11, "many"},
        {12, "many"}}},
      {"nplurals=3; plural=n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2;",
       {{1, "one"}, {2, "few"}, {22, "few"}, {5, "many"}, {12, "many"}, {21, "many"}}},
      {"nplurals=3; plural=(n==1) ? 0 : (n>=2 && n<=4) ? 1 : 2;",
       {{1, "one"}, {3, "few"}, {0, "other"}, {5, "other"}}},
      {"nplurals=4; plural=n%100==1 ? 0 : n%100==2 ? 1 : n%100==3 || n%100==4 ? 2 : 3;",
       {{101, "one"}, {2, "two"}, {103, "few"}, {4, "few"}, {5, "other"}, {0, "other"}}},
      {"nplurals=5; plural=n==1 ? 0 : n==2 ? 1 : n>=3 && n<=6 ? 2 : n>=7 && n<=10 ? 3 : 4;",
       {{1, "one"}, {2, "two"}, {6, "few"}, {7, "many"}, {10, "many"}, {11, "other"}}},
      {"nplurals=6; plural=n==0 ? 0 : n==1 ? 1 : n==2 ? 2 : n==3 ? 3 : n==6 ? 4 : 5;",
       {{0, "zero"}, {1, "one"}, {2, "two"}, {3, "few"}, {6, "many"}, {4, "other"}}},
      {"nplurals=6; plural=n==0 ? 0 : n==1 ? 1 : n==2 ? 2 : n%100>=3 && n%100<=10 ? 3 : "
       "n%100>=11 ? 4 : 5;",
       {{0, "zero"},
        {1, "one"},
        {2, "two"},
        {103, "few"},
        {11, "many"},
        {99, "many"},
        {100, "other"},
        {102, "other"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    const PluralRule rule = parsed(c.rule);
    for (const Count& count : c.counts) {
      const int form = string_table::plural_form(rule, count.n);
      // A negative result is no form, so there would be no category to ask for.
      ASSERT_GE(form, 0) << count.n;
      EXPECT_STREQ(string_table::plural_category(rule, form), count.category) << count.n;
    }
  }
}

TEST(UsualPluralRules, FindALanguageByItsOwnNameOrItsBase) {
  struct Case {
    const char* language;
    std::size_t count;
    // nullptr where the text of the first rule is not checked.
    const char* first;
  };
  // Covers a region with its own row, regions that fall back to the base, and names cut at '.' or
  // '@'. "p" only begins other names, and "_BR" has an empty base, so both find nothing.
  const Case cases[] = {
      {"pt_BR", 1, "nplurals=2; plural=(n > 1);"},
      {"pt_PT", 2, "nplurals=2; plural=(n != 1);"},
      {"pt", 2, "nplurals=2; plural=(n != 1);"},
      {"de_AT.UTF-8", 1, "nplurals=2; plural=(n != 1);"},
      {"sr@latin", 1, nullptr},
      {"sr_RS@latin", 1, nullptr},
      {"ru", 2, nullptr},
      {"zh_TW", 1, "nplurals=1; plural=0;"},
      {"tr", 2, "nplurals=2; plural=(n != 1);"},
      {"xx", 0, nullptr},
      {"", 0, nullptr},
      {"p", 0, nullptr},
      {"zzz", 0, nullptr},
      {"_BR", 0, nullptr},
  };
  for (const Case& c : cases) {
    const std::vector<const UsualPluralRule*> rules = rules_of(c.language);
    EXPECT_EQ(rules.size(), c.count) << c.language;
    // A wrong size above does not stop the test, so an empty list must be kept from rules[0].
    if (c.first != nullptr && !rules.empty()) {
      EXPECT_STREQ(rules[0]->text, c.first) << c.language;
    }
  }
}

TEST(UsualPluralRules, TellRulesApartByTheFirstCountTheyDifferAt) {
  std::uint64_t differing = 0;
  EXPECT_TRUE(string_table::same_plural_forms(parsed("nplurals=2; plural=n!=1;"),
                                              parsed("nplurals=2; plural=(n == 1 ? 0 : 1);"),
                                              &differing));
  EXPECT_FALSE(string_table::same_plural_forms(parsed("nplurals=2; plural=n!=1;"),
                                               parsed("nplurals=2; plural=n>1;"), &differing));
  // At 0 the first rule gives form 1 and the second form 0.
  EXPECT_EQ(differing, 0u);
  // Russian's 3 forms against a rule that errs only past 32 bits.
  EXPECT_FALSE(string_table::same_plural_forms(
      parsed(rules_of("ru")[0]->text),
      parsed("nplurals=3; plural=(n%4294967296%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && "
             "(n%100<10 || n%100>=20) ? 1 : 2);"),
      &differing));
  // Below 2^32 the extra modulo changes nothing, and at 2^32 both rules give form 2. At 4294967297
  // the plain rule sees a last digit of 7 and gives form 2, while the other reduces the count to 1
  // and gives form 0.
  EXPECT_EQ(differing, (std::uint64_t{1} << 32) + 1);
  // Categories read from the counts where no usual rule has the same forms.
  const PluralRule odd = parsed("nplurals=3; plural=n==0 ? 0 : n==1 ? 1 : 2;");
  // Form 0 serves 0 alone, form 1 serves 1, and form 2 takes the remaining counts, which makes it
  // other.
  EXPECT_STREQ(string_table::plural_category(odd, 0), "zero");
  EXPECT_STREQ(string_table::plural_category(odd, 1), "one");
  EXPECT_STREQ(string_table::plural_category(odd, 2), "other");
}

}  // namespace
