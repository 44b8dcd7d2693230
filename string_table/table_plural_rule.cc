// The decision whether a table can use a plural rule, and its wording.

#include "string_table/table_plural_rule.h"

#include <cstdio>

#include "string_table/fast_plural_rules.h"

namespace string_table {

namespace {

bool refuse(TableRuleProblem* problem, TableRuleFault fault) {
  problem->fault = fault;
  return false;
}

}  // namespace

bool take_table_plural_rule(const char* text, std::size_t length, TableRuleRole role,
                            PluralRule* rule, TableRuleProblem* problem) {
  *problem = TableRuleProblem{TableRuleFault::kNone, 0, nullptr, 0, 0};
  rule->nplurals = 0;
  rule->step_count = 0;
  if (!plural_rule_fits(length)) return refuse(problem, TableRuleFault::kTooLong);
  // A common rule written as gettext's tools write it is read already: its
  // program was made when the library was built.
  const bool known = fast_plural_rule_of_text(text, length, rule) != 0;
  PluralRuleError error{0, nullptr};
  if (!known && !parse_plural_rule(text, length, rule, &error)) {
    problem->offset = error.offset;
    problem->what = error.what;
    return refuse(problem, TableRuleFault::kUnreadable);
  }
  problem->forms = rule->nplurals;
  if (rule->nplurals > kPluralSlots) return refuse(problem, TableRuleFault::kTooManyForms);
  // A common rule, known to give every count a form, needs no sampling.
  if (find_fast_plural_rule(*rule) == 0 && !check_plural_rule(*rule, &problem->count)) {
    return refuse(problem, TableRuleFault::kCountWithoutForm);
  }
  if (role == TableRuleRole::kOriginal && rule->nplurals != 2) {
    return refuse(problem, TableRuleFault::kOriginalNotTwoForms);
  }
  return true;
}

void word_table_rule_problem(const TableRuleProblem& problem, const char* subject, char* out,
                             std::size_t size) {
  switch (problem.fault) {
    case TableRuleFault::kNone:
      std::snprintf(out, size, "%s can be used", subject);
      return;
    case TableRuleFault::kTooLong:
      // Where the text comes cut at one byte past the bound, as a PO
      // header's is kept, its length says no more than that.
      std::snprintf(out, size, "%s is longer than the %zu bytes a rule may be", subject,
                    kMaxPluralRuleLength);
      return;
    case TableRuleFault::kUnreadable:
      std::snprintf(out, size, "%s cannot be read: %s, at its byte %zu", subject, problem.what,
                    problem.offset + 1);
      return;
    case TableRuleFault::kTooManyForms:
      std::snprintf(out, size, "%s has %u forms, more than the %u a table's plural holds", subject,
                    problem.forms, kPluralSlots);
      return;
    case TableRuleFault::kCountWithoutForm:
      std::snprintf(out, size,
                    "%s gives n = %llu no form: it divides by zero or selects a form past "
                    "nplurals",
                    subject, static_cast<unsigned long long>(problem.count));
      return;
    case TableRuleFault::kOriginalNotTwoForms:
      std::snprintf(out, size,
                    "%s has %u forms, but an original's rule selects between its singular and "
                    "its plural, gettext's msgid and msgid_plural",
                    subject, problem.forms);
      return;
  }
  if (size > 0) out[0] = 0;
}

bool serves_several_counts(const PluralRule& rule, int form) {
  int served = 0;
  for (std::uint64_t n = 0; n <= kLastSmallSample; ++n) {
    if (plural_form(rule, n) == form && ++served > 1) return true;
  }
  return false;
}

}  // namespace string_table
