#include "textbale/plural_rule.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using string_table::PluralRule;
using string_table::PluralRuleError;

// The counts every rule is held at: the small ones, where forms differ,
// and those past 32 bits, where a narrower count would wrap.
const std::uint64_t kCounts[] = {0,   1,   2,       5,           11,          21,        22,
                                 101, 111, 1000000, 2147483648u, 4294967297u, UINT64_MAX};

// An independent reading of the grammar, by recursive descent over the
// text, as C evaluates it: nullopt where it divides by zero. The tests'
// texts are small, so its recursion is too.
class Model {
 public:
  Model(const std::string& text, std::uint64_t n) : text_(text), n_(n) {}

  // The value, or nullopt for a division by zero; *valid says whether the
  // text is an expression.
  std::optional<std::uint64_t> value(bool* valid) {
    bool zero = false;
    const std::uint64_t v = conditional(true, &zero);
    skip();
    *valid = valid_ && at_ == text_.size();
    return zero ? std::nullopt : std::optional<std::uint64_t>(v);
  }

 private:
  void skip() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t')) ++at_;
  }
  bool take(const char* token) {
    skip();
    const std::string t = token;
    if (text_.compare(at_, t.size(), t) != 0) return false;
    // "<" is not "<=", "!" is not "!=", "|" and "&" stand only doubled.
    if (t.size() == 1 && (t == "<" || t == ">" || t == "!" || t == "=") && at_ + 1 < text_.size() &&
        text_[at_ + 1] == '=') {
      return false;
    }
    at_ += t.size();
    return true;
  }
  // Each level evaluates where live is set, and only parses where not.
  std::uint64_t conditional(bool live, bool* zero) {
    const std::uint64_t c = logical_or(live, zero);
    if (!take("?")) return c;
    const std::uint64_t a = conditional(live && c != 0, zero);
    if (!take(":")) valid_ = false;
    const std::uint64_t b = conditional(live && c == 0, zero);
    return c != 0 ? a : b;
  }
  std::uint64_t logical_or(bool live, bool* zero) {
    std::uint64_t a = logical_and(live, zero);
    while (take("||")) {
      const std::uint64_t b = logical_and(live && a == 0, zero);
      a = a != 0 || b != 0;
    }
    return a;
  }
  std::uint64_t logical_and(bool live, bool* zero) {
    std::uint64_t a = equality(live, zero);
    while (take("&&")) {
      const std::uint64_t b = equality(live && a != 0, zero);
      a = a != 0 && b != 0;
    }
    return a;
  }
  std::uint64_t equality(bool live, bool* zero) {
    std::uint64_t a = relation(live, zero);
    for (;;) {
      if (take("==")) {
        a = a == relation(live, zero);
      } else if (take("!=")) {
        a = a != relation(live, zero);
      } else {
        return a;
      }
    }
  }
  std::uint64_t relation(bool live, bool* zero) {
    std::uint64_t a = sum(live, zero);
    for (;;) {
      if (take("<=")) {
        a = a <= sum(live, zero);
      } else if (take(">=")) {
        a = a >= sum(live, zero);
      } else if (take("<")) {
        a = a < sum(live, zero);
      } else if (take(">")) {
        a = a > sum(live, zero);
      } else {
        return a;
      }
    }
  }
  std::uint64_t sum(bool live, bool* zero) {
    std::uint64_t a = product(live, zero);
    for (;;) {
      if (take("+")) {
        a += product(live, zero);
      } else if (take("-")) {
        a -= product(live, zero);
      } else {
        return a;
      }
    }
  }
  std::uint64_t product(bool live, bool* zero) {
    std::uint64_t a = unary(live, zero);
    for (;;) {
      const bool times = take("*");
      const bool divide = !times && take("/");
      const bool remainder = !times && !divide && take("%");
      if (!times && !divide && !remainder) return a;
      const std::uint64_t b = unary(live, zero);
      if (times) {
        a *= b;
      } else if (b == 0) {
        if (live) *zero = true;
        a = 0;
      } else {
        a = divide ? a / b : a % b;
      }
    }
  }
  std::uint64_t unary(bool live, bool* zero) {
    if (take("!")) return unary(live, zero) == 0;
    if (take("(")) {
      const std::uint64_t v = conditional(live, zero);
      if (!take(")")) valid_ = false;
      return v;
    }
    skip();
    if (at_ < text_.size() && text_[at_] == 'n') {
      ++at_;
      return n_;
    }
    if (at_ == text_.size() || text_[at_] < '0' || text_[at_] > '9') {
      valid_ = false;
      return 0;
    }
    std::uint64_t v = 0;
    while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') {
      const std::uint64_t digit = static_cast<std::uint64_t>(text_[at_++] - '0');
      if (v > (UINT64_MAX - digit) / 10) valid_ = false;
      v = v * 10 + digit;
    }
    return v;
  }

  std::string text_;
  std::uint64_t n_;
  std::size_t at_ = 0;
  bool valid_ = true;
};

