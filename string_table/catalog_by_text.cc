// The catalog's lookups by the original's text, as gettext(), pgettext(),
// ngettext() and npgettext() name strings: the index by text gives the
// original's string, and the chain its translation, as the lookups by
// index give it.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "string_table/catalog_state.h"
#include "string_table/text_lookup.h"
#include "textbale/catalog.h"

namespace string_table {

namespace {

// The original's string of key in context, or -1. A catalog without an
// index finds nothing.
std::int32_t string_of(const CatalogState& state, const GettextKey& key) {
  if (!state.has_text_index) return -1;
  const CatalogTable& original = state.tables[state.count - 1];
  const std::int32_t index = find_by_text(state.text_index, original.table, key.context,
                                          key.context_length, key.msgid, key.msgid_length);
  return index < original.shown_count ? index : -1;
}

// The translation of string index along the chain, or nullptr where only
// the original has it: the program's own text stands for it then.
const char* translation_of(const CatalogState& state, std::int32_t index) {
  if (index < 0) return nullptr;
  std::string_view string;
  const CatalogTable* table = table_giving(state, index, &string);
  return table != nullptr && table != &state.tables[state.count - 1] ? string.data() : nullptr;
}

// What ngettext() gives for key, which msgid_plural may follow: a plural's
// form for n, or a plain string's translation for every n, as glibc gives
// them; nullptr where only the original has it.
const char* plural_translation_of(const CatalogState& state, const GettextKey& key,
                                  const char* msgid_plural, std::uint64_t n) {
  if (!state.has_text_index) return nullptr;
  const CatalogTable& original = state.tables[state.count - 1];
  PluralMatch match;
  const std::int32_t index = find_plural_by_text(state.text_index, original.table, key.context,
                                                 key.context_length, key.msgid, key.msgid_length,
                                                 msgid_plural, std::strlen(msgid_plural), &match);
  if (index < 0 || index >= original.shown_count) return nullptr;
  if (!match.plural) return translation_of(state, index);
  int form = 0;
  std::string_view string;
  const CatalogTable* table = plural_giving(state, index, n, &form, &string);
  if (table == &original || string.data() == nullptr) return nullptr;
  return string.data();
}

GettextKey whole_key(const char* key) { return split_gettext_key(key, std::strlen(key)); }

GettextKey key_in_context(const char* context, const char* msgid) {
  if (context == nullptr) return GettextKey{nullptr, 0, msgid, std::strlen(msgid)};
  return GettextKey{context, std::strlen(context), msgid, std::strlen(msgid)};
}

}  // namespace

bool catalog_use_text_index(Catalog* opened, const unsigned char* bytes, std::size_t size,
                            CatalogError* error) {
  CatalogState* state = &state_of(*opened);
  state->has_text_index = false;
  TableError why;
  if (bytes == nullptr) {
    std::snprintf(error->what, sizeof error->what, "no text index given");
    return false;
  }
  if (!open_text_index(bytes, size, state->tables[state->count - 1].table, &state->text_index,
                       &why)) {
    std::snprintf(error->what, sizeof error->what, "the text index: offset %llu: %s", why.offset,
                  why.what);
    return false;
  }
  state->has_text_index = true;
  return true;
}

bool catalog_has_text_index(const Catalog& catalog) { return state_of(catalog).has_text_index; }

const char* catalog_gettext(const Catalog& catalog, const char* msgid) {
  const CatalogState& state = state_of(catalog);
  const char* found = translation_of(state, string_of(state, whole_key(msgid)));
  return found != nullptr ? found : msgid;
}

const char* catalog_pgettext(const Catalog& catalog, const char* context, const char* msgid) {
  const CatalogState& state = state_of(catalog);
  const char* found = translation_of(state, string_of(state, key_in_context(context, msgid)));
  return found != nullptr ? found : msgid;
}

const char* catalog_ngettext(const Catalog& catalog, const char* msgid, const char* msgid_plural,
                             std::uint64_t n) {
  const char* found = plural_translation_of(state_of(catalog), whole_key(msgid), msgid_plural, n);
  return found != nullptr ? found : (n == 1 ? msgid : msgid_plural);
}

const char* catalog_npgettext(const Catalog& catalog, const char* context, const char* msgid,
                              const char* msgid_plural, std::uint64_t n) {
  const char* found =
      plural_translation_of(state_of(catalog), key_in_context(context, msgid), msgid_plural, n);
  return found != nullptr ? found : (n == 1 ? msgid : msgid_plural);
}

}  // namespace string_table
