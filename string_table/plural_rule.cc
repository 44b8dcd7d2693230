// The reader of plural rules for callers at run time: the constant reader
// of plural_parser.h, behind the library's interface.

#include "textbale/plural_rule.h"

#include "string_table/plural_parser.h"

namespace string_table {

bool parse_plural_expression(const char* text, std::size_t length, unsigned nplurals,
                             PluralRule* rule, PluralRuleError* error) {
  return plural_parser::parse_expression(text, length, nplurals, rule, error);
}

bool parse_plural_rule(const char* text, std::size_t length, PluralRule* rule,
                       PluralRuleError* error) {
  return plural_parser::parse_rule(text, length, rule, error);
}

}  // namespace string_table
