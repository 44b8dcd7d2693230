// Output files on POSIX systems: the folder of an output held open and the
// file named in it, O_TMPFILE and linkat where the system has them, a
// random name in that folder elsewhere, renameat to put it in place.

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/file_replacement.h"

namespace platform {

namespace {

// A folder held only to name files in: O_PATH needs no right to read it.
#ifdef O_PATH
constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif

// The most links followed from one name, as the system's own lookup allows.
#ifdef SYMLOOP_MAX
constexpr int kMaxLinks = SYMLOOP_MAX;
#else
constexpr int kMaxLinks = 40;
#endif

// Sixteen random hexadecimal digits, from the system's source of entropy;
// attempt makes a name unlike the one tried before where it has none.
void random_suffix(int attempt, char* out) {
  unsigned char bytes[8];
  if (::getentropy(bytes, sizeof bytes) != 0) {
    const unsigned long long mixed = static_cast<unsigned long long>(::getpid()) << 40 ^
                                     static_cast<unsigned long long>(std::time(nullptr)) << 8 ^
                                     static_cast<unsigned long long>(attempt);
    std::memcpy(bytes, &mixed, sizeof bytes);
  }
  for (std::size_t i = 0; i < sizeof bytes; ++i) {
    std::snprintf(out + 2 * i, 3, "%02x", bytes[i]);
  }
}

// A random name for a file in the output's folder: ".textbale-XXXXXXXXXXXXXXXX".
void random_name(int attempt, char* name, std::size_t size) {
  char suffix[17];
  random_suffix(attempt, suffix);
  std::snprintf(name, size, ".textbale-%s", suffix);
}

OutputKind kind_of(mode_t mode) {
  if (S_ISREG(mode)) return OutputKind::kRegular;
  if (S_ISCHR(mode)) return OutputKind::kDevice;
  if (S_ISFIFO(mode)) return OutputKind::kFifo;
  if (S_ISSOCK(mode)) return OutputKind::kSocket;
  if (S_ISDIR(mode)) return OutputKind::kFolder;
  return OutputKind::kBlockDevice;
}

bool same_file(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Opens the folder of path (the part before its last '/'), or of the link
// text; name is what follows it: "." where nothing does, so that "dir/"
// names the folder itself.
File open_folder_of(File from, const char* path, char* name, std::size_t size) {
  const char* slash = std::strrchr(path, '/');
  const char* last = slash == nullptr ? path : slash + 1;
  const std::size_t length = std::strlen(last);
  if (length + 2 > size) {
    errno = ENAMETOOLONG;
    return kNoFile;
  }
  std::memcpy(name, length == 0 ? "." : last, length == 0 ? 2 : length + 1);
  char folder[kMaxOutputPath];
  if (slash == nullptr) {
    std::memcpy(folder, ".", 2);
  } else {
    const std::size_t folder_length = static_cast<std::size_t>(last - path);
    if (folder_length >= sizeof folder) {
      errno = ENAMETOOLONG;
      return kNoFile;
    }
    std::memcpy(folder, path, folder_length);
    folder[folder_length] = 0;
  }
  File opened;
  do {
    opened = ::openat(from, folder, kFolderFlags);
  } while (opened < 0 && errno == EINTR);
  return opened < 0 ? kNoFile : opened;
}

// The place where the file, or the folder a new name is in, has the
// identity st.
void settle(OutputPlace* place, OutputKind kind, bool exists, const struct stat& st) {
  place->kind = kind;
  place->found = true;
  place->exists = exists;
  FileStatus status{};
  status.regular = S_ISREG(st.st_mode);
  status.directory = S_ISDIR(st.st_mode);
  status.device = static_cast<std::uint64_t>(st.st_dev);
  status.file_number = static_cast<std::uint64_t>(st.st_ino);
  place->status = status;
}

// A place that cannot be found: reported when it is written.
void give_up(OutputPlace* place, int system_error) {
  if (place->folder != kNoFile) ::close(place->folder);
  place->folder = kNoFile;
  place->found = false;
  place->kind = OutputKind::kNew;
  place->system_error = system_error;
}

// A new name in the held folder, or a link there that leads nowhere: the
// output takes the name, and the link's place with it.
void settle_new(OutputPlace* place) {
  struct stat folder;
  if (::fstat(place->folder, &folder) != 0) return give_up(place, errno);
  settle(place, OutputKind::kNew, false, folder);
}

}  // namespace

bool is_character_device(File file) {
  struct stat st;
  return ::fstat(file, &st) == 0 && S_ISCHR(st.st_mode);
}

OutputKind output_kind(const char* path) {
  struct stat named;
  if (::stat(path, &named) != 0) return OutputKind::kNew;
  struct stat standard_output;
  if (::fstat(1, &standard_output) == 0 && same_file(standard_output, named)) {
    return OutputKind::kStandardOutput;
  }
  return kind_of(named.st_mode);
}

void standard_output_place(OutputPlace* place) {
  *place = OutputPlace{};
  place->kind = OutputKind::kStandardOutput;
  place->folder = kNoFile;
  struct stat standard_output;
  if (::fstat(1, &standard_output) == 0) {
    settle(place, OutputKind::kStandardOutput, true, standard_output);
  }
}

void find_output_place(const char* path, OutputPlace* place) {
  *place = OutputPlace{};
  place->folder = open_folder_of(AT_FDCWD, path, place->name, sizeof place->name);
  if (place->folder == kNoFile) return give_up(place, errno);
  struct stat standard_output;
  const bool has_standard_output = ::fstat(1, &standard_output) == 0;
  // Each link is read by itself, from the folder that holds it, so that
  // the place ends as a folder held open and a name in it that is no link.
  struct stat first_regular {};
  bool through_links = false;
  for (int links = 0; links <= kMaxLinks; ++links) {
    struct stat own;
    if (::fstatat(place->folder, place->name, &own, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno != ENOENT) return give_up(place, errno);
      // A link followed to a regular file ends at it; nothing there means
      // that a link was changed on the way.
      if (through_links) return give_up(place, ENOENT);
      return settle_new(place);
    }
    struct stat followed;
    const bool leads =
        !S_ISLNK(own.st_mode) || ::fstatat(place->folder, place->name, &followed, 0) == 0;
    if (!S_ISLNK(own.st_mode)) followed = own;
    // /dev/stdout, or the file a shell's > opened: written through it.
    if (leads && has_standard_output && same_file(followed, standard_output)) {
      ::close(place->folder);
      place->folder = kNoFile;
      settle(place, OutputKind::kStandardOutput, true, standard_output);
      return;
    }
    if (!S_ISLNK(own.st_mode)) {
      if (through_links && !same_file(own, first_regular)) return give_up(place, ENOENT);
      settle(place, kind_of(own.st_mode), true, own);
      return;
    }
    if (!leads) {
      if (through_links) return give_up(place, ENOENT);
      return settle_new(place);
    }
    // A device is written in place and nothing else but a regular file is
    // written at all: the link is kept, and opening a device through it is
    // held to the identity found here. (A link of /proc may name no path.)
    if (!S_ISREG(followed.st_mode)) {
      settle(place, kind_of(followed.st_mode), true, followed);
      return;
    }
    if (!through_links) first_regular = followed;
    through_links = true;
    char target[kMaxOutputPath];
    const ssize_t length = ::readlinkat(place->folder, place->name, target, sizeof target);
    if (length < 0) return give_up(place, errno);
    if (static_cast<std::size_t>(length) >= sizeof target) return give_up(place, ENAMETOOLONG);
    target[length] = 0;
    const File next = open_folder_of(place->folder, target, place->name, sizeof place->name);
    const int why = errno;
    ::close(place->folder);
    place->folder = next;
    if (next == kNoFile) return give_up(place, why);
  }
  give_up(place, ELOOP);
}

void release_output_place(OutputPlace* place) {
  if (place->folder != kNoFile) ::close(place->folder);
  place->folder = kNoFile;
}

namespace {

std::FILE* stream_of(File file, const char* mode, int* system_error) {
  std::FILE* stream = ::fdopen(file, mode);
  if (stream == nullptr) {
    *system_error = errno;
    ::close(file);
  }
  return stream;
}

}  // namespace

std::FILE* open_placed_device(const OutputPlace& place, int* system_error) {
  File file;
  do {
    file = ::openat(place.folder, place.name, O_WRONLY | O_NOCTTY | O_CLOEXEC);
  } while (file < 0 && errno == EINTR);
  if (file < 0) {
    *system_error = errno;
    return nullptr;
  }
  struct stat opened;
  if (::fstat(file, &opened) != 0 || !S_ISCHR(opened.st_mode) ||
      static_cast<std::uint64_t>(opened.st_dev) != place.status.device ||
      static_cast<std::uint64_t>(opened.st_ino) != place.status.file_number) {
    ::close(file);
    *system_error = ENXIO;
    return nullptr;
  }
  return stream_of(file, "wb", system_error);
}

std::FILE* open_placed_for_reading(const OutputPlace& place) {
  File file;
  do {
    file = ::openat(place.folder, place.name, O_RDONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
  } while (file < 0 && errno == EINTR);
  int system_error = 0;
  return file < 0 ? nullptr : stream_of(file, "rb", &system_error);
}

bool begin_replacement(const OutputPlace& place, Replacement* replacement, int* system_error) {
  replacement->file = kNoFile;
  replacement->place = &place;
  replacement->temporary[0] = 0;
  if (!place.found) {
    *system_error = place.system_error;
    return false;
  }
  struct stat replaced;
  const bool replaces = ::fstatat(place.folder, place.name, &replaced, AT_SYMLINK_NOFOLLOW) == 0 &&
                        S_ISREG(replaced.st_mode);
#ifdef O_TMPFILE
  do {
    replacement->file = ::openat(place.folder, ".", O_WRONLY | O_TMPFILE | O_CLOEXEC, 0666);
  } while (replacement->file < 0 && errno == EINTR);
#endif
  for (int attempt = 0; replacement->file < 0 && attempt < 8; ++attempt) {
    random_name(attempt, replacement->temporary, sizeof replacement->temporary);
    replacement->file = ::openat(place.folder, replacement->temporary,
                                 O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (replacement->file < 0 && errno != EEXIST && errno != EINTR) break;
  }
  if (replacement->file < 0) {
    *system_error = errno;
    replacement->file = kNoFile;
    replacement->temporary[0] = 0;
    return false;
  }
  // fchmod() ignores the umask: a replaced file keeps exactly its mode.
  if (replaces && ::fchmod(replacement->file, replaced.st_mode & 07777) != 0) {
    *system_error = errno;
    abandon_replacement(replacement);
    return false;
  }
  return true;
}

std::FILE* open_replacement_stream(Replacement* replacement) {
  // The duplicate shares the file position with the original. Its stream has to be closed before
  // finish_replacement, or bytes still in its buffer are missing when the file goes into place.
  const int own = ::fcntl(replacement->file, F_DUPFD_CLOEXEC, 0);
  if (own < 0) return nullptr;
  std::FILE* stream = ::fdopen(own, "wb");
  if (stream == nullptr) ::close(own);
  return stream;
}

bool finish_replacement(Replacement* replacement, int* system_error) {
  const File folder = replacement->place->folder;
  // A file with no name gets one only now, written whole.
  for (int attempt = 0; replacement->temporary[0] == 0 && attempt < 8; ++attempt) {
    char self[64];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", replacement->file);
    random_name(attempt, replacement->temporary, sizeof replacement->temporary);
    if (::linkat(AT_FDCWD, self, folder, replacement->temporary, AT_SYMLINK_FOLLOW) == 0) break;
    replacement->temporary[0] = 0;
    if (errno != EEXIST) {
      *system_error = errno;
      abandon_replacement(replacement);
      return false;
    }
  }
  const bool closed = ::close(replacement->file) == 0 || errno == EINTR;
  replacement->file = kNoFile;
  if (!closed ||
      ::renameat(folder, replacement->temporary, folder, replacement->place->name) != 0) {
    *system_error = errno;
    abandon_replacement(replacement);
    return false;
  }
  replacement->temporary[0] = 0;
  return true;
}

void abandon_replacement(Replacement* replacement) {
  if (replacement->file != kNoFile) ::close(replacement->file);
  replacement->file = kNoFile;
  if (replacement->temporary[0] != 0) {
    ::unlinkat(replacement->place->folder, replacement->temporary, 0);
  }
  replacement->temporary[0] = 0;
}

}  // namespace platform
