// Whether a table can use a plural rule: the one decision that the catalog,
// the lint, and textbale-po's import and export each take of a rule's text,
// what is wrong with a rule it refuses, worded once, and which forms of a
// rule serve several counts.

#ifndef TEXTBALE_STRING_TABLE_TABLE_PLURAL_RULE_H_
#define TEXTBALE_STRING_TABLE_TABLE_PLURAL_RULE_H_

#include <cstddef>
#include <cstdint>

#include "textbale/plural_rule.h"

namespace string_table {

// What keeps a table from using a rule.
enum class TableRuleFault : std::uint8_t {
  kNone,
  kTooLong,              // longer than kMaxPluralRuleLength
  kUnreadable,           // not a rule the reader takes
  kTooManyForms,         // more forms than a plural has slots
  kCountWithoutForm,     // a sample count it gives no form
  kOriginalNotTwoForms,  // an original's rule, not selecting between singular and plural
};

struct TableRuleProblem {
  TableRuleFault fault;
  std::size_t offset;   // kUnreadable: where in the text
  const char* what;     // kUnreadable: the reader's reason
  unsigned forms;       // kTooManyForms, kOriginalNotTwoForms: the rule's
  std::uint64_t count;  // kCountWithoutForm: the first such sample
};

// Whose rule it is: a translation's may have one to kPluralSlots forms, an
// original's exactly two, gettext's msgid and msgid_plural.
enum class TableRuleRole : std::uint8_t { kTranslation, kOriginal };

// Reads the rule's text of length bytes into rule and says whether a table
// in role can use it; where not, problem says why. The rule is read
// whenever the fault is past kUnreadable, so that a caller may still take
// some of its forms.
bool take_table_plural_rule(const char* text, std::size_t length, TableRuleRole role,
                            PluralRule* rule, TableRuleProblem* problem);

// Words problem as a sentence without a full stop, subject ("the plural
// rule", "the header's rule") its subject, into out of size bytes.
void word_table_rule_problem(const TableRuleProblem& problem, const char* subject, char* out,
                             std::size_t size);

// Whether form serves more than one count from 0 to kLastSmallSample: a
// form that does must keep every conversion of the original's plural,
// where one that serves a single count may leave the count out.
bool serves_several_counts(const PluralRule& rule, int form);

}  // namespace string_table

#endif  // TEXTBALE_STRING_TABLE_TABLE_PLURAL_RULE_H_
