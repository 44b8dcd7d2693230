// Output files on POSIX systems: O_TMPFILE and linkat where the system has
// them, a random name beside the file elsewhere, rename to put it in place.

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

// Sixteen random hexadecimal digits, from the system's source of entropy.
void random_suffix(char* out) {
  unsigned char bytes[8];
  if (::getentropy(bytes, sizeof bytes) != 0) {
    // Never the same twice in one process, and unlike another's.
    static unsigned long long counter = 0;
    // The shifts bind before the XORs: process 3, second 5 and the first call give 3 << 40 ^ 5 <<
    // 8 ^ 1. The counter changes the low bits, so calls within one second differ.
    const unsigned long long mixed = static_cast<unsigned long long>(::getpid()) << 40 ^
                                     static_cast<unsigned long long>(std::time(nullptr)) << 8 ^
                                     ++counter;
    std::memcpy(bytes, &mixed, sizeof bytes);
  }
  for (std::size_t i = 0; i < sizeof bytes; ++i) {
    // A byte gives two digits and a terminator that the next byte overwrites; the last terminator
    // lands in out[16], so out needs 17 bytes.
    std::snprintf(out + 2 * i, 3, "%02x", bytes[i]);
  }
}

// A random name in path's folder: "FOLDER/.textbale-XXXXXXXXXXXXXXXX".
bool random_name_beside(const char* path, char* name, std::size_t size) {
  const char* slash = std::strrchr(path, '/');
  // The slash is counted in: "/tmp/out.txt" gives 5 and a name under "/tmp/", "out.txt" gives 0
  // and a name in the current folder. The folder must be the same because rename() cannot cross
  // file systems.
  const int folder_length = slash == nullptr ? 0 : static_cast<int>(slash - path + 1);
  char suffix[17];
  random_suffix(suffix);
  const int length = std::snprintf(name, size, "%.*s.textbale-%s", folder_length, path, suffix);
  return length > 0 && static_cast<std::size_t>(length) < size;
}

// The folder of path, for O_TMPFILE: "." for a name with no folder.
bool folder_of(const char* path, char* folder, std::size_t size) {
  const char* slash = std::strrchr(path, '/');
  // Keeping the slash makes the folder of "/out" come out as "/" and not as an empty name.
  const int length = slash == nullptr ? std::snprintf(folder, size, ".")
                                      : std::snprintf(folder, size, "%.*s",
                                                      static_cast<int>(slash - path + 1), path);
  return length > 0 && static_cast<std::size_t>(length) < size;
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
  // Tested before the types: with standard output sent to out.txt, the name out.txt is a regular
  // file too, and replacing it would leave descriptor 1 on the old one. Device and inode number
  // together identify a file.
  if (::fstat(1, &standard_output) == 0 && standard_output.st_dev == named.st_dev &&
      standard_output.st_ino == named.st_ino) {
    return OutputKind::kStandardOutput;
  }
  if (S_ISREG(named.st_mode)) return OutputKind::kRegular;
  if (S_ISCHR(named.st_mode)) return OutputKind::kDevice;
  if (S_ISFIFO(named.st_mode)) return OutputKind::kFifo;
  if (S_ISSOCK(named.st_mode)) return OutputKind::kSocket;
  if (S_ISDIR(named.st_mode)) return OutputKind::kFolder;
  return OutputKind::kBlockDevice;
}

bool begin_replacement(const char* path, Replacement* replacement, int* system_error) {
  replacement->file = kNoFile;
  replacement->temporary[0] = 0;
  // A link stays, and the file it leads to is replaced.
  char resolved[PATH_MAX];
  // realpath() fails for a name that does not exist yet, and the name then stands as given.
  const char* target = ::realpath(path, resolved) != nullptr ? resolved : path;
  if (std::strlen(target) >= sizeof replacement->path) {
    *system_error = ENAMETOOLONG;
    return false;
  }
  std::strcpy(replacement->path, target);
  struct stat replaced;
  const bool replaces = ::stat(replacement->path, &replaced) == 0 && S_ISREG(replaced.st_mode);
#ifdef O_TMPFILE
  char folder[kMaxOutputPath];
  if (folder_of(replacement->path, folder, sizeof folder)) {
    // A file made this way leaves temporary empty, which tells finish_replacement to link it in
    // first. A failure only leaves file negative, so the loop below tries with a name.
    do {
      replacement->file = ::open(folder, O_WRONLY | O_TMPFILE | O_CLOEXEC, 0666);
    } while (replacement->file < 0 && errno == EINTR);
  }
#endif
  for (int attempt = 0; replacement->file < 0 && attempt < 8; ++attempt) {
    if (!random_name_beside(replacement->path, replacement->temporary,
                            sizeof replacement->temporary)) {
      *system_error = ENAMETOOLONG;
      return false;
    }
    replacement->file =
        ::open(replacement->temporary, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (replacement->file < 0 && errno != EEXIST && errno != EINTR) break;
  }
  if (replacement->file < 0) {
    *system_error = errno;
    // After EEXIST the last name tried is someone else's file, so it is forgotten lest
    // abandon_replacement unlink it.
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
  // A file with no name gets one only now, written whole.
  for (int attempt = 0; replacement->temporary[0] == 0 && attempt < 8; ++attempt) {
    char self[64];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", replacement->file);
    if (!random_name_beside(replacement->path, replacement->temporary,
                            sizeof replacement->temporary)) {
      *system_error = ENAMETOOLONG;
      abandon_replacement(replacement);
      return false;
    }
    // linkat() never overwrites, so the file first gets a free name and rename() does the
    // replacing. AT_SYMLINK_FOLLOW links the open file behind a name such as /proc/self/fd/7, not
    // the link itself.
    if (::linkat(AT_FDCWD, self, AT_FDCWD, replacement->temporary, AT_SYMLINK_FOLLOW) == 0) break;
    replacement->temporary[0] = 0;
    if (errno != EEXIST) {
      *system_error = errno;
      abandon_replacement(replacement);
      return false;
    }
  }
  // An interrupted close is not repeated, since the descriptor may be gone already and its number
  // in use again.
  const bool closed = ::close(replacement->file) == 0 || errno == EINTR;
  // Cleared before rename(), so that abandon_replacement does not close it twice on failure.
  replacement->file = kNoFile;
  if (!closed || ::rename(replacement->temporary, replacement->path) != 0) {
    *system_error = errno;
    abandon_replacement(replacement);
    return false;
  }
  replacement->temporary[0] = 0;
  return true;
}

// Closing is enough for a file with no name, which the system drops with its last descriptor; a
// named one is unlinked too. Both fields are reset, so a second call does nothing.
void abandon_replacement(Replacement* replacement) {
  if (replacement->file != kNoFile) ::close(replacement->file);
  replacement->file = kNoFile;
  if (replacement->temporary[0] != 0) ::unlink(replacement->temporary);
  replacement->temporary[0] = 0;
}

}  // namespace platform
