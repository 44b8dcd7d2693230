// Mapping a file on POSIX systems.

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "platform/file_map.h"
#include "platform/lock.h"

namespace platform {

namespace {

// The descriptor is held as its value plus one, so that no handle is
// nullptr.
int descriptor(const MappedFile& file) {
  return static_cast<int>(reinterpret_cast<std::intptr_t>(file.handle) - 1);
}

}  // namespace

bool open_mapped_file(const char* path, MappedFile* file, int* system_error) {
  *file = MappedFile{nullptr, 0, false, nullptr, nullptr};
  int fd;
  do {
    fd = ::open(path, O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    *system_error = errno;
    return false;
  }
  // Sized only once a build that holds the file is done with it. A FIFO
  // is not locked: no build writes one, and its writer may be this
  // process.
  struct stat st;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) set_lock(fd, Lock::kShared);
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    *system_error = S_ISDIR(st.st_mode) ? EISDIR : errno;
    ::close(fd);
    return false;
  }
  file->regular = S_ISREG(st.st_mode);
  file->size = file->regular ? static_cast<std::uint64_t>(st.st_size) : 0;
  file->handle = reinterpret_cast<void*>(static_cast<std::intptr_t>(fd) + 1);
  return true;
}

bool map_regular_file(const char* path, MappedFile* file, int* system_error) {
  *file = MappedFile{nullptr, 0, false, nullptr, nullptr};
  // O_NONBLOCK: a FIFO opens at once, to be refused, instead of waiting
  // for a writer; a regular file reads as ever. O_NOCTTY: a terminal named
  // here never becomes the process's own.
  int fd;
  do {
    fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    *system_error = errno;
    return false;
  }
  // No lock is taken: a table that a build is writing has a header every
  // reader refuses until the build's last write, so a file mapped during
  // a build is refused, never half read, and a program need not wait.
  struct stat st;
  const bool known = ::fstat(fd, &st) == 0;
  if (!known || !S_ISREG(st.st_mode)) {
    *system_error = !known ? errno : S_ISDIR(st.st_mode) ? EISDIR : kNotRegularFile;
    ::close(fd);
    return false;
  }
  file->regular = true;
  file->size = static_cast<std::uint64_t>(st.st_size);
  if (file->size > 0 &&
      static_cast<std::uint64_t>(static_cast<std::size_t>(file->size)) == file->size) {
    void* view =
        ::mmap(nullptr, static_cast<std::size_t>(file->size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (view != MAP_FAILED) {
      file->view = view;
      file->bytes = static_cast<const unsigned char*>(view);
    }
  }
  // The mapping keeps the bytes.
  ::close(fd);
  return true;
}

void unlock_mapped_file(MappedFile* file) {
  if (file->handle != nullptr && file->regular) set_lock(descriptor(*file), Lock::kNone);
}

bool map_whole_file(MappedFile* file) {
  if (!file->regular || file->size == 0) return false;
  void* view = ::mmap(nullptr, static_cast<std::size_t>(file->size), PROT_READ, MAP_PRIVATE,
                      descriptor(*file), 0);
  if (view == MAP_FAILED) return false;
  file->view = view;
  file->bytes = static_cast<const unsigned char*>(view);
  return true;
}

std::int64_t read_mapped_file(MappedFile* file, unsigned char* bytes, std::size_t size) {
  ssize_t got;
  do {
    got = ::read(descriptor(*file), bytes, size);
  } while (got < 0 && errno == EINTR);
  return got;
}

void close_mapped_file(MappedFile* file) {
  if (file->view != nullptr) ::munmap(file->view, static_cast<std::size_t>(file->size));
  if (file->handle != nullptr) ::close(descriptor(*file));
  *file = MappedFile{nullptr, 0, false, nullptr, nullptr};
}

}  // namespace platform
