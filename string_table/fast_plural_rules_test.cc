#include "string_table/fast_plural_rules.h"

#include <gtest/gtest.h>

#include <cstring>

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

}  // namespace
