#include "po/string_names.h"

#include "po/reporting.h"

namespace po {

bool load_names_of(const char* path, const char* original, std::int32_t string_count,
                   const text::HashKey& key, source::LoadedNames* names) {
  if (path == nullptr) return true;
  if (!source::load_names(kProgram, path, original, string_count, key, names)) return false;
  // Its names would be taken for the entries' contexts.
  if (names->names.contexts) {
    report(path, 1,
           "the names file declares gettext contexts, which textbale-po does not take in this "
           "version");
    return false;
  }
  return true;
}

Context name_context(const source::LoadedNames* names, std::int32_t i) {
  if (names == nullptr) return Context{false, nullptr, 0};
  std::size_t length = 0;
  const char* name = source::name_of(names->names, i, &length);
  return Context{true, name, length};
}

}  // namespace po