PluralRule parsed(const std::string& header) {
  PluralRule rule;
  PluralRuleError error{0, nullptr};
  EXPECT_TRUE(string_table::parse_plural_rule(header.data(), header.size(), &rule, &error))
      << header << ": " << (error.what != nullptr ? error.what : "");
  return rule;
}

// The forms of the usual rules of seven languages, for counts past 32 bits
// too, as the rules' own arithmetic gives them.
TEST(PluralRule, GivesEachLanguagesForms) {
  struct Case {
    const char* language;
    std::string header;
    std::vector<int> forms;  // for each of kCounts
  };
  const Case cases[] = {
      {"en", "nplurals=2; plural=(n != 1);", {1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
      {"fr", "nplurals=2; plural=(n > 1);", {0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
      {"ru",
       "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || "
       "n%100>=20) ? 1 : 2);",
       {2, 0, 1, 2, 2, 0, 1, 0, 2, 2, 2, 2, 2}},
      {"pl",
       "nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);",
       {2, 0, 1, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2}},
      {"ar",
       "nplurals=6; plural=(n==0 ? 0 : n==1 ? 1 : n==2 ? 2 : n%100>=3 && n%100<=10 ? 3 : "
       "n%100>=11 ? 4 : 5);",
       {0, 1, 2, 3, 4, 4, 4, 5, 4, 5, 4, 4, 4}},
      {"sl",
       "nplurals=4; plural=(n%100==1 ? 0 : n%100==2 ? 1 : n%100==3 || n%100==4 ? 2 : 3);",
       {3, 0, 1, 3, 3, 3, 3, 0, 3, 3, 3, 3, 3}},
      {"ja", "nplurals=1; plural=0;", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      // CLDR's, as msginit writes it: 180 steps, 100000 among its large
      // numbers five times.
      {"kw",
       "nplurals=6; plural=(n==0 ? 0 : n==1 ? 1 : n%100==2 || n%100==22 || n%100==42 || "
       "n%100==62 || n%100==82 || (n%1000==0 && ((n%100000>=1000 && n%100000<=20000) || "
       "n%100000==40000 || n%100000==60000 || n%100000==80000)) || (n!=0 && "
       "n%1000000==100000) ? 2 : n%100==3 || n%100==23 || n%100==43 || n%100==63 || n%100==83 "
       "? 3 : n!=1 && (n%100==1 || n%100==21 || n%100==41 || n%100==61 || n%100==81) ? 4 : 5);",
       {0, 1, 2, 5, 5, 4, 2, 4, 5, 5, 5, 5, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    const PluralRule rule = parsed(c.header);
    std::uint64_t failing = 0;
    EXPECT_TRUE(string_table::check_plural_rule(rule, &failing)) << failing;
    for (std::size_t i = 0; i < std::size(kCounts); ++i) {
      EXPECT_EQ(string_table::plural_form(rule, kCounts[i]), c.forms[i]) << kCounts[i];
      // The model reads the expression between plural= and the last ';'.
      const std::size_t from = c.header.find("plural=", 9) + 7;
      bool valid = false;
      const auto value =
          Model(c.header.substr(from, c.header.rfind(';') - from), kCounts[i]).value(&valid);
      ASSERT_TRUE(valid && value.has_value());
      EXPECT_EQ(static_cast<int>(*value), c.forms[i]);
    }
  }
}

// Random expressions of every operator, nested, spaced and bracketed at
// random, read by the rule reader and by the model: the same verdict on
// the text, and at every count the same value or the same division by
// zero, with && || and ?: evaluating only what C evaluates.
TEST(PluralRule, AgreesWithAnIndependentReadingOfTheGrammar) {
  std::mt19937_64 random(20261225);
  const char* const binary[] = {
      "||", "&&", "==", "!=", "<", ">", "<=", ">=", "+", "-", "*", "/", "%"};
  const std::function<std::string(int)> expression = [&](int depth) -> std::string {
    const std::uint64_t pick = random() % (depth > 0 ? 10 : 3);
    const std::string space = random() % 3 == 0 ? " " : "";
    switch (pick) {
      case 0:
        return "n";
      case 1:
        return std::to_string(random() % 13);
      case 2:
        return random() % 7 == 0 ? "18446744073709551615" : std::to_string(random() % 120);
      case 3:
        return std::string("!") + space + expression(depth - 1);
      case 4:
        return std::string("(") + space + expression(depth - 1) + space + ")";
      case 5:
        return expression(depth - 1) + space + "?" + space + expression(depth - 1) + space + ":" +
               space + expression(depth - 1);
      default:
        return expression(depth - 1) + space + binary[random() % std::size(binary)] + space +
               expression(depth - 1);
    }
  };
  int divisions_by_zero = 0;
  for (int k = 0; k < 3000; ++k) {
    std::string text = expression(static_cast<int>(random() % 5));
    // A sprinkling of broken texts: cut short, or with a stray token.
    if (k % 10 == 9) text = text.substr(0, random() % (text.size() + 1));
    if (k % 17 == 16) {
      const std::size_t at = random() % (text.size() + 1);
      text = text.substr(0, at).append(random() % 2 ? ")" : ":").append(text.substr(at));
    }
    SCOPED_TRACE(text);
    PluralRule rule;
    PluralRuleError error{0, nullptr};
    const bool parsed_here =
        string_table::parse_plural_expression(text.data(), text.size(), 6, &rule, &error);
    bool valid = false;
    Model(text, 0).value(&valid);
    ASSERT_EQ(parsed_here, valid) << (error.what != nullptr ? error.what : "");
    if (!parsed_here) continue;
    for (const std::uint64_t n : kCounts) {
      bool model_valid = false;
      const auto expected = Model(text, n).value(&model_valid);
      std::uint64_t value = 0;
      const bool evaluated = string_table::evaluate_plural_rule(rule, n, &value);
      ASSERT_EQ(evaluated, expected.has_value()) << n;
      if (evaluated) {
        EXPECT_EQ(value, *expected) << n;
        EXPECT_EQ(string_table::plural_form(rule, n), value < 6 ? static_cast<int>(value) : -1);
      } else {
        ++divisions_by_zero;
      }
    }
  }
  EXPECT_GT(divisions_by_zero, 0);
}

// Headers as real catalogs misspell them, and rules past the reader's
// bounds, are refused; a division by zero or a form past nplurals leaves
// that count alone without a form.
TEST(PluralRule, RefusesWhatIsNoRuleAndCountsWithNoForm) {
  const std::string refused[] = {
      "nplural=1; plural=0;",
      "nulurals=1; plural=0;",
      "2",
      "",
      "nplurals=2; plural=n != 1;\n<<<<<<< HEAD",
      "nplurals=2; plural=(n\\n != 1);",
      "nplurals=2; plural=(n != 1); x",
      "nplurals=0; plural=0;",
      "nplurals=256; plural=0;",
      "nplurals=2 plural=(n != 1);",
      "nplurals=2; plural=(n != 1",
      "nplurals=2; plural=n != 1)",
      "nplurals=2; plural=;",
      "nplurals=2; plural=n ? 1;",
      "nplurals=2; plural=n = 1;",
      "nplurals=2; plural=n & 1;",
      "nplurals=2; plural=-n;",
      "nplurals=2; plural=N;",
      "nplurals=2; plural=18446744073709551616 > n;",
      std::string("nplurals=2; plural=") + std::string(5000, '(') + "n" + std::string(5000, ')') +
          ";",
  };
  for (const std::string& header : refused) {
    SCOPED_TRACE(header.substr(0, 60));
    PluralRule rule;
    PluralRuleError error{0, nullptr};
    EXPECT_FALSE(string_table::parse_plural_rule(header.data(), header.size(), &rule, &error));
    EXPECT_NE(error.what, nullptr);
    EXPECT_LE(error.offset, header.size());
  }
  // Nesting 100,000 deep through the expression reader, and just past its
  // depth, is refused; just within it is read.
  for (const std::size_t depth : {std::size_t{100000}, string_table::kMaxPluralDepth + 1}) {
    const std::string deep = std::string(depth, '(') + "n" + std::string(depth, ')');
    PluralRule rule;
    PluralRuleError error{0, nullptr};
    EXPECT_FALSE(string_table::parse_plural_expression(deep.data(), deep.size(), 2, &rule, &error));
  }
  const std::string within = std::string(string_table::kMaxPluralDepth, '(') + "n" +
                             std::string(string_table::kMaxPluralDepth, ')');
  PluralRule rule;
  PluralRuleError error{0, nullptr};
  EXPECT_TRUE(
      string_table::parse_plural_expression(within.data(), within.size(), 2, &rule, &error));

  const PluralRule lazy = parsed("nplurals=3; plural=n == 0 ? 0 : 10 / n > 1 && 5 % n ? 1 : 2;");
  EXPECT_EQ(string_table::plural_form(lazy, 0), 0);
  EXPECT_EQ(string_table::plural_form(lazy, 2), 1);
  EXPECT_EQ(string_table::plural_form(lazy, 20), 2);
  const PluralRule dividing = parsed("nplurals=2; plural=5 / (n - 1) > 9;");
  EXPECT_EQ(string_table::plural_form(dividing, 1), -1);
  EXPECT_EQ(string_table::plural_form(dividing, 0), 0);  // 5 / (2^64 - 1) wraps to 0
  const PluralRule past = parsed("nplurals=2; plural=n;");
  EXPECT_EQ(string_table::plural_form(past, 1), 1);
  EXPECT_EQ(string_table::plural_form(past, 2), -1);
  EXPECT_EQ(string_table::plural_form(past, 4294967296u), -1);
  // Blanks anywhere between tokens, and the last ';' left out.
  const PluralRule spaced = parsed(" nplurals = 2 ;plural= ( n!=1 ) ");
  EXPECT_EQ(string_table::plural_form(spaced, 1), 0);
  EXPECT_EQ(string_table::plural_form(spaced, 4294967297u), 1);
}

// A large number is held once however often the rule names it, so that
// only distinct ones count against the bound; more distinct ones than it
// are refused.
TEST(PluralRule, HoldsEachLargeNumberOnce) {
  std::string repeated = "nplurals=2; plural=n==100000";
  std::string distinct = repeated;
  for (std::size_t i = 1; i <= string_table::kMaxPluralConstants; ++i) {
    repeated += " || n==100000";
    distinct += " || n==" + std::to_string(100000 + i);
  }
  repeated += ";";
  distinct += ";";
  const PluralRule rule = parsed(repeated);
  EXPECT_EQ(string_table::plural_form(rule, 100000), 1);
  EXPECT_EQ(string_table::plural_form(rule, 100001), 0);
  PluralRule refused;
  PluralRuleError error{0, nullptr};
  EXPECT_FALSE(string_table::parse_plural_rule(distinct.data(), distinct.size(), &refused, &error));
  EXPECT_STREQ(error.what, "a rule of too many large numbers");
}

}  // namespace
