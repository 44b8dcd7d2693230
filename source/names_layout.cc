// The layout of a names file, hashed twice under fixed keys.

#include "source/names_layout.h"

#include <cstdint>

namespace source {

namespace {

// Both hashes, fed the same bytes.
struct LayoutHashes {
  text::StringHash hashes[2];
};

void add(LayoutHashes* hashes, const void* bytes, std::size_t length) {
  for (text::StringHash& hash : hashes->hashes) {
    text::add_to_hash(&hash, static_cast<const unsigned char*>(bytes), length);
  }
}

void add_byte(LayoutHashes* hashes, unsigned char byte) { add(hashes, &byte, 1); }

// A field's length goes before its bytes, so that no name or context,
// whatever bytes it holds, can end where another split would: a context
// may hold any byte a delimiter could be.
void add_field(LayoutHashes* hashes, const char* bytes, std::size_t length) {
  unsigned char size[4];
  string_table::store_u32(size, static_cast<std::uint32_t>(length));
  add(hashes, size, sizeof size);
  add(hashes, bytes, length);
}

}  // namespace

bool names_layout(const LoadedNames& loaded, LayoutContext* context,
                  string_table::TableLayout* layout) {
  const Names& names = loaded.names;
  LayoutHashes hashes;
  for (int k = 0; k < 2; ++k) text::start_hash(&hashes.hashes[k], kLayoutHashKeys[k]);
  // A file that declares contexts keys its entries by them, one that does
  // not by its names: the same names are two layouts.
  add_byte(&hashes, names.contexts ? 1 : 0);
  for (std::int32_t i = 0; i < names.count; ++i) {
    const NameKind kind = names.kinds[i];
    add_byte(&hashes, static_cast<unsigned char>(kind));
    // A plural's later forms follow from its first.
    if (kind == NameKind::kPluralForm) continue;
    std::size_t length = 0;
    const char* name = name_of(names, i, &length);
    add_field(&hashes, name, length);
    if (!names.contexts) continue;
    // None and an empty context are two keys, as in gettext.
    add_byte(&hashes, names.has_context[i] ? 1 : 0);
    if (!names.has_context[i]) continue;
    if (!read_loaded_context(loaded, i, context->bytes, sizeof context->bytes, &length)) {
      return false;
    }
    add_field(&hashes, context->bytes, length);
  }
  layout->hash[0] = text::finish_hash(&hashes.hashes[0]);
  layout->hash[1] = text::finish_hash(&hashes.hashes[1]);
  layout->count = names.count;
  layout->plural_rule = names.plural_rule;
  return true;
}

}  // namespace source
