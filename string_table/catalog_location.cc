// Where a module's string tables lie: its build's folder while it runs in
// the build tree, else the folder installed at a path relative to its own.

#include "textbale/catalog_location.h"

#include <cstring>

#include "platform/module_path.h"
#include "string_table/folder_within.h"

namespace string_table {

namespace {

// The longest path of a module or a build tree that is looked at.
constexpr std::size_t kMaxLocationPath = 4096;

// The next folder name of path from at on, past any separators: its start
// in *begin and its length returned, 0 at the end.
std::size_t next_component(const char* path, std::size_t* at, const char** begin) {
  std::size_t i = *at;
  while (path[i] != '\0' && platform::separates_path_folders(path[i])) ++i;
  const std::size_t start = i;
  while (path[i] != '\0' && !platform::separates_path_folders(path[i])) ++i;
  *begin = path + start;
  *at = i;
  return i - start;
}

bool is_absolute(const char* path) {
  if (platform::separates_path_folders(path[0])) return true;
  // A drive's path, C:\ or C:/, where '\' separates folders.
  return platform::separates_path_folders('\\') && path[0] != '\0' && path[1] == ':' &&
         platform::separates_path_folders(path[2]);
}

// Copies text into out, NUL-terminated, at *length on; false when it does
// not fit.
bool append(const char* text, char* out, std::size_t size, std::size_t* length) {
  const std::size_t text_length = std::strlen(text);
  if (*length + text_length >= size) return false;
  std::memcpy(out + *length, text, text_length + 1);
  *length += text_length;
  return true;
}

std::size_t give(const char* folder, char* out, std::size_t size) {
  std::size_t length = 0;
  if (!append(folder, out, size, &length)) {
    out[0] = '\0';
    return 0;
  }
  return length;
}

// folder joined with relative ("" folder itself) into out; 0, with out
// "", when it does not fit.
std::size_t give_joined(const char* folder, const char* relative, char* out, std::size_t size) {
  const std::size_t folder_length = std::strlen(folder);
  const bool separated =
      relative[0] == '\0' ||
      (folder_length > 0 && platform::separates_path_folders(folder[folder_length - 1]));
  const char separator[2] = {platform::kFolderSeparator, '\0'};
  std::size_t length = 0;
  const bool fits = append(folder, out, size, &length) &&
                    (separated || append(separator, out, size, &length)) &&
                    append(relative, out, size, &length);
  if (!fits) {
    out[0] = '\0';
    return 0;
  }
  return length;
}

}  // namespace

const char* path_below(const char* path, const char* folder) {
  // Both absolute, or both not: a drive or root on one side alone differs.
  if (platform::separates_path_folders(path[0]) != platform::separates_path_folders(folder[0])) {
    return nullptr;
  }
  std::size_t path_at = 0;
  std::size_t folder_at = 0;
  for (;;) {
    const char* folder_name = nullptr;
    const std::size_t folder_length = next_component(folder, &folder_at, &folder_name);
    if (folder_length == 0) {
      while (platform::separates_path_folders(path[path_at])) ++path_at;
      return path + path_at;
    }
    const char* path_name = nullptr;
    const std::size_t path_length = next_component(path, &path_at, &path_name);
    if (!platform::same_path_component(path_name, path_length, folder_name, folder_length)) {
      return nullptr;
    }
  }
}

bool path_within(const char* path, const char* folder) {
  return path_below(path, folder) != nullptr;
}

}  // namespace string_table

extern "C" size_t textbale_tables_folder(const void* address_in_module, const char* build_tree,
                                         const char* build_folder, const char* installed_relative,
                                         char* folder, size_t size) {
  using string_table::kMaxLocationPath;
  if (folder == nullptr || size == 0) return 0;
  folder[0] = '\0';
  char module[kMaxLocationPath];
  const std::size_t module_length =
      platform::module_folder(address_in_module, module, sizeof module);
  if (module_length == 0) return 0;
  // A build tree that is gone holds no module; its folder is not looked at.
  if (build_tree != nullptr && build_tree[0] != '\0' && build_folder != nullptr) {
    char tree[kMaxLocationPath];
    if (platform::real_path(build_tree, tree, sizeof tree) != 0 &&
        string_table::path_within(module, tree)) {
      // The build's folder is named through the tree as it was just
      // resolved, never through build_tree again: a link on its way that
      // is swapped between the two (a build tree deleted from /tmp and
      // made again by another user) cannot lead an installed program to
      // tables of that user's. A folder outside the tree is the project's
      // own, taken as it is.
      const char* below_tree = string_table::path_below(build_folder, build_tree);
      if (below_tree == nullptr) return string_table::give(build_folder, folder, size);
      return string_table::give_joined(tree, below_tree, folder, size);
    }
  }
  if (installed_relative == nullptr) return 0;
  if (string_table::is_absolute(installed_relative)) {
    return string_table::give(installed_relative, folder, size);
  }
  return string_table::give_joined(module, installed_relative, folder, size);
}
