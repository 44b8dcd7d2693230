// The plural rules most catalogs use, evaluated by code of their own: a
// table whose rule is one of them takes its forms at the cost of a few
// comparisons, and needs no check at the sample counts, since each gives
// every count a form. Held against the general evaluator by a test over
// every count up to 10^6 and the large samples.

#ifndef TEXTBALE_STRING_TABLE_FAST_PLURAL_RULES_H_
#define TEXTBALE_STRING_TABLE_FAST_PLURAL_RULES_H_

#include <cstddef>
#include <cstdint>

#include "textbale/plural_rule.h"

namespace string_table {

// The number of a fast rule, from 1; 0 for a rule that is none of them.
using FastPluralRule = std::uint8_t;

// The fast rule whose program rule's is, step for step; 0 for none.
FastPluralRule find_fast_plural_rule(const PluralRule& rule);

// The fast rule whose text, as gettext's tools write it, text is byte for
// byte, with its program, read when the library was built, in *rule; 0 for
// none, and *rule untouched. A table's rule so written needs no reading.
FastPluralRule fast_plural_rule_of_text(const char* text, std::size_t length, PluralRule* rule);

// The form of n by fast rule (not 0): what plural_form gives of its rule.
int fast_plural_form(FastPluralRule fast, std::uint64_t n);

// The text of fast rule i, from 1; nullptr past the last: for the test.
const char* fast_plural_rule_text(FastPluralRule i);

}  // namespace string_table

#endif  // TEXTBALE_STRING_TABLE_FAST_PLURAL_RULES_H_
