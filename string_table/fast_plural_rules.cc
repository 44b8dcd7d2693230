// The common plural rules as code, and their programs, read when the
// library is built, to know a table's rule by.

#include "string_table/fast_plural_rules.h"

#include <cstddef>
#include <cstring>

#include "string_table/plural_parser.h"

namespace string_table {

namespace {

// Each rule as gettext's tools write it, and its forms as code.
struct FastRule {
  // Matched byte for byte in fast_plural_rule_of_text, but parsed by read_programs: a changed
  // blank keeps the program and loses the match by text.
  const char* text;
  // The result must stay below the text's nplurals for every n, since fast_plural_form hands it on
  // unchecked.
  int (*form)(std::uint64_t n);
};

// An entry's place fixes its number, the first being 1, so an entry put in the middle renumbers
// those behind it.
constexpr FastRule kFastRules[] = {
    {"nplurals=1; plural=0;", [](std::uint64_t) { return 0; }},
    {"nplurals=2; plural=(n != 1);", [](std::uint64_t n) { return n != 1 ? 1 : 0; }},
    {"nplurals=2; plural=(n > 1);", [](std::uint64_t n) { return n > 1 ? 1 : 0; }},
    // Russian's, Ukrainian's and Belarusian's, which gettext gives Bosnian,
    // Croatian and Serbian too.
    {"nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || "
     "n%100>=20) ? 1 : 2);",
     [](std::uint64_t n) {
       const std::uint64_t ten = n % 10;
       const std::uint64_t hundred = n % 100;
       // 21 has ten 1 and hundred 21 and takes 0; 11 is held back here and, its ten not being 2 to
       // 4, takes 2 below.
       if (ten == 1 && hundred != 11) return 0;
       return ten >= 2 && ten <= 4 && (hundred < 10 || hundred >= 20) ? 1 : 2;
     }},
    // Polish's.
    {"nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);",
     [](std::uint64_t n) {
       // Only 1 itself takes 0: 21 goes on with ten 1 and takes 2, unlike in the rule above.
       if (n == 1) return 0;
       const std::uint64_t ten = n % 10;
       const std::uint64_t hundred = n % 100;
       return ten >= 2 && ten <= 4 && (hundred < 10 || hundred >= 20) ? 1 : 2;
     }},
    // Czech's and Slovak's.
    {"nplurals=3; plural=(n==1) ? 0 : (n>=2 && n<=4) ? 1 : 2;",
     [](std::uint64_t n) { return n == 1             ? 0
                                  : n >= 2 && n <= 4 ? 1
                                                     : 2; }},
    // Lithuanian's.
    {"nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && (n%100<10 || n%100>=20) ? 1 : "
     "2);",
     [](std::uint64_t n) {
       const std::uint64_t ten = n % 10;
       const std::uint64_t hundred = n % 100;
       if (ten == 1 && hundred != 11) return 0;
       // Ten has no upper bound here: 25 takes 1, while 20 (ten 0) and 15 (hundred 15) take 2.
       return ten >= 2 && (hundred < 10 || hundred >= 20) ? 1 : 2;
     }},
    // Slovenian's.
    {"nplurals=4; plural=(n%100==1 ? 1 : n%100==2 ? 2 : n%100==3 || n%100==4 ? 3 : 0);",
     [](std::uint64_t n) {
       const std::uint64_t hundred = n % 100;
       return hundred == 1 ? 1 : hundred == 2 ? 2 : hundred == 3 || hundred == 4 ? 3 : 0;
     }},
    // Arabic's.
    {"nplurals=6; plural=(n==0 ? 0 : n==1 ? 1 : n==2 ? 2 : n%100>=3 && n%100<=10 ? 3 : "
     "n%100>=11 ? 4 : 5);",
     [](std::uint64_t n) {
       if (n <= 2) return static_cast<int>(n);
       const std::uint64_t hundred = n % 100;
       // With the counts 0 to 2 gone, 5 is left for a hundred of 0 to 2: 102 takes 5, 103 takes 3
       // and 111 takes 4.
       return hundred >= 3 && hundred <= 10 ? 3 : hundred >= 11 ? 4 : 5;
     }},
};

constexpr std::size_t kFastRuleCount = sizeof kFastRules / sizeof kFastRules[0];
// Numbers run from 1, with 0 for none, so even the count plus 1, where a loop over the texts
// stops, still fits.
static_assert(kFastRuleCount < 255, "a fast rule's number fits a byte");

// Stands in for std::strlen, which is not promised to be a constant expression, as read_programs
// needs lengths at build time.
constexpr std::size_t text_length(const char* text) {
  std::size_t length = 0;
  while (text[length] != 0) ++length;
  return length;
}

struct FastPrograms {
  PluralRule rules[kFastRuleCount];
};

constexpr FastPrograms read_programs() {
  FastPrograms programs{};
  for (std::size_t i = 0; i < kFastRuleCount; ++i) {
    // The error is dropped: a rule that fails to parse keeps step_count 0, which all_read turns
    // into a failed build.
    PluralRuleError error{0, nullptr};
    plural_parser::parse_rule(kFastRules[i].text, text_length(kFastRules[i].text),
                              &programs.rules[i], &error);
  }
  return programs;
}

constexpr FastPrograms kPrograms = read_programs();

constexpr bool all_read() {
  for (const PluralRule& rule : kPrograms.rules) {
    if (rule.step_count == 0) return false;
  }
  return true;
}
static_assert(all_read(), "every fast rule reads");

// Compares only the entries in use, and the counts first, so that one bound serves both programs
// in the loops.
bool same_program(const PluralRule& a, const PluralRule& b) {
  if (a.nplurals != b.nplurals || a.step_count != b.step_count ||
      a.constant_count != b.constant_count) {
    return false;
  }
  for (std::size_t i = 0; i < a.step_count; ++i) {
    if (a.ops[i] != b.ops[i] || a.arguments[i] != b.arguments[i]) return false;
  }
  for (std::size_t i = 0; i < a.constant_count; ++i) {
    if (a.constants[i] != b.constants[i]) return false;
  }
  return true;
}

}  // namespace

FastPluralRule find_fast_plural_rule(const PluralRule& rule) {
  for (std::size_t i = 0; i < kFastRuleCount; ++i) {
    if (same_program(rule, kPrograms.rules[i])) return static_cast<FastPluralRule>(i + 1);
  }
  return 0;
}

FastPluralRule fast_plural_rule_of_text(const char* text, std::size_t length, PluralRule* rule) {
  for (std::size_t i = 0; i < kFastRuleCount; ++i) {
    const char* known = kFastRules[i].text;
    // The lengths are compared first, so memcmp stays within both texts and text needs no NUL.
    if (text_length(known) == length && std::memcmp(known, text, length) == 0) {
      *rule = kPrograms.rules[i];
      return static_cast<FastPluralRule>(i + 1);
    }
  }
  return 0;
}

// fast must be 1 to kFastRuleCount, as the table is indexed without a check.
int fast_plural_form(FastPluralRule fast, std::uint64_t n) { return kFastRules[fast - 1].form(n); }

const char* fast_plural_rule_text(FastPluralRule i) {
  return i >= 1 && i <= kFastRuleCount ? kFastRules[i - 1].text : nullptr;
}

}  // namespace string_table
