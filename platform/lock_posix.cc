// Advisory locks on POSIX systems: flock(), which a process's descriptors
// hold apart from the locks of fcntl() that a library may take.

#include <sys/file.h>

#include <cerrno>

#include "platform/lock.h"

namespace platform {

bool set_lock(NativeFile file, Lock lock) {
  const int operation = lock == Lock::kShared      ? LOCK_SH
                        : lock == Lock::kExclusive ? LOCK_EX
                                                   : LOCK_UN;
  int result;
  do {
    result = ::flock(file, operation);
  } while (result != 0 && errno == EINTR);
  return result == 0;
}

}  // namespace platform
