// The platform interface on POSIX systems.

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/file.h"
#include "platform/lock.h"

namespace platform {

namespace {

// Works on files through descriptors and direct system calls, with no buffer in between. open_with
// serves the functions that open an existing file by path, and the opening, reading and writing
// loops start again when a signal interrupts them. file_status and path_status both fill their
// result through status_of, so the two can be compared with each other.
File open_with(const char* path, int flags) {
  File file;
  do {
    file = ::open(path, flags | O_CLOEXEC);
  } while (file < 0 && errno == EINTR);
  return file < 0 ? kNoFile : file;
}

}  // namespace

File open_for_reading(const char* path) { return open_with(path, O_RDONLY); }

File open_without_waiting(const char* path) {
  return open_with(path, O_RDONLY | O_NONBLOCK | O_NOCTTY);
}

File open_for_update(const char* path) { return open_with(path, O_RDWR); }

File open_temporary() {
  const char* directory = std::getenv("TMPDIR");
  if (directory == nullptr || *directory == 0) directory = "/tmp";
#ifdef O_TMPFILE
  // The owner may open it again by its descriptor's name, as any file
  // of theirs.
  File unnamed;
  do {
    // O_EXCL together with O_TMPFILE keeps the file from being given a name later. A failure here
    // is not final, as the folder's file system may not support this; the named file below is
    // tried next.
    unnamed = ::open(directory, O_RDWR | O_TMPFILE | O_EXCL | O_CLOEXEC, 0600);
  } while (unnamed < 0 && errno == EINTR);
  if (unnamed >= 0) return unnamed;
#endif
  // Where the system has no unnamed files: a named one, removed at once.
  char path[PATH_MAX];
  const int length = std::snprintf(path, sizeof path, "%s/textbale-XXXXXX", directory);
  // snprintf returns the length the whole path would have, so a value of sizeof path or more means
  // it was cut short.
  if (length < 0 || static_cast<std::size_t>(length) >= sizeof path) return kNoFile;
  const File file = ::mkstemp(path);
  if (file < 0) return kNoFile;
  ::unlink(path);
  ::fcntl(file, F_SETFD, FD_CLOEXEC);
  // The name is gone, but the descriptor keeps the file until it is closed.
  return file;
}

std::FILE* open_temporary_stream() {
  const File file = open_temporary();
  if (file == kNoFile) return nullptr;
  std::FILE* stream = fdopen(file, "w+b");
  // A stream that was made owns the descriptor and closes it with itself; without one, it has to
  // be closed here.
  if (stream == nullptr) close_file(file);
  return stream;
}

const char* empty_file_command() { return ": > "; }

bool path_exists(const char* path) {
  struct stat st;
  return ::stat(path, &st) == 0;
}

bool can_update(const char* path, int* system_error) {
  struct stat st;
  if (::stat(path, &st) != 0) {
    *system_error = errno;
    return false;
  }
  // Folders are refused before access is asked, because access may well grant reading and writing
  // on a folder.
  if (S_ISDIR(st.st_mode)) {
    *system_error = EISDIR;
    return false;
  }
  if (::access(path, R_OK | W_OK) != 0) {
    *system_error = errno;
    return false;
  }
  return true;
}

// An interrupted close is not tried again: on Linux the descriptor is already released, and its
// number may by then belong to another file.
bool close_file(File file) { return ::close(file) == 0 || errno == EINTR; }

namespace {

// What a stat structure says of a file.
FileStatus status_of(const struct stat& st) {
  FileStatus status;
  status.regular = S_ISREG(st.st_mode);
  status.directory = S_ISDIR(st.st_mode);
  status.size = status.regular ? static_cast<std::uint64_t>(st.st_size) : 0;
  // Seconds and nanoseconds become one number: 2 s and 5 ns give 2000000005.
  status.modified_ns = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 +
                       static_cast<std::int64_t>(st.st_mtim.tv_nsec);
  status.changed_ns = static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1000000000 +
                      static_cast<std::int64_t>(st.st_ctim.tv_nsec);
  status.device = static_cast<std::uint64_t>(st.st_dev);
  status.file_number = static_cast<std::uint64_t>(st.st_ino);
  return status;
}

}  // namespace

bool file_status(File file, FileStatus* status) {
  struct stat st;
  if (::fstat(file, &st) != 0) return false;
  *status = status_of(st);
  return true;
}

bool path_status(const char* path, FileStatus* status) {
  struct stat st;
  if (::stat(path, &st) != 0) return false;
  *status = status_of(st);
  return true;
}

std::int64_t read_some(File file, void* buffer, std::size_t size) {
  ssize_t got;
  do {
    got = ::read(file, buffer, size);
  } while (got < 0 && errno == EINTR);
  return got;
}

bool is_folder_separator(char c) { return c == '/'; }

File file_of(std::FILE* stream) { return ::fileno(stream); }

// Goes on until size bytes are read or pread returns 0 at the end: with size 10 and 6 bytes left
// after offset, it returns 6. An error gives -1 even when earlier rounds read something.
std::int64_t read_at(File file, std::uint64_t offset, void* buffer, std::size_t size) {
  std::size_t got = 0;
  while (got < size) {
    const ssize_t more = ::pread(file, static_cast<char*>(buffer) + got, size - got,
                                 static_cast<off_t>(offset + got));
    if (more < 0 && errno == EINTR) continue;
    if (more < 0) return -1;
    if (more == 0) break;
    got += static_cast<std::size_t>(more);
  }
  return static_cast<std::int64_t>(got);
}

bool write_all(File file, const void* bytes, std::size_t size) {
  const char* next = static_cast<const char*>(bytes);
  while (size > 0) {
    const ssize_t written = ::write(file, next, size);
    if (written < 0 && errno == EINTR) continue;
    // A write that takes nothing counts as failure; otherwise the loop might never end.
    if (written <= 0) return false;
    next += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

bool write_pieces(File file, const Piece* pieces, std::size_t count) {
  static_assert(kMaxPieces <= IOV_MAX);
  // The pieces are copied because a short write changes the entries. The caller keeps count within
  // kMaxPieces, the length of this array.
  struct iovec vectors[kMaxPieces];
  for (std::size_t i = 0; i < count; ++i) {
    vectors[i].iov_base = const_cast<void*>(pieces[i].bytes);
    vectors[i].iov_len = pieces[i].length;
  }
  struct iovec* next = vectors;
  while (count > 0) {
    const ssize_t written = ::writev(file, next, static_cast<int>(count));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    // A short write: go on from the first byte not yet written.
    std::size_t done = static_cast<std::size_t>(written);
    // Pieces written whole are passed over. With lengths 5, 3 and 4 and 7 bytes written, the first
    // is dropped, done becomes 2, and the second goes on at its third byte with 1 byte left. An
    // empty piece that follows is passed over too, as done is at least 0.
    while (count > 0 && done >= next->iov_len) {
      done -= next->iov_len;
      ++next;
      --count;
    }
    if (count > 0) {
      next->iov_base = static_cast<char*>(next->iov_base) + done;
      next->iov_len -= done;
    }
  }
  return true;
}

bool seek_to(File file, std::uint64_t offset) {
  const off_t target = static_cast<off_t>(offset);
  return ::lseek(file, target, SEEK_SET) == target;
}

// lseek by 0 from the current position moves nothing and returns where the file stands.
std::int64_t position_of(File file) { return ::lseek(file, 0, SEEK_CUR); }

bool lock_exclusive(File file) { return set_lock(file, Lock::kExclusive); }

bool lock_shared(File file) { return set_lock(file, Lock::kShared); }

void ignore_file_size_signal() {
#ifdef SIGXFSZ
  ::signal(SIGXFSZ, SIG_IGN);
#endif
}

bool open_standard_descriptors() {
  // Going up from 0 matters: once the lower descriptors are open, the one found closed is the
  // lowest free. If 0 and 2 are closed, the first open gives 0 and the next gives 2.
  for (int descriptor = 0; descriptor <= 2; ++descriptor) {
    if (::fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) continue;
    // open gives the lowest number free, which is this one.
    const int opened = ::open("/dev/null", O_RDWR);
    if (opened != descriptor) {
      // Some other number came back, so it is closed again instead of being left open unused.
      if (opened >= 0) ::close(opened);
      return false;
    }
  }
  return true;
}

// POSIX streams treat text and binary alike, so there is nothing to switch.
void set_binary_mode(std::FILE*) {}

}  // namespace platform
