#include "string_table/fast_plural_rules.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Each fast rule is known by its program, and gives every count the form
// the general evaluator gives, up to 10^6 and at every sample count.
TEST(FastPluralRules, GiveWhatTheEvaluatorGives) {
  int rules = 0;
  for (string_table::FastPluralRule i = 1; string_table::fast_plural_rule_text(i) != nullptr; ++i) {
    const char* text = string_table::fast_plural_rule_text(i);
    SCOPED_TRACE(text);
    string_table::PluralRule rule;
    string_table::PluralRuleError error;
    ASSERT_TRUE(string_table::parse_plural_rule(text, std::strlen(text), &rule, &error));
    ASSERT_EQ(string_table::find_fast_plural_rule(rule), i);
    for (std::uint64_t n = 0; n <= 1000000; ++n) {
      ASSERT_EQ(string_table::fast_plural_form(i, n), string_table::plural_form(rule, n)) << n;
    }
    for (std::size_t k = 0; k < string_table::kPluralSampleCount; ++k) {
      const std::uint64_t n = string_table::plural_sample(k);
      ASSERT_EQ(string_table::fast_plural_form(i, n), string_table::plural_form(rule, n)) << n;
    }
    ++rules;
  }
  EXPECT_GT(rules, 0);
  // A rule of another program is none of them, even where it selects alike.
  for (const char* other :
       {"nplurals=2; plural=n>=2;", "nplurals=3; plural=n%3;", "nplurals=2; plural=(n != 2);"}) {
    string_table::PluralRule rule;
    string_table::PluralRuleError error;
    ASSERT_TRUE(string_table::parse_plural_rule(other, std::strlen(other), &rule, &error));
    EXPECT_EQ(string_table::find_fast_plural_rule(rule), 0) << other;
  }
}

// A rule written as gettext's tools write it is known by its text, with
// the very program that reading it gives; any other text is read.
TEST(FastPluralRules, AreKnownByTheirTextsWithTheProgramsReadingGives) {
  for (string_table::FastPluralRule i = 1; string_table::fast_plural_rule_text(i) != nullptr; ++i) {
    const std::string text = string_table::fast_plural_rule_text(i);
    SCOPED_TRACE(text);
    string_table::PluralRule read;
    string_table::PluralRuleError error;
    ASSERT_TRUE(string_table::parse_plural_rule(text.data(), text.size(), &read, &error));
    string_table::PluralRule known;
    ASSERT_EQ(string_table::fast_plural_rule_of_text(text.data(), text.size(), &known), i);
    EXPECT_EQ(known.nplurals, read.nplurals);
    EXPECT_EQ(string_table::find_fast_plural_rule(known), i);
    for (std::uint64_t n = 0; n <= 1000; ++n) {
      ASSERT_EQ(string_table::plural_form(known, n), string_table::plural_form(read, n)) << n;
    }
    // The same rule written otherwise is not known by its text.
    for (const std::string& other : {text + " ", " " + text, text.substr(0, text.size() - 1)}) {
      string_table::PluralRule untouched;
      untouched.nplurals = 99;
      EXPECT_EQ(string_table::fast_plural_rule_of_text(other.data(), other.size(), &untouched), 0);
      EXPECT_EQ(untouched.nplurals, 99u);
    }
  }
}

}  // namespace
