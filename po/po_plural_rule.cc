#include "po/po_plural_rule.h"

#include <cstdio>
#include <cstring>

#include "po/reporting.h"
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
  string_table::PluralRuleError error;
  string_table::parse_plural_rule(rule->text, rule->length, &rule->rule, &error);
}

}  // namespace

void read_po_plural_rule(const EntryIndexWork& index, PoPluralRule* rule) {
  rule->forms_usable = true;
  rule->from_header = false;
  rule->why[0] = 0;
  rule->noted = false;
  char which[200];
  string_table::PluralRuleError error{0, nullptr};
  string_table::PluralRule header_rule;
  const bool parsed = index.has_plural_forms &&
                      string_table::plural_rule_fits(index.plural_forms_length) &&
                      string_table::parse_plural_rule(index.plural_forms, index.plural_forms_length,
                                                      &header_rule, &error);
  if (!parsed) {
    take_fallback(index, rule, which, sizeof which);
    if (!index.has_plural_forms) {
      std::snprintf(rule->why, sizeof rule->why,
                    "the header gives no Plural-Forms: the plurals take %s", which);
    } else if (error.what == nullptr) {
      std::snprintf(rule->why, sizeof rule->why,
                    "the header's Plural-Forms is longer than the %zu bytes a rule may be: the "
                    "plurals take %s",
                    string_table::kMaxPluralRuleLength, which);
    } else {
      std::snprintf(rule->why, sizeof rule->why,
                    "the header's Plural-Forms cannot be read (%s, at its byte %zu): the plurals "
                    "take %s",
                    error.what, error.offset + 1, which);
    }
    return;
  }
  std::uint64_t failing = 0;
  if (header_rule.nplurals > string_table::kPluralSlots) {
    std::snprintf(rule->why, sizeof rule->why,
                  "the header's rule has %u forms, more than the %u a table's plural holds",
                  static_cast<unsigned>(header_rule.nplurals), string_table::kPluralSlots);
  } else if (!string_table::check_plural_rule(header_rule, &failing)) {
    std::snprintf(rule->why, sizeof rule->why,
                  "the header's rule gives n = %llu no form: it divides by zero or selects a "
                  "form past nplurals",
                  static_cast<unsigned long long>(failing));
  } else {
    rule->rule = header_rule;
    rule->from_header = true;
    rule->text = index.plural_forms;
    rule->length = index.plural_forms_length;
    return;
  }
  // The header's rule still picks the form of a plain string, where it
  // gives n = 1 one; the table's rule string holds a sound rule.
  rule->forms_usable = false;
  take_fallback(index, rule, which, sizeof which);
  if (string_table::plural_form(header_rule, 1) >= 0) rule->rule = header_rule;
}

void note_po_plural_rule(const char* po_file, long header_line, PoPluralRule* rule) {
  if (rule->noted || rule->from_header || !rule->forms_usable) return;
  rule->noted = true;
  diagnostics::report_finding(po_file, header_line > 0 ? header_line : 1, "warning", rule->why);
}

}  // namespace po
