#include "textbale/table_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/file_map.h"

namespace string_table {

namespace {

bool fail(TableError* error, unsigned long long offset, const char* what) {
  error->offset = offset;
  std::snprintf(error->what, sizeof error->what, "%s", what);
  return false;
}

bool no_memory(TableError* error, unsigned long long offset) {
  return fail(error, offset, "no memory to read the file into");
}

// Reads into memory[*used] up to want bytes in all; fewer only at the end
// of the file. Returns false when reading fails.
bool read_up_to(platform::MappedFile* mapped, unsigned char* memory, std::size_t want,
                std::size_t* used) {
  while (*used < want) {
    const std::int64_t got = platform::read_mapped_file(mapped, memory + *used, want - *used);
    if (got < 0) return false;
    if (got == 0) break;
    *used += static_cast<std::size_t>(got);
  }
  return true;
}

// Reads a file that cannot be mapped (a pipe, a file of /proc) into memory
// of its own: the header first, which must be one a table can have, then
// no more than the header says the table holds. The memory grows with what
// arrives, never with what the header claims.
bool read_table(platform::MappedFile* mapped, unsigned char** bytes, std::size_t* size,
                TableError* error) {
  std::size_t capacity = 64 * 1024;
  std::size_t used = 0;
  unsigned char* memory = static_cast<unsigned char*>(std::malloc(capacity));
  if (memory == nullptr) return no_memory(error, 0);
  bool read = read_up_to(mapped, memory, kHeaderSize, &used);
  if (read && used == kHeaderSize) {
    // Endless or random input stops here when no table has its header.
    const Header header = load_header(memory);
    if (!check_table_header(header, ~0ull, error)) {
      std::free(memory);
      return false;
    }
    static_assert(sizeof(std::size_t) >= sizeof(kMaxTableFileSize), "a table fits in memory");
    const std::size_t want = kBlockOffset + static_cast<std::size_t>(header.block_size);
    while (read && used < want) {
      if (used == capacity) {
        const std::size_t larger = want - capacity < capacity ? want : 2 * capacity;
        unsigned char* grown = static_cast<unsigned char*>(std::realloc(memory, larger));
        if (grown == nullptr) {
          std::free(memory);
          return no_memory(error, used);
        }
        memory = grown;
        capacity = larger;
      }
      const std::size_t before = used;
      read = read_up_to(mapped, memory, capacity < want ? capacity : want, &used);
      if (used == before) break;
    }
  }
  if (!read) {
    std::free(memory);
    return fail(error, used, "the file cannot be read here");
  }
  *bytes = memory;
  *size = used;
  return true;
}

}  // namespace

bool open_table_file(const char* path, TableFile* file, TableError* error) {
  *file = TableFile{Table{nullptr, 0, 0}, nullptr, 0, false, nullptr, nullptr};
  platform::MappedFile mapped;
  int system_error = 0;
  if (!platform::open_mapped_file(path, &mapped, &system_error)) {
    return fail(error, 0, std::strerror(system_error));
  }
  // Only the size the system reports counts, never one the header claims.
  // Bytes past the largest table a header can describe are no part of it,
  // so only the bytes before them are mapped.
  if (mapped.size > kMaxTableFileSize) mapped.size = kMaxTableFileSize;
  if (platform::map_whole_file(&mapped)) {
    file->bytes = mapped.bytes;
    file->size = static_cast<std::size_t>(mapped.size);
    file->mapped = true;
  } else {
    unsigned char* memory = nullptr;
    std::size_t size = 0;
    if (!read_table(&mapped, &memory, &size, error)) {
      platform::close_mapped_file(&mapped);
      return false;
    }
    file->bytes = memory;
    file->size = size;
    file->mapped = false;
  }
  file->handle = mapped.handle;
  file->view = mapped.view;
  if (!open_table(file->bytes, file->size, &file->table, error)) {
    close_table_file(file);
    return false;
  }
  // Checked whole: a build may have the file now.
  platform::unlock_mapped_file(&mapped);
  return true;
}

void close_table_file(TableFile* file) {
  if (!file->mapped) std::free(const_cast<unsigned char*>(file->bytes));
  platform::MappedFile mapped{file->mapped ? file->bytes : nullptr, file->size, true, file->handle,
                              file->view};
  if (file->handle != nullptr || file->view != nullptr) platform::close_mapped_file(&mapped);
  *file = TableFile{Table{nullptr, 0, 0}, nullptr, 0, false, nullptr, nullptr};
}

}  // namespace string_table
