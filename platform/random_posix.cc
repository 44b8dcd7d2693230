// The random source on POSIX systems: getrandom() where the system has it,
// else /dev/urandom.

#include <fcntl.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/random.h>
#endif

#include <cerrno>

#include "platform/random.h"

namespace platform {

// Both sources fill one buffer through a shared count, got, and each loop asks again for what is
// still lacking, so true means all size bytes were written.
bool random_bytes(void* bytes, std::size_t size, int* system_error) {
  auto* out = static_cast<unsigned char*>(bytes);
  std::size_t got = 0;
#if defined(__linux__)
  while (got < size) {
    const ssize_t read = ::getrandom(out + got, size - got, 0);
    if (read < 0 && errno == EINTR) continue;
    if (read < 0) break;
    got += static_cast<std::size_t>(read);
  }
  if (got == size) return true;
  // ENOSYS means the running kernel lacks the call, and it alone leads on to the device; other
  // errors end here.
  if (errno != ENOSYS) {
    *system_error = errno;
    return false;
  }
#endif
  int fd;
  do {
    fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    *system_error = errno;
    return false;
  }
  while (got < size) {
    const ssize_t read = ::read(fd, out + got, size - got);
    if (read < 0 && errno == EINTR) continue;
    // A read of 0 sets no errno, so EIO is reported; retrying it could loop forever.
    if (read <= 0) {
      *system_error = read < 0 ? errno : EIO;
      ::close(fd);
      return false;
    }
    got += static_cast<std::size_t>(read);
  }
  ::close(fd);
  return true;
}

}  // namespace platform
