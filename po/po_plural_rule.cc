#include "po/po_plural_rule.h"

#include <cstdio>
#include <cstring>

#include "po/reporting.h"
#include "string_table/table_plural_rule.h"
#include "string_table/usual_plural_rules.h"

namespace po {

namespace {

// The rule where the header's does not serve: its language's most usual,
// or gettext's.
void take_fallback(const EntryIndexWork& index, PoPluralRule* rule, char* which, std::size_t size) {
  const string_table::UsualPluralRule* usual[string_table::kMaxUsualRules];
  const std::size_t count =
      string_table::usual_plural_rules(index.language, std::strlen(index.language), usual);
  rule->text = count > 0 ? usual[0]->text : string_table::kGermanicPluralRule;
  rule->length = std::strlen(rule->text);
  if (count > 0) {
    std::snprintf(which, size, "the usual rule of its Language %s, %s", index.language, rule->text);
  } else {
    std::snprintf(which, size, "gettext's rule, %s", rule->text);
  }
  if (count > 0) {
    rule->rule = usual[0]->rule;
  } else {
    string_table::PluralRuleError error;
    string_table::parse_plural_rule(rule->text, rule->length, &rule->rule, &error);
  }
}

}  // namespace

void read_po_plural_rule(const EntryIndexWork& index, PoPluralRule* rule) {
  rule->forms_usable = true;
  rule->from_header = false;
  rule->why[0] = 0;
  rule->noted = false;
  char which[200];
  if (!index.has_plural_forms) {
    take_fallback(index, rule, which, sizeof which);
    std::snprintf(rule->why, sizeof rule->why,
                  "the header gives no Plural-Forms: the plurals take %s", which);
    return;
  }
  string_table::PluralRule header_rule;
  string_table::TableRuleProblem problem;
  // Where gettext finds no rule in the header, msgfmt -c refuses it and
  // ngettext takes its own: it is read as no rule at all.
  const text::PluralFieldsError& unfound = index.plural_forms_error;
  if (unfound.what != nullptr) {
    problem = string_table::TableRuleProblem{string_table::TableRuleFault::kUnreadable,
                                             unfound.offset, unfound.what, 0, 0};
  } else if (string_table::take_table_plural_rule(index.plural_forms, index.plural_forms_length,
                                                  string_table::TableRuleRole::kTranslation,
                                                  &header_rule, &problem)) {
    rule->rule = header_rule;
    rule->from_header = true;
    rule->text = index.plural_forms;
    rule->length = index.plural_forms_length;
    return;
  }
  string_table::word_table_rule_problem(problem, "the header's rule", rule->why, sizeof rule->why);
  take_fallback(index, rule, which, sizeof which);
  if (problem.fault == string_table::TableRuleFault::kTooLong ||
      problem.fault == string_table::TableRuleFault::kUnreadable) {
    const std::size_t used = std::strlen(rule->why);
    std::snprintf(rule->why + used, sizeof rule->why - used, "; the plurals take %s", which);
    return;
  }
  // The header's rule still picks the form of a plain string, where it
  // gives n = 1 one; the table's rule string holds a sound rule.
  rule->forms_usable = false;
  if (string_table::plural_form(header_rule, 1) >= 0) rule->rule = header_rule;
}

void note_po_plural_rule(const char* po_file, long header_line, PoPluralRule* rule) {
  // A rule with unusable forms is not reported here, though why is filled for it.
  if (rule->noted || rule->from_header || !rule->forms_usable) return;
  rule->noted = true;
  diagnostics::report_finding(po_file, header_line > 0 ? header_line : 1, "warning", rule->why);
}

}  // namespace po
