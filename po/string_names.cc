/*
 * Answers for string i of a source what its name, its PO context and its C-format flag are.
 * load_names_of fills the LoadedNames that the other functions read by index, without checking i
 * against the string count. key_context and is_c_format also accept null names, while string_name
 * needs loaded ones.
 */
#include "po/string_names.h"

#include <cerrno>

#include "po/reporting.h"
#include "text/printf_format.h"

namespace po {

bool load_names_of(const char* path, const char* original, std::int32_t string_count,
                   const text::HashKey& key, source::LoadedNames* names) {
  // Without a path this succeeds and leaves names untouched, so true alone does not mean names
  // were loaded.
  return path == nullptr || source::load_names(kProgram, path, original, string_count, key, names);
}

Context string_name(const source::LoadedNames& names, std::int32_t i) {
  std::size_t length = 0;
  const char* name = source::name_of(names.names, i, &length);
  return Context{true, name, length};
}

bool is_c_format(const source::LoadedNames* names, std::int32_t i, const char* bytes,
                 std::size_t length) {
  const source::FormatFlag flag =
      names != nullptr ? names->names.format_flags[i] : source::FormatFlag::kNone;
  if (flag != source::FormatFlag::kNone) return flag == source::FormatFlag::kCFormat;
  return text::is_printf_format(bytes, length);
}

bool key_context(const source::LoadedNames* names, std::int32_t i, ContextBuffer* buffer,
                 Context* context) {
  if (names == nullptr) {
    *context = Context{false, nullptr, 0};
    return true;
  }
  if (!names->names.contexts) {
    *context = string_name(*names, i);
    return true;
  }
  std::size_t length = 0;
  // On success the context points into buffer, so it lasts only until the buffer is reused.
  if (!source::read_loaded_context(*names, i, buffer->bytes, sizeof buffer->bytes, &length)) {
    diagnostics::report_failed_action(kProgram, names->path, "read again", errno);
    return false;
  }
  *context = Context{names->names.has_context[i], buffer->bytes, length};
  return true;
}

}  // namespace po
