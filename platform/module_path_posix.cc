// Where a module lies on POSIX systems: the executable through
// /proc/self/exe, since the loader names the main program as it was
// started (a bare or relative argv[0]), and none when that names the
// loader it was started through; a shared library by the name it was
// loaded by, its links resolved.

#include <limits.h>
#include <link.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

#include "platform/module_path.h"

namespace platform {

namespace {

// What the walk of the loaded modules looks for, and what it finds.
struct ModuleSearch {
  std::uintptr_t address;  // the address to be found
  std::size_t visited;     // the modules walked so far
  bool found;              // a module's segment holds it
  bool main_program;       // that module is the executable
  char name[PATH_MAX];     // else the name it was loaded by
  char loader[PATH_MAX];   // the executable's dynamic loader, "" for none
};

bool segment_holds(const dl_phdr_info& info, std::uintptr_t address) {
  for (ElfW(Half) i = 0; i < info.dlpi_phnum; ++i) {
    const ElfW(Phdr)& header = info.dlpi_phdr[i];
    if (header.p_type != PT_LOAD) continue;
    const std::uintptr_t begin = info.dlpi_addr + header.p_vaddr;
    if (address >= begin && address - begin < header.p_memsz) return true;
  }
  return false;
}

// The loader the executable names (its PT_INTERP) into loader.
void note_loader(const dl_phdr_info& info, char (&loader)[PATH_MAX]) {
  for (ElfW(Half) i = 0; i < info.dlpi_phnum; ++i) {
    const ElfW(Phdr)& header = info.dlpi_phdr[i];
    if (header.p_type != PT_INTERP || header.p_filesz == 0) continue;
    const char* name = reinterpret_cast<const char*>(info.dlpi_addr + header.p_vaddr);
    const std::size_t length = strnlen(name, header.p_filesz);
    if (length >= sizeof loader) return;
    std::memcpy(loader, name, length);
    loader[length] = '\0';
    return;
  }
}

// The loader reports the executable first, with an empty name.
int find_module(dl_phdr_info* info, std::size_t, void* data) {
  ModuleSearch* search = static_cast<ModuleSearch*>(data);
  const bool first = search->visited == 0;
  ++search->visited;
  if (first) note_loader(*info, search->loader);
  if (!segment_holds(*info, search->address)) return 0;
  const char* name = info->dlpi_name != nullptr ? info->dlpi_name : "";
  search->main_program = first || name[0] == '\0';
  const std::size_t length = std::strlen(name);
  search->found = search->main_program || length < sizeof search->name;
  if (!search->main_program && search->found) std::memcpy(search->name, name, length + 1);
  return 1;
}

// Whether the kernel ran the executable's loader itself (ld.so
// ./program), which then loaded the program: /proc/self/exe names the
// loader, and the program's own file is told nowhere.
bool started_through_loader(const char* loader) {
  struct stat running;
  struct stat named;
  return loader[0] != '\0' && stat("/proc/self/exe", &running) == 0 && stat(loader, &named) == 0 &&
         running.st_dev == named.st_dev && running.st_ino == named.st_ino;
}

// Cuts the file path of length bytes to its folder, in place.
std::size_t cut_to_folder(char* path, std::size_t length) {
  while (length > 0 && path[length - 1] != '/') --length;
  if (length == 0) return 0;
  // The root keeps its slash; any other folder loses it.
  if (length > 1) --length;
  path[length] = '\0';
  return length;
}

}  // namespace

std::size_t module_folder(const void* address, char* folder, std::size_t size) {
  if (size == 0) return 0;
  folder[0] = '\0';
  ModuleSearch search;
  search.address = reinterpret_cast<std::uintptr_t>(address);
  search.visited = 0;
  search.found = false;
  search.main_program = false;
  search.name[0] = '\0';
  search.loader[0] = '\0';
  dl_iterate_phdr(find_module, &search);
  if (!search.found) return 0;
  char path[PATH_MAX];
  std::size_t length = 0;
  if (search.main_program) {
    // The loader's folder is not the program's: tables beside it would be
    // no tables of the program's.
    if (started_through_loader(search.loader)) return 0;
    const ssize_t read = readlink("/proc/self/exe", path, sizeof path - 1);
    if (read <= 0) return 0;
    path[read] = '\0';
    length = static_cast<std::size_t>(read);
  } else {
    if (realpath(search.name, path) == nullptr) return 0;
    length = std::strlen(path);
  }
  length = cut_to_folder(path, length);
  if (length == 0 || length >= size) return 0;
  std::memcpy(folder, path, length + 1);
  return length;
}

std::size_t real_path(const char* path, char* real, std::size_t size) {
  if (size == 0) return 0;
  real[0] = '\0';
  char resolved[PATH_MAX];
  if (realpath(path, resolved) == nullptr) return 0;
  const std::size_t length = std::strlen(resolved);
  if (length >= size) return 0;
  std::memcpy(real, resolved, length + 1);
  return length;
}

bool separates_path_folders(char c) { return c == '/'; }

bool same_path_component(const char* a, std::size_t a_length, const char* b, std::size_t b_length) {
  return a_length == b_length && std::memcmp(a, b, a_length) == 0;
}

}  // namespace platform
