// The plural rules that each language's catalogs use, for a PO file that
// gives none or a broken one, for a lint that holds a table's rule against
// its language, and for naming each form's category. The rules follow
// CLDR's plural rules (Unicode's data licence) for whole numbers, with the
// variants common in real catalogs where languages differ in practice
// (Russian's three forms, Lithuanian's three or four, Turkish with one
// form or two), each written as a Plural-Forms value.

#ifndef TEXTBALE_STRING_TABLE_USUAL_PLURAL_RULES_H_
#define TEXTBALE_STRING_TABLE_USUAL_PLURAL_RULES_H_

#include <cstddef>
#include <cstdint>

#include "textbale/plural_rule.h"

namespace string_table {

// A rule in use, with CLDR's category of each of its forms.
struct UsualPluralRule {
  const char* text;        // as a Plural-Forms header gives it
  const char* categories;  // each form's category, blank separated: "one few many"
  PluralRule rule;         // text, read when the library was built
};

// The most usual rules of one language.
inline constexpr std::size_t kMaxUsualRules = 4;

// The usual rules of language ("pt_BR", "sr@latin", "de_AT.UTF-8"): its
// own, else its base language's; into rules, most usual first. Returns how
// many, 0 for a language it does not know.
std::size_t usual_plural_rules(const char* language, std::size_t length,
                               const UsualPluralRule** rules);

// Language i of those the table knows ("af", "pt_BR"), in order; nullptr
// from the last on.
const char* usual_plural_language(std::size_t i);

// gettext's rule where nothing else is known.
inline constexpr const char kGermanicPluralRule[] = "nplurals=2; plural=(n != 1);";

// Whether two rules select the same form for every sample count; where
// not, *differing is the first count that tells them apart.
bool same_plural_forms(const PluralRule& a, const PluralRule& b, std::uint64_t* differing);

// CLDR's category of a rule's form ("one", "few", "other"): that of a
// usual rule of language (nullptr or "": none) that selects the same
// forms, else of any usual rule that does, else one read from the counts
// the form serves. Languages name the same forms apart: Bosnian's third
// is other where Russian's is many.
const char* plural_category(const PluralRule& rule, int form, const char* language = nullptr);

}  // namespace string_table

#endif  // TEXTBALE_STRING_TABLE_USUAL_PLURAL_RULES_H_
