// Plural rules as gettext's PO headers write them, read safely: the value
// of a Plural-Forms header ("nplurals=3; plural=(n%10==1 && n%100!=11 ? 0
// : ...);") parsed once into a fixed-size program, which then gives the
// form of a count n in a few steps, allocating nothing.
//
//   string_table::PluralRule rule;
//   string_table::PluralRuleError error;
//   if (string_table::parse_plural_rule(header, std::strlen(header), &rule, &error)) {
//     int form = string_table::plural_form(rule, count);  // -1: no form for count
//   }
//
// The grammar is exactly gettext's: the conditional ?:, ||, &&, == and !=,
// < > <= >=, + and -, * / %, the unary !, parentheses, the variable n and
// decimal numbers, with C's precedence and associativity; && || and ?:
// evaluate only what C evaluates. Arithmetic is unsigned and 64 bits wide
// on every system, wrapping modulo 2^64 as C's unsigned arithmetic does.
// A rule is never evaluated by anything but this reader: no script, no
// eval. The rule's text, its program and the nesting it reaches are
// bounded; a rule past a bound is refused, as is a number too large for 64
// bits. A count whose evaluation divides by zero, or that selects a form of
// nplurals or more, has no form.

#ifndef TEXTBALE_STRING_TABLE_PLURAL_RULE_H_
#define TEXTBALE_STRING_TABLE_PLURAL_RULE_H_

#include <cstddef>
#include <cstdint>

namespace string_table {

// The longest rule text read, in bytes: real ones hold a few hundred.
inline constexpr std::size_t kMaxPluralRuleLength = 1024;
// Whether a rule's text of length bytes is short enough to be read: the
// one test of that bound, so that every tool that holds a rule takes one
// of exactly kMaxPluralRuleLength bytes alike.
inline constexpr bool plural_rule_fits(std::size_t length) {
  return length <= kMaxPluralRuleLength;
}
// The most steps of a rule's program: the longest rule gettext's msginit
// writes, Cornish's of CLDR, takes 180, Breton's 136.
inline constexpr std::size_t kMaxPluralSteps = 224;
// The most distinct numbers above 65535 that a rule holds.
inline constexpr std::size_t kMaxPluralConstants = 8;
// The deepest nesting of parentheses and operators waiting for their right
// operands, and the most values an evaluation holds at once.
inline constexpr std::size_t kMaxPluralDepth = 64;
// The most forms a rule may have.
inline constexpr unsigned kMaxPluralForms = 255;
// The strings a plural takes in every table, whatever its language's rule:
// form k of that table's rule is its slot k.
inline constexpr unsigned kPluralSlots = 6;

// A rule, parsed: small enough that a catalog holds one for each table.
// Its program is the expression as steps on a stack of values, step i
// being ops[i] and arguments[i]: apart, so that no step pads a byte.
struct PluralRule {
  std::uint16_t nplurals;                        // the forms it has, 1 to kMaxPluralForms
  std::uint16_t step_count;                      // steps in the program
  std::uint16_t constant_count;                  // numbers in constants
  std::uint64_t constants[kMaxPluralConstants];  // the numbers too large for a step
  std::uint8_t ops[kMaxPluralSteps];             // what each step does (the reader's own codes)
  std::uint16_t arguments[kMaxPluralSteps];      // where a jump goes, a number, a constant's index
};

// Why a rule was refused.
struct PluralRuleError {
  std::size_t offset;  // where in the text
  const char* what;    // what was wrong, such as "a number too large for 64 bits"
};

// Parses the value of a Plural-Forms header: nplurals=N and plural=EXPR,
// each ended by ';' (the last ';' may be left out), blanks anywhere
// between tokens. Returns false, with error set, for any other text.
bool parse_plural_rule(const char* text, std::size_t length, PluralRule* rule,
                       PluralRuleError* error);

// Parses an expression alone, for a rule of nplurals forms.
bool parse_plural_expression(const char* text, std::size_t length, unsigned nplurals,
                             PluralRule* rule, PluralRuleError* error);

// The value of the rule's expression for n; false where it divides by zero.
bool evaluate_plural_rule(const PluralRule& rule, std::uint64_t n, std::uint64_t* value);

// The form of n: the expression's value, or -1 where it divides by zero or
// is nplurals or more.
int plural_form(const PluralRule& rule, std::uint64_t n);

// The counts a rule is checked at: 0 to kLastSmallSample (1,000), where
// forms are told apart, the powers of ten above it, and the edges of 32
// and 64 bits (2^31, 2^32 - 1, 2^32, 2^32 + 1, 2^63, 2^64 - 1), where a
// rule written for a narrower count goes wrong.
inline constexpr std::size_t kLastSmallSample = 1000;
inline constexpr std::size_t kPluralSampleCount = kLastSmallSample + 1 + 16 + 6;

// Sample i, i below kPluralSampleCount: 0 to kLastSmallSample first, in
// order.
std::uint64_t plural_sample(std::size_t i);

// Whether every sample count has a form; where one has none, *failing is
// the first such count.
bool check_plural_rule(const PluralRule& rule, std::uint64_t* failing);

}  // namespace string_table

#endif  // TEXTBALE_STRING_TABLE_PLURAL_RULE_H_
