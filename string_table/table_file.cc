#include "string_table/table_file.h"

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

bool too_large(TableError* error, unsigned long long size) {
  char what[sizeof error->what];
  std::snprintf(what, sizeof what, "the file holds %llu bytes, more than any table can (%llu)",
                size, kMaxTableFileSize);
  return fail(error, kMaxTableFileSize, what);
}

// Reads the rest of the file into memory of its own: exactly size bytes
// when the size is known, else in growing steps to the end.
bool read_whole(platform::MappedFile* mapped, bool known, unsigned char** bytes, std::size_t* size,
                TableError* error) {
  std::size_t capacity = known ? static_cast<std::size_t>(mapped->size) : 64 * 1024;
  std::size_t used = 0;
  unsigned char* memory = static_cast<unsigned char*>(std::malloc(capacity > 0 ? capacity : 1));
  if (memory == nullptr) return fail(error, 0, "no memory to read the file into");
  for (;;) {
    if (used == capacity) {
      if (known) break;
      if (capacity > kMaxTableFileSize) {
        std::free(memory);
        return too_large(error, capacity);
      }
      unsigned char* larger = static_cast<unsigned char*>(std::realloc(memory, 2 * capacity));
      if (larger == nullptr) {
        std::free(memory);
        return fail(error, used, "no memory to read the file into");
      }
      memory = larger;
      capacity *= 2;
    }
    const std::int64_t got = platform::read_mapped_file(mapped, memory + used, capacity - used);
    if (got < 0) {
      std::free(memory);
      return fail(error, used, "the file cannot be read here");
    }
    if (got == 0) break;
    used += static_cast<std::size_t>(got);
  }
  if (used > kMaxTableFileSize) {
    std::free(memory);
    return too_large(error, used);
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
  if (mapped.size > kMaxTableFileSize) {
    const unsigned long long size = mapped.size;
    platform::close_mapped_file(&mapped);
    return too_large(error, size);
  }
  if (platform::map_whole_file(&mapped)) {
    file->bytes = mapped.bytes;
    file->size = static_cast<std::size_t>(mapped.size);
    file->mapped = true;
  } else {
    unsigned char* memory = nullptr;
    std::size_t size = 0;
    // A regular file of size 0 may still hold bytes (/proc), so it is read
    // to its end.
    const bool known = mapped.regular && mapped.size > 0;
    if (!read_whole(&mapped, known, &memory, &size, error)) {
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
