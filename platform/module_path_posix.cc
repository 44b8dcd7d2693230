// Where a module lies on POSIX systems: the executable through
// /proc/self/exe, since the loader names the main program as it was
// started (a bare or relative argv[0]), and none when that names the
// loader it was started through; a shared library by the name it was
// loaded by, its links resolved, or where that name is relative by the
// file the kernel maps it from.

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <link.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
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
  std::uintptr_t first;    // the start of the module's first segment, which its file maps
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
  for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
    if (info->dlpi_phdr[i].p_type != PT_LOAD) continue;
    search->first = info->dlpi_addr + info->dlpi_phdr[i].p_vaddr;
    break;
  }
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

// Whether the line of /proc/self/maps maps address from a file, which is
// put into path. The kernel names the file by its absolute path, links
// resolved, whatever name it was loaded by, but writes a newline as \012
// and leaves a name's own "\012" as it is: the file that the name leads
// to must have the device and inode of the mapping.
bool maps_address(const char* line, std::uintptr_t address, char (&path)[PATH_MAX]) {
  unsigned long long begin = 0;
  unsigned long long end = 0;
  unsigned int major_number = 0;
  unsigned int minor_number = 0;
  unsigned long long inode = 0;
  int at = 0;
  if (std::sscanf(line, "%llx-%llx %*s %*s %x:%x %llu %n", &begin, &end, &major_number,
                  &minor_number, &inode, &at) != 5 ||
      at == 0) {
    return false;
  }
  if (address < begin || address >= end || line[at] != '/') return false;
  std::size_t length = 0;
  for (const char* from = line + at; *from != '\0'; ++from) {
    if (length + 1 >= sizeof path) return false;
    if (std::strncmp(from, "\\012", 4) == 0) {
      path[length++] = '\n';
      from += 3;
    } else {
      path[length++] = *from;
    }
  }
  path[length] = '\0';
  struct stat named;
  return stat(path, &named) == 0 && static_cast<unsigned long long>(named.st_ino) == inode &&
         major(named.st_dev) == major_number && minor(named.st_dev) == minor_number;
}

// The file that maps address, from /proc/self/maps: for a module loaded
// by a relative name, which the folder the program is in now no longer
// leads to once it has changed (and may lead to another user's file).
bool mapped_file(std::uintptr_t address, char (&path)[PATH_MAX]) {
  int fd;
  do {
    fd = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return false;
  char buffer[2 * PATH_MAX];
  std::size_t held = 0;
  bool passing = false;  // within a line too long to be a module's
  bool found = false;
  while (!found) {
    const ssize_t got = ::read(fd, buffer + held, sizeof buffer - 1 - held);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    held += static_cast<std::size_t>(got);
    std::size_t start = 0;
    while (!found) {
      char* line_end = static_cast<char*>(std::memchr(buffer + start, '\n', held - start));
      if (line_end == nullptr) break;
      *line_end = '\0';
      found = !passing && maps_address(buffer + start, address, path);
      passing = false;
      start = static_cast<std::size_t>(line_end - buffer) + 1;
    }
    std::memmove(buffer, buffer + start, held - start);
    held -= start;
    if (held == sizeof buffer - 1) {
      passing = true;
      held = 0;
    }
  }
  ::close(fd);
  return found;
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
  search.first = 0;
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
    char mapped[PATH_MAX];
    const char* name = search.name;
    if (name[0] != '/') {
      // Its first segment, unlike its zeroed data, is mapped from its file.
      if (!mapped_file(search.first, mapped)) return 0;
      name = mapped;
    }
    if (realpath(name, path) == nullptr) return 0;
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
