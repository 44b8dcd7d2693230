// The catalog's plurals: each table's rule read once, and a plural's form
// taken whole from the first table of the chain whose rule gives the count
// a form and that has every form of its rule.

#include <cstdint>

#include "string_table/catalog_state.h"
#include "string_table/fast_plural_rules.h"
#include "string_table/table_plural_rule.h"
#include "textbale/catalog.h"

namespace string_table {

namespace {

// The form of n that table gives of the plural at index, and its string in
// *chosen, or -1 where its rule gives n no form or one of its forms is
// missing or empty. Each form is checked once, the chosen one among them.
int plural_form_of(const CatalogTable& table, std::int32_t index, std::uint64_t n,
                   std::string_view* chosen) {
  if (!table.has_plural_rule || index < 0 ||
      index > INT32_MAX - static_cast<std::int32_t>(kPluralSlots)) {
    return -1;
  }
  const int form = table.fast_rule != 0 ? fast_plural_form(table.fast_rule, n)
                                        : plural_form(table.plural_rule, n);
  if (form < 0) return -1;
  for (std::int32_t k = 0; k < table.plural_rule.nplurals; ++k) {
    std::string_view string;
    if (!find_shown_string(table, index + k, &string) || string.empty()) return -1;
    if (k == form) *chosen = string;
  }
  return form;
}

}  // namespace

const CatalogTable* plural_giving(const CatalogState& catalog, std::int32_t index, std::uint64_t n,
                                  int* form, std::string_view* string) {
  for (std::size_t i = 0; i + 1 < catalog.count; ++i) {
    *form = plural_form_of(catalog.tables[i], index, n, string);
    if (*form >= 0) return &catalog.tables[i];
  }
  const CatalogTable& original = catalog.tables[catalog.count - 1];
  *form = !original.has_plural_rule ? -1
          : original.fast_rule != 0 ? fast_plural_form(original.fast_rule, n)
                                    : plural_form(original.plural_rule, n);
  if (*form < 0) *form = n != 1 ? 1 : 0;
  if (index < 0 || index > INT32_MAX - *form ||
      !find_shown_string(original, index + *form, string)) {
    *string = std::string_view();
  }
  return &original;
}

bool catalog_use_plural_rule(Catalog* opened, std::int32_t rule_index) {
  CatalogState* catalog = &state_of(*opened);
  bool original_usable = false;
  for (std::size_t i = 0; i < catalog->count; ++i) {
    CatalogTable& table = catalog->tables[i];
    const bool original = i + 1 == catalog->count;
    std::string_view text;
    TableRuleProblem problem;
    table.has_plural_rule =
        find_shown_string(table, rule_index, &text) &&
        take_table_plural_rule(text.data(), text.size(),
                               original ? TableRuleRole::kOriginal : TableRuleRole::kTranslation,
                               &table.plural_rule, &problem);
    table.fast_rule = table.has_plural_rule ? find_fast_plural_rule(table.plural_rule) : 0;
    if (original) original_usable = table.has_plural_rule;
  }
  return original_usable;
}

std::string_view catalog_plural(const Catalog& catalog, std::int32_t index, std::uint64_t n) {
  int form = 0;
  std::string_view string;
  plural_giving(state_of(catalog), index, n, &form, &string);
  return string;
}

const char* catalog_plural_language(const Catalog& catalog, std::int32_t index, std::uint64_t n) {
  int form = 0;
  std::string_view string;
  return plural_giving(state_of(catalog), index, n, &form, &string)->language;
}

}  // namespace string_table
